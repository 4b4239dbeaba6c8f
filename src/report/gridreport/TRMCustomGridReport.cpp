/*
 * Runs a grid report. Each run creates the internal report and adapter on first use and clears the
 * adapter's binding. It copies options and handlers into the report and replaces all pages with
 * one page laid out from PageLayout. It then calls the subclass's buildDesign and, unless
 * rebuilding, previews or prints. During buildDesign, converters place views through designPage,
 * addDesignPage, addView and keepConverter and fill the state that resetBuildState prepares;
 * scaled and scaleView apply ScaleMode to positions and sizes. The page-setting hook sends a
 * confirmed set-up back through ApplyPageSetting and a rebuild.
 */
#include "report/gridreport/TRMCustomGridReport.h"

#include "common/Error.h"
#include "report/gridreport/TRMFormReportObject.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "ui/modal/MessageBox.h"

#include <QSignalBlocker>
#include <QWidget>
#include <cmath>
#include <optional>

namespace kestrane::report {

namespace {

// "RMGridDataSet" and the smallest number from 1 that no component of the host form uses.
QString freeAdapterName(QObject* host) {
    // The loop has no upper bound. With a null host it returns RMGridDataSet1 at once, and only
    // the host's direct children are checked for a clash.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("RMGridDataSet%1").arg(n);
        if (!host || !host->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
            return name;
    }
}

int roundScaled(double v) {
    // std::lround rounds halves away from zero: 2.5 gives 3, and -2.5 gives -3.
    return int(std::lround(v));
}

} // namespace

TRMCustomGridReport::TRMCustomGridReport(QObject* parent) : QObject(parent) {}

TRMCustomGridReport::~TRMCustomGridReport() {
    // The adapter's parent is the dialog form, not this object, so it is deleted here. If the form
    // has already deleted it, the QPointer yields null and deleting null does nothing.
    delete m_adapter.data();
}

TRMReport* TRMCustomGridReport::Report() {
    // Parented to this object, so Qt deletes the report together with the grid report.
    if (!m_report)
        m_report = new TRMReport(this);
    return m_report;
}

TRMDBDataSet* TRMCustomGridReport::Adapter() {
    if (!m_adapter) {
        // The data band names the adapter as "RMDialogForm." followed by this name, so the name
        // must not clash with another direct child of the form.
        QWidget* host = TRMDataBinding::dialogForm();
        m_adapter = new TRMDBDataSet(host);
        m_adapter->setObjectName(freeAdapterName(host));
    }
    return m_adapter;
}

// --- run --------------------------------------------------------------------------------

void TRMCustomGridReport::PreviewGrid() {
    run(RunKind::Preview);
}

void TRMCustomGridReport::PrintGrid() {
    run(RunKind::Print);
}

bool TRMCustomGridReport::RebuildGrid() {
    return run(RunKind::Rebuild);
}

void TRMCustomGridReport::copySettingsToReport(TRMReport& report) {
    // A grid report's preview is always modal, whatever the options say.
    report.ModalPreview = true;
    report.InitialZoom = InitialZoom;
    report.PreviewButtons = PreviewButtons;
    report.ReportType = ReportType;
    report.ShowProgress = ShowProgress;
    report.ModifyPrepared = ModifyPrepared;
    report.ShowPrintDialog = ShowPrintDialog;
    // Index 0 is written below, so an empty ReportInfo first gets five empty strings.
    if (report.ReportInfo.isEmpty())
        report.ReportInfo = QStringList(5, QString());
    report.ReportInfo[0] = ReportTitle;
    report.OnBeginBand = OnBeginBand;
    report.OnEndBand = OnEndBand;
    report.OnBeginDoc = OnBeginDoc;
    report.OnEndDoc = OnEndDoc;
    report.OnBeginPage = OnBeginPage;
    report.OnEndPage = OnEndPage;
    report.OnGetValue = OnGetValue;
    report.OnProgress = OnProgress;
    // Cleared on every copy; run installs OnBeforePrintBand again only if the build set
    // IsRecordSelected.
    report.OnBeforePrint = nullptr;
    report.OnBeforePrintBand = nullptr;
    if (option(rmgoRebuildAfterPageChanged))
        report.PageSettingHook = [this](const TRMPageSetting& setting) {
            ApplyPageSetting(setting);
            RebuildGrid();
        };
    else
        report.PageSettingHook = nullptr;
}

bool TRMCustomGridReport::run(RunKind kind) {
    TRMReport& report = *Report();
    // Unbinding first means the adapter is bound only if this build binds it again, so the
    // previous run's dataset is not carried over.
    Adapter()->setDataSet(nullptr);
    Adapter()->setDataSource(nullptr);
    copySettingsToReport(report);

    // Deleting index 0 until none remain removes the previous run's design before the single new
    // page is added.
    while (report.pageCount() > 0)
        report.deletePage(0);
    report.DoublePass = PageLayout.DoublePass;
    report.SelectPrinter(PageLayout.PrinterName);
    // This becomes design page 0; converters add further pages through addDesignPage.
    PageLayout.applyTo(*report.addPage());

    // Reset before the build so that only this build can set it; the band filter below is
    // installed only when it did.
    IsRecordSelected = nullptr;
    if (!buildDesign())
        return false;
    if (IsRecordSelected)
        report.OnBeforePrintBand = [this](TRMBandView* band, bool& print) {
            // Only data bands are filtered; headers, footers and other bands still print when the
            // current record is not selected.
            if (TRMBandView::isDataKind(band->BandType()) && !IsRecordSelected())
                print = false;
        };
    // A rebuild stops after the design is built: no signals are blocked and nothing is shown.
    if (kind == RunKind::Rebuild)
        return true;

    // The dataset's controls stay still while the report walks it, and move again however
    // the run ends.
    std::optional<QSignalBlocker> controlsDisabled;
    if (option(rmgoDisableControls) && Adapter()->dataset())
        controlsDisabled.emplace(Adapter()->dataset());
    if (kind == RunKind::Preview) {
        // Any result of PreviewReport is ignored; a preview always returns true.
        report.PreviewReport();
        return true;
    }
    // Errors of these two types are shown in a message box and turned into false; other exception
    // types are not caught here.
    try {
        return report.RunPrint();
    } catch (const Error& e) {
        ui::MessageBox(nullptr, TRMReport::textUnexpectedError() + e.message(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
    } catch (const std::exception& e) {
        ui::MessageBox(nullptr, TRMReport::textUnexpectedError() + QString::fromUtf8(e.what()),
                       ui::kCaptionError, ui::MbOk | ui::MbIconError);
    }
    return false;
}

void TRMCustomGridReport::ApplyPageSetting(const TRMPageSetting& setting) {
    PageLayout.Title = setting.Title;
    PageLayout.PrinterName = setting.PrinterName;
    PageLayout.DoublePass = setting.DoublePass;
    PageLayout.pgOr = setting.Orientation;
    PageLayout.Columns = setting.Columns;
    // Column gap and margins are converted from millimetres to screen pixels; width and height are
    // copied unconverted.
    PageLayout.ColumnSpace = mmToScreenPixels(setting.ColumnGap);
    PageLayout.PrintBackColor = setting.PrintBackColor;
    PageLayout.LeftMargin = mmToScreenPixels(setting.LeftMargin);
    PageLayout.TopMargin = mmToScreenPixels(setting.TopMargin);
    PageLayout.RightMargin = mmToScreenPixels(setting.RightMargin);
    PageLayout.BottomMargin = mmToScreenPixels(setting.BottomMargin);
    PageLayout.Width = setting.Width;
    PageLayout.Height = setting.Height;
    PageLayout.pgBin = setting.Bin;
    PageLayout.pgSize = setting.PaperSize;
}

// --- build state ------------------------------------------------------------------------

void TRMCustomGridReport::resetBuildState() {
    m_converters.clear();
    // The fresh state also sets contentWidths back to a single 0, one entry for the single design
    // page that run adds.
    m_state = TRMGridBuildState();
    // The usable area is the page size minus both margins, in pixels; scaleView fits and centres
    // views against it.
    m_state.usableWidth =
        PageLayout.pageWidthPixels() - PageLayout.LeftMargin - PageLayout.RightMargin;
    m_state.usableHeight =
        PageLayout.pageHeightPixels() - PageLayout.TopMargin - PageLayout.BottomMargin;
}

TRMPage* TRMCustomGridReport::designPage(int index) {
    return Report()->page(index);
}

int TRMCustomGridReport::designPageCount() {
    return Report()->pageCount();
}

int TRMCustomGridReport::addDesignPage() {
    PageLayout.applyTo(*Report()->addPage());
    // Keeps contentWidths the same length as the page list, so every page index p has a width
    // entry.
    m_state.contentWidths.append(0);
    return designPageCount() - 1;
}

void TRMCustomGridReport::addView(QList<TRMView*>& list, int pageIndex, TRMView* view) {
    TRMPage* page = designPage(pageIndex);
    const bool memo = qobject_cast<TRMMemoView*>(view) != nullptr;
    // Memo views take their name from "Memo" and other views from their class name; the page makes
    // the name unique.
    view->setObjectName(page->uniqueViewName(memo ? QStringLiteral("Memo") : view->rmClassName()));
    view->PageIndex = pageIndex;
    page->addView(view);
    list.append(view);
}

void TRMCustomGridReport::keepConverter(std::unique_ptr<TRMFormReportObject> converter) {
    m_converters.push_back(std::move(converter));
}

int TRMCustomGridReport::scaled(int value) const {
    if (ScaleMode.ScaleMode == rmsmAdjust && ScaleMode.ScaleFactor != 100)
        return roundScaled(value * ScaleMode.ScaleFactor / 100.0);
    return value;
}

bool TRMCustomGridReport::maySplit() const {
    // Fitting to the page width puts the whole design on one page across, so splitting into
    // continuation pages is not allowed.
    return !(ScaleMode.ScaleMode == rmsmFit && ScaleMode.FitPageWidth);
}

void TRMCustomGridReport::scaleView(TRMView& view, int pageIndex, int bandTop) const {
    double f = ScaleMode.ScaleFactor / 100.0;
    bool scale = false;
    const int contentWidth = m_state.contentWidths.value(pageIndex);
    if (ScaleMode.ScaleMode == rmsmFit) {
        // Fitting to width takes precedence. Fitting to height applies only to designs without
        // data views.
        if (ScaleMode.FitPageWidth && contentWidth > 0) {
            f = double(m_state.usableWidth) / contentWidth;
            scale = true;
        } else if (!m_state.hasData && ScaleMode.FitPageHeight && m_state.contentHeight > 0) {
            f = double(m_state.usableHeight) / m_state.contentHeight;
            scale = true;
        }
    } else {
        scale = ScaleMode.ScaleFactor != 100;
    }
    if (!scale)
        f = 1.0;
    if (scale) {
        const int left = view.Left, top = view.Top;
        // Both edges are scaled and subtracted, so views that touch still touch. Left 10 and width
        // 15 at f 1.5 give left 15 and right lround(37.5) = 38, which is where a neighbour
        // starting at 25 lands.
        view.Width = roundScaled((left + view.Width) * f) - roundScaled(left * f);
        view.Height = roundScaled((top + view.Height) * f) - roundScaled(top * f);
        view.Left = roundScaled(left * f);
        // The view is scaled around the band's top, so the band's own position is kept. With
        // bandTop 0 this is plain scaling.
        view.Top = roundScaled(top * f) + bandTop - roundScaled(bandTop * f);
        if (auto* memo = qobject_cast<TRMMemoView*>(&view)) {
            // The font height in pixels scales; the stored size is its point equivalent.
            const int pixels = int(std::trunc(memo->Font.Size * 96.0 / 72.0 * f));
            // Example: 9 pt at f 1.5 is trunc(12 × 1.5) = 18 px, which is 13.5 pt and rounds to
            // 14; the size never drops below 1.
            memo->Font.Size = qMax(1, int(std::lround(pixels * 72.0 / 96.0)));
        }
    }
    if (ScaleMode.CenterOnPageH)
        view.Left += (m_state.usableWidth - roundScaled(contentWidth * f)) / 2;
    if (ScaleMode.CenterOnPageV && !m_state.hasData)
        view.Top += (m_state.usableHeight - roundScaled(m_state.contentHeight * f)) / 2;
}

} // namespace kestrane::report
