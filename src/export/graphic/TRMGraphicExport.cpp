/*
 * Runs the page-picture exports: OnBeginDoc fixes one picture size from the first page and the
 * scales, each OnBeginPage picks the page's file, and each OnEndPage has the subclass write the
 * picture and then commits it. The first page is written into the export's own stream; later pages
 * go to QSaveFiles committed through commitWholeFile.
 */
#include "export/graphic/TRMGraphicExport.h"

#include "common/Error.h"
#include "common/WholeFile.h"
#include "export/graphic/TRMGraphicExportForm.h"
#include "report/model/TRMEMFPages.h"
#include "report/render/TRMPageImage.h"
#include "ui/modal/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace kestrane::exporting {

namespace {
// The first page is measured in pixels at this density before the scales apply.
constexpr double kScreenDpi = 96.0;

QString textCannotCreate(const QString& path, const QString& cause) {
    return QStringLiteral("无法创建文件 ") + QDir::toNativeSeparators(path) + QStringLiteral("：") +
           cause;
}
} // namespace

TRMGraphicExport::TRMGraphicExport(const QString& extension, QObject* parent)
    : report::TRMExportFilter(parent), m_extension(extension) {}

TRMGraphicExport::~TRMGraphicExport() = default;

QString TRMGraphicExport::pageFileName(const QString& chosen, int counter,
                                       const QString& extension) {
    // Page 0 keeps the chosen name; counter 1 for "week.jpg" gives "week0002.jpg".
    if (counter == 0)
        return chosen;
    const QFileInfo info(chosen);
    return info.dir().filePath(info.completeBaseName() + QString::asprintf("%.4d", counter + 1) +
                               QLatin1Char('.') + extension);
}

bool TRMGraphicExport::runOptionsDialog() {
    const std::unique_ptr<TRMGraphicExportForm> form = makeOptionsForm();
    if (!form->run())
        return false;
    // An option that cannot be read is shown and counts as a cancel.
    try {
        form->apply(*this);
    } catch (const kestrane::Error& e) {
        ui::ShowError(nullptr, e.message());
        return false;
    }
    return true;
}

void TRMGraphicExport::OnBeginDoc() {
    m_counter = 0;
    m_fileNames.clear();
    // With no pages the size stays empty and the check below throws. A 794 × 1123 page at ScaleX =
    // ScaleY = 0.5 gives 397 × 562, as 561.5 rounds up.
    const QSize page = pageCount() > 0 ? report::pagePixels(pages().page(0), kScreenDpi) : QSize();
    m_size =
        QSize(int(std::lround(page.width() * ScaleX)), int(std::lround(page.height() * ScaleY)));
    if (m_size.width() <= 0 || m_size.height() <= 0)
        throw kestrane::Error(
            QStringLiteral("缩放比例 %1 × %2 得不到图片").arg(ScaleX).arg(ScaleY));
}

void TRMGraphicExport::drawPicture(QPainter& painter) const {
    drawPage(painter, report::stretchScale(pages().page(pageIndex()), m_size));
}

void TRMGraphicExport::OnBeginPage(int, const report::TRMEMFPage&) {
    const QString name = pageFileName(fileName(), m_counter, m_extension);
    // Page 0 has no file of its own here; OnEndPage writes it into stream().
    if (m_counter > 0) {
        m_pageFile = std::make_unique<QSaveFile>(name);
        if (!m_pageFile->open(QIODevice::WriteOnly))
            throw kestrane::Error(textCannotCreate(name, m_pageFile->errorString()));
    }
    m_fileNames << name;
}

void TRMGraphicExport::OnEndPage() {
    if (!m_pageFile) {
        writePage(stream());
    } else {
        writePage(*m_pageFile);
        QString cause;
        if (!commitWholeFile(*m_pageFile, &cause))
            throw kestrane::Error(textCannotCreate(m_pageFile->fileName(), cause));
        m_pageFile.reset();
    }
    // Counted only once the page was written and committed, so keepsWrittenFilesOnFailure turns
    // true after the first finished page.
    ++m_counter;
}

} // namespace kestrane::exporting
