/*
 * Implements the report component's operations over its design. Template bytes and the hexadecimal
 * text go through TRMTemplateStream, and every load outcome is either shown through the modal
 * message box or recorded in m_lastLoadError. Preparation runs TRMPreparer with hooks for
 * progress, cancel and height measuring built here. The resulting pages are then shown, printed,
 * exported or saved as a prepared report. One preview host per report is created on first use and
 * shared by the embedded control and any preview window. The report also closes its own modeless
 * window.
 */
#include "report/TRMReport.h"

#include "common/WholeFile.h"
#include "report/TRMReportPreviewHost.h"
#include "report/preview/TRMPreview.h"
#include "report/preview/TRMPreviewForm.h"

#include "common/Error.h"
#include "report/export/TRMExportDriver.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMRichView.h"
#include "report/prepare/TRMDefaultMeasure.h"
#include "report/prepare/TRMPreparer.h"
#include "report/print/TRMReportPrinter.h"
#include "report/progress/TRMProgress.h"
#include "report/render/TRMPageRenderer.h"
#include "report/streams/TRMPreparedReport.h"
#include "report/streams/TRMTemplateStream.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ModalRunner.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <memory>

namespace kestrane::report {

namespace {

// The application's multiple-document area: the central widget of a visible main window.
QMdiArea* documentArea() {
    // Returns the first visible main window whose central widget is an MDI area; nullptr when
    // there is none.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(top); window && window->isVisible())
            if (auto* area = qobject_cast<QMdiArea*>(window->centralWidget()))
                return area;
    return nullptr;
}

} // namespace

TRMReport::TRMReport(QObject* parent) : TRMReportDesign(parent) {}

// The embedded control is disconnected in the body, while m_previewHost still exists. Members such
// as m_previewHost are destroyed only after the body has run.
TRMReport::~TRMReport() {
    closePreviewWindow();
    if (Preview)
        Preview->connectHost(nullptr);
}

// --- templates ---------------------------------------------------------------------------

QString TRMReport::textMissingClasses(const QStringList& classes) {
    // The class names are listed one per line between the fixed lead-in and closing texts.
    return QStringLiteral("Opened report contains the following non-plugged components:\n") +
           classes.join(u'\n') +
           QStringLiteral("\nUse appropriate component from RM component palette");
}

// Used after signature and read failures, so the design is left as one empty page. Empty and
// TooNew return without this reset.
void TRMReport::resetToOneEmptyPage() {
    ClearDesign();
    addPage();
}

// Errors from an earlier load are cleared first; each outcome then leaves its own reason. A
// NoSignature load replaces the reason with a fixed text.
bool TRMReport::ReadTemplate(const QByteArray& bytes) {
    m_lastLoadError.clear();
    const TRMTemplateStream::Result result = TRMTemplateStream::read(*this, bytes);
    m_lastLoadError = result.error;
    switch (result.status) {
    case TRMTemplateStream::Empty:
        return false;
    case TRMTemplateStream::TooNew:
        ui::MessageBox(nullptr, textUnsupportedFormat(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    case TRMTemplateStream::NoSignature:
        m_lastLoadError = QStringLiteral("Not VidavuDidoroz Report File!");
        resetToOneEmptyPage();
        ui::MessageBox(nullptr, textNotReportFile(), ui::kCaptionError, ui::MbOk | ui::MbIconError);
        return false;
    case TRMTemplateStream::ReadError:
        resetToOneEmptyPage();
        ui::MessageBox(nullptr, textUnsupportedFormat(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    case TRMTemplateStream::Loaded:
        break;
    }
    // Missing classes are reported, but the load still counts as successful.
    if (!result.missingClasses.isEmpty())
        ui::MessageBox(nullptr, textMissingClasses(result.missingClasses), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
    // After a successful load, cached dictionary values from the previous design are cleared and
    // the stored report settings are applied.
    Dictionary.clearCache();
    loadReportSettings();
    return true;
}

QByteArray TRMReport::WriteTemplate() const {
    return TRMTemplateStream::write(*this);
}

bool TRMReport::LoadTemplateText(const QString& text) {
    return ReadTemplate(TRMTemplateStream::decodeText(text));
}

QString TRMReport::TemplateText() const {
    return TRMTemplateStream::encodeText(WriteTemplate());
}

// --- preparation and preview -------------------------------------------------------------

TRMPrepareHooks TRMReport::prepareHooks() {
    // A supplied progress window fills the hooks only when progress is wanted and no OnProgress
    // handler is set. Otherwise a TRMProgress shared by both lambdas stays alive as long as the
    // hooks do.
    TRMPrepareHooks hooks;
    if (ShowProgress && !OnProgress && ProgressWindow) {
        ProgressWindow(*this, hooks);
    } else {
        // The run's progress: the window when the report wants one and there is a display,
        // and in any case the stop request that code of the run may set (an OnProgress
        // handler through TRMProgress::active). The preparation calls OnProgress itself.
        auto progress = std::make_shared<TRMProgress>(Title(), TRMProgress::Handler{},
                                                      TRMProgress::windowWanted(*this));
        hooks.pageStarted = [progress](int pageNo, bool countingPass) {
            // A counting pass reports its page through firstPass and the real pass through page.
            return countingPass ? progress->firstPass(pageNo) : progress->page(pageNo);
        };
        hooks.keepGoing = [progress] { return progress->keepGoing(); };
    }
    // A MeasureView set by the caller wins; otherwise the renderer-based measure is used.
    hooks.measureHeight = MeasureView ? MeasureView : measureWithRenderer();
    return hooks;
}

std::function<int(const TRMView&, int)> TRMReport::measureWithRenderer() {
    // Stretched memos and rich views measure with the layout that draws them, so a stretched
    // band is never cut and never has a gap; other views keep their own height.
    auto renderer = std::make_shared<TRMPageRenderer>();
    // One renderer is created per call and shared by every measurement of that preparation.
    return [renderer](const TRMView& view, int width) {
        if (auto* memo = qobject_cast<const TRMMemoView*>(&view))
            return renderer->measureMemoHeight(*memo);
        if (auto* rich = qobject_cast<const TRMRichView*>(&view))
            return renderer->measureRichHeight(*rich);
        return TRMDefaultMeasure::height(view, width);
    };
}

bool TRMReport::PreparePages() {
    const TRMPrepareResult result = TRMPreparer::prepare(*this, prepareHooks());
    // Only a failure shows a message. A cancel returns false silently.
    if (result.status == TRMPrepareResult::Failed)
        ui::MessageBox(nullptr, result.message, ui::kCaptionError, ui::MbOk | ui::MbIconError);
    return result.status == TRMPrepareResult::Prepared;
}

TRMReportPreviewHost& TRMReport::previewHost() {
    // Created on first use and kept for the report's lifetime, so the control and the windows all
    // see the same host.
    if (!m_previewHost)
        m_previewHost = std::make_unique<TRMReportPreviewHost>(*this);
    return *m_previewHost;
}

void TRMReport::OpenPreview() {
    // Order of choice: the opener, then the embedded control, then a modal window, then a modeless
    // window.
    if (PreviewOpener) {
        PreviewOpener(*this);
        return;
    }
    if (Preview) {
        Preview->connectHost(&previewHost());
        return;
    }
    // Without a widget application (a core-only process), nothing is shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (ModalPreview && !MDIPreview) {
        // The modal form lives on the stack only for the length of the dialog.
        TRMPreviewForm form(previewHost());
        ui::execDialog(form);
        return;
    }
    // Any earlier modeless window is closed first, so the report has at most one.
    closePreviewWindow();
    m_previewForm = new TRMPreviewForm(previewHost());
    // Closing the window deletes it, and the QPointer then reads null.
    m_previewForm->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea* area = MDIPreview ? documentArea() : nullptr;
    if (!area) {
        m_previewForm->show();
        return;
    }
    // A child window of the application's document area; without one, a window of its own.
    QMdiSubWindow* child = area->addSubWindow(m_previewForm);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->showMaximized();
}

void TRMReport::closePreviewWindow() {
    if (!m_previewForm)
        return;
    // A window placed in the MDI area is deleted through its subwindow, which deletes the form
    // with it.
    if (auto* child = qobject_cast<QMdiSubWindow*>(m_previewForm->parentWidget()))
        delete child;
    else
        delete m_previewForm;
}

void TRMReport::PreviewReport() {
    try {
        // Only Error and std::exception are caught and shown; any other exception passes on.
        if (PreparePages())
            OpenPreview();
    } catch (const Error& e) {
        ui::MessageBox(nullptr, textUnexpectedError() + e.message(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
    } catch (const std::exception& e) {
        ui::MessageBox(nullptr, textUnexpectedError() + QString::fromUtf8(e.what()),
                       ui::kCaptionError, ui::MbOk | ui::MbIconError);
    }
}

// --- prepared reports ----------------------------------------------------------------------

QByteArray TRMReport::SavePreparedReport() const {
    // Stores the prepared pages together with the printer name and the print-to-form flag.
    return TRMPreparedReport::writeFile(*EMFPages(), PrinterName, PrintToForm);
}

bool TRMReport::LoadPreparedReport(const QByteArray& bytes) {
    const TRMPreparedReport::Result result = TRMPreparedReport::readFile(bytes, *EMFPages());
    m_lastLoadError = result.error;
    switch (result.status) {
    case TRMPreparedReport::Loaded:
        // Only a successful load changes the printer and flag; failures leave them as they were.
        PrinterName = result.printerName;
        PrintToForm = result.printToForm;
        return true;
    case TRMPreparedReport::NoSignature:
        ui::MessageBox(nullptr, textNotPreparedFile(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    case TRMPreparedReport::TooNew:
    case TRMPreparedReport::ReadError:
        ui::MessageBox(nullptr, textUnsupportedFormat(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    }
    // Reached only for a status outside the listed ones.
    return false;
}

bool TRMReport::SavePreparedReportToFile(const QString& path) const {
    // Written beside the old file and renamed over it: a failure leaves the old one whole.
    QSaveFile file(path);
    const QByteArray bytes = SavePreparedReport();
    QString cause;
    // A short write counts as a failure. The commit's own cause is preferred in the message, with
    // the file's error string as the fallback.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
        commitWholeFile(file, &cause))
        return true;
    ui::MessageBox(
        nullptr,
        TRMExportDriver::textCannotWrite(path, cause.isEmpty() ? file.errorString() : cause),
        ui::kCaptionError, ui::MbOk | ui::MbIconError);
    return false;
}

bool TRMReport::LoadPreparedReportFromFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened only records its reason and shows no message, unlike a damaged
    // file.
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastLoadError = file.errorString();
        return false;
    }
    return LoadPreparedReport(file.readAll());
}

// --- printing and export --------------------------------------------------------------------

bool TRMReport::RunPrint() {
    if (!PreparePages())
        return false;
    // Settings are saved through the callback the printer invokes.
    return TRMReportPrinter(*this, [this] { SaveReportSettings(); }).print();
}

bool TRMReport::PrintPages(const QString& pages, int copies, bool collate, TRMOddEven oddEven) {
    // Works on the pages already prepared; nothing is prepared here.
    return TRMReportPrinter(*this).printPages(pages, copies, collate, oddEven);
}

bool TRMReport::SelectPrinter(const QString& name) {
    return TRMReportPrinter(*this).selectPrinter(name);
}

bool TRMReport::ExportTo(TRMExportFilter* filter, const QString& fileName) {
    // A null filter gives false without calling the driver.
    return filter && TRMExportDriver::exportTo(*this, *filter, fileName);
}

} // namespace kestrane::report
