/*
 * Prints a prepared report, either straight away or after the print dialog, and writes the chosen
 * printer and offsets back into the report. print decides whether the dialog is shown, and
 * printThroughDialog copies the dialog's choices into the report. printPages builds the page
 * order, opens a sink on the device and feeds it each page. Failures are reported in a message
 * box.
 */
#include "report/print/TRMReportPrinter.h"

#include "common/Error.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/print/TRMPageList.h"
#include "report/print/TRMPageSink.h"
#include "report/print/TRMPrintForm.h"
#include "report/print/TRMPrinterList.h"
#include "report/print/TRMPrinterSystem.h"
#include "report/progress/TRMProgress.h"
#include "report/streams/TRMPreparedReport.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ModalRunner.h"

#include <QFileInfo>

namespace kestrane::report {

QString TRMReportPrinter::textPrintFailed(const QString& printer, const QString& cause) {
    return QStringLiteral("无法在打印机 ") + printer + QStringLiteral(" 上打印：") + cause;
}

// Title first, then the file name without its folder, then the untitled text.
QString TRMReportPrinter::jobName() const {
    if (!m_report.Title().isEmpty())
        return m_report.Title();
    const QString file = QFileInfo(m_report.FileName).fileName();
    return file.isEmpty() ? textUntitled() : file;
}

bool TRMReportPrinter::selectPrinter(const QString& name) {
    const TRMPrinterList& list = TRMPrinterList::instance();
    const int entry = list.indexOf(name);
    const QString device = list.deviceName(entry);
    // Only a named device is checked; the virtual printer and an empty default are accepted
    // without asking the system.
    if (!device.isEmpty() && !printerSystem().isAvailable(device)) {
        ui::MessageBox(nullptr, textPrinterError(), ui::kCaptionError, ui::MbOk | ui::MbIconError);
        return false;
    }
    m_report.PrinterName = list.reportName(entry);
    return true;
}

bool TRMReportPrinter::canPrint() const {
    // Needs prepared pages and at least one installed printer, whichever entry the report names.
    return m_report.EMFPages()->Count() > 0 && TRMPrinterList::instance().hasInstalledPrinters();
}

bool TRMReportPrinter::printPages(const QString& pages, int copies, bool collate,
                                  TRMOddEven oddEven) {
    if (!canPrint())
        return false;
    const TRMPrinterList& list = TRMPrinterList::instance();
    const QString device = list.deviceName(list.indexOf(m_report.PrinterName));
    const TRMEMFPages& prepared = *m_report.EMFPages();
    const TRMPrintSequence sequence(TRMPageList::parse(pages, prepared.Count()), copies, collate,
                                    oddEven);
    // The virtual printer has no device, so it returns here having printed nothing. So does a
    // selection left empty, for example even pages of a one-page report.
    if (device.isEmpty() || sequence.count() == 0)
        return false;

    const std::unique_ptr<TRMPageSink> sink = printerSystem().openPrinter(device);
    // Aborts the open job, if there is one, reports the cause with the device's name, and returns
    // false for the caller to return.
    auto failed = [&](const QString& cause) {
        if (sink)
            sink->abort();
        ui::MessageBox(nullptr, textPrintFailed(device, cause), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    };
    if (!sink)
        return failed(textPrinterError());
    TRMPrintJob job;
    job.name = jobName();
    job.printToForm = m_report.PrintToForm;
    // Report offsets are thousandths of a millimetre; the job takes millimetres, left as x and top
    // as y.
    job.offsetMm = QPointF(m_report.PrintOffsetLeft / 1000.0, m_report.PrintOffsetTop / 1000.0);
    if (!sink->begin(job))
        return failed(sink->errorString());

    TRMProgress progress(m_report);
    std::unique_ptr<TRMPage> page;
    for (qint64 i = 0; i < sequence.count(); ++i) {
        const int number = sequence.pageAt(i);
        // A false answer from progress stops the job without a message.
        if (!progress.page(number)) {
            sink->abort();
            return false;
        }
        try {
            // Uncollated copies repeat a page back to back, so it is unpacked once: three copies
            // of page 4 unpack it a single time. Page numbers are 1-based and prepared indexes
            // 0-based.
            if (!sequence.repeatsPrevious(i))
                page = TRMPreparedReport::unpackPage(prepared, number - 1);
        } catch (const kestrane::Error& e) {
            return failed(e.message());
        }
        if (!sink->printPage(prepared, number - 1, *page))
            return failed(sink->errorString());
    }
    if (!sink->end())
        return failed(sink->errorString());
    return true;
}

bool TRMReportPrinter::print(int currentPage) {
    // The dialog lists the printers as they are now.
    if (m_report.ShowPrintDialog)
        TRMPrinterList::instance().refresh();
    if (!canPrint())
        return false;
    if (m_report.ShowPrintDialog)
        return printThroughDialog(currentPage);
    // Without the dialog, all pages print once.
    return printPages(QString(), 1, m_report.DefaultCollate, oeAll);
}

bool TRMReportPrinter::printThroughDialog(int currentPage) {
    TRMPrintForm form(m_report, currentPage);
    if (ui::execDialog(form) != QDialog::Accepted)
        return false;
    const TRMPrinterList& list = TRMPrinterList::instance();
    // The printer is selected again only when the entry changed; a chosen printer that is not
    // available cancels printing.
    if (form.printerEntry() != list.indexOf(m_report.PrinterName) &&
        !selectPrinter(list.reportName(form.printerEntry())))
        return false;
    m_report.PrintToForm = form.printToForm();
    // Settings are stored only when an offset changed; an edit that does not parse returns the
    // report's value, so it counts as unchanged.
    if (form.offsetTop() != m_report.PrintOffsetTop ||
        form.offsetLeft() != m_report.PrintOffsetLeft) {
        m_report.PrintOffsetTop = form.offsetTop();
        m_report.PrintOffsetLeft = form.offsetLeft();
        if (m_storeSettings)
            m_storeSettings();
    }
    return printPages(form.pageText(), form.copies(), form.collate(), form.oddEven());
}

} // namespace kestrane::report
