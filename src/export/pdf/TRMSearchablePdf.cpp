#include "export/pdf/TRMSearchablePdf.h"

#include "common/Error.h"

#include <QPageLayout>
#include <QPageSize>

namespace kestrane::exporting {

TRMSearchablePdf::TRMSearchablePdf(QIODevice& device, const QString& title)
    : m_forward(device), m_writer(&m_forward) {
    m_writer.setResolution(kResolution);
    m_writer.setCreator(QStringLiteral("Kestrane"));
    m_writer.setTitle(title);
    m_writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

TRMSearchablePdf::~TRMSearchablePdf() {
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void TRMSearchablePdf::addPage(QSizeF paperMm, const std::function<void(QPainter&)>& draw) {
    // The paper as it lies: a landscape page is simply wider than high.
    const QPageSize size(paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    m_writer.setPageLayout(
        QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_writer))
            throw kestrane::Error(QStringLiteral("无法开始写 PDF 文件"));
    } else if (!m_writer.newPage()) {
        throw kestrane::Error(QStringLiteral("无法在 PDF 文件中开始新的一页"));
    }
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::TextAntialiasing);
    draw(*m_painter);
    m_painter->restore();
}

void TRMSearchablePdf::end() {
    // A document of no pages is one blank page, as readers cannot open a PDF without one.
    if (!m_painter)
        addPage(QSizeF(210, 297), [](QPainter&) {});
    if (!m_painter->end())
        throw kestrane::Error(QStringLiteral("无法写完 PDF 文件"));
}

} // namespace kestrane::exporting
