/*
 * Prints prepared pages on a QPrinter, one sheet per page, each with the page's own layout. begin
 * records the job, the painter starts on the first sheet, each later sheet opens with newPage, and
 * end closes the painter. abort can stop the job at any point, and the destructor aborts a job
 * whose painter is still active. Failures set the text that errorString returns.
 */
#include "report/print/TRMPrinterPageSink.h"

#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"

#include <QPrinter>
#include <algorithm>

namespace kestrane::report {

namespace {
// Prepared pages measure in design pixels, 96 to the inch.
constexpr double kDesignDpi = 96.0;
constexpr double kMmPerInch = 25.4;

double mm(qint32 thousandths) {
    return thousandths / 1000.0;
}
} // namespace

TRMPrinterPageSink::TRMPrinterPageSink(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer)) {}

TRMPrinterPageSink::~TRMPrinterPageSink() {
    if (m_painter.isActive())
        abort();
}

QPageLayout TRMPrinterPageSink::pageLayout(const TRMEMFPage& record) {
    const double width = mm(record.PaperWidth), height = mm(record.PaperHeight);
    // Thousandths of a millimetre become millimetres: 297000 by 210000 is 297 by 210 mm, so
    // landscape. Only a square sheet takes its orientation from the record.
    const bool landscape = width > height || (width == height && record.Orientation == poLandscape);
    // The size is always given short side first and the orientation turns it; FuzzyMatch lets a
    // size close to a standard one be taken as that standard size.
    const QPageSize size(QSizeF(std::min(width, height), std::max(width, height)),
                         QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const QMarginsF margins(mm(record.LeftMargin), mm(record.TopMargin), mm(record.RightMargin),
                            mm(record.BottomMargin));
    QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    // Margins wider than the paper allows are left out rather than refused.
    if (!layout.setMargins(margins))
        layout.setMargins(QMarginsF());
    return layout;
}

bool TRMPrinterPageSink::begin(const TRMPrintJob& job) {
    m_job = job;
    m_error.clear();
    m_printer->setDocName(job.name);
    // Full-page mode puts the painter's origin at the paper's corner, which the offsets and
    // pageLayout rely on.
    m_printer->setFullPage(true);
    m_renderer.setPrintVisibleOnly(job.printToForm);
    return true;
}

bool TRMPrinterPageSink::startSheet(const TRMEMFPage& record) {
    const QPageLayout layout = pageLayout(record);
    // The first sheet's layout is set before the painter begins, since beginning a painter on a
    // QPrinter starts the job and its first page.
    if (!m_painter.isActive()) {
        m_printer->setPageLayout(layout);
        if (!m_painter.begin(m_printer.get()))
            return fail(QStringLiteral("打印机无法开始打印"));
        return true;
    }
    // A changed layout applies from the next sheet on.
    m_printer->setPageLayout(layout);
    if (!m_printer->newPage())
        return fail(QStringLiteral("打印机无法开始新的一页"));
    return true;
}

bool TRMPrinterPageSink::printPage(const TRMEMFPages& pages, int index, const TRMPage& page) {
    const TRMEMFPage& record = pages.page(index);
    if (!startSheet(record))
        return false;
    // Design pixels are scaled to printer dots, so at 600 dpi each one is 6.25 dots. A 10 mm
    // offset at 600 dpi moves the page by about 236 dots.
    const double dpi = m_printer->resolution();
    const QSizeF scale(dpi / kDesignDpi, dpi / kDesignDpi);
    // save and restore stop one page's offset from adding to the next page's.
    m_painter.save();
    m_painter.translate(m_job.offsetMm.x() * dpi / kMmPerInch,
                        m_job.offsetMm.y() * dpi / kMmPerInch);
    m_renderer.drawPage(m_painter, page, &pages, record.BackgroundIndex, scale);
    m_painter.restore();
    return true;
}

bool TRMPrinterPageSink::end() {
    if (m_painter.isActive() && !m_painter.end())
        return fail(QStringLiteral("打印作业无法完成"));
    if (m_printer->printerState() == QPrinter::Error)
        return fail(QStringLiteral("打印作业无法完成"));
    return true;
}

void TRMPrinterPageSink::abort() {
    m_printer->abort();
    if (m_painter.isActive())
        m_painter.end();
}

bool TRMPrinterPageSink::fail(const QString& what) {
    m_error = what;
    // When the printer writes to a file, the file's name is appended to the message.
    if (!m_printer->outputFileName().isEmpty())
        m_error += QStringLiteral("：") + m_printer->outputFileName();
    return false;
}

} // namespace kestrane::report
