// The screen's printing: the plain grid print of dgdView through the grid report and the
// template print of the current view's result through a stored template, each previewed or
// printed on the paper last chosen for the view and mode; and the same preparation for
// drivers without a display.
#include "query/PrintPaper.h"
#include "query/QueryExportFilters.h"
#include "query/TFrmKestrane.h"

#include "data/MemTable.h"
#include "data/RecordsetDataset.h"
#include "grid/TAdvDBGridEh.h"
#include "gridprint/TRMPrintEHAddIn.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportFilter.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/export/TRMPageText.h"
#include "report/expressions/TRMVariables.h"
#include "report/gridreport/TRMFormReport.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMPagePaper.h"
#include "report/preview/TRMPaperFit.h"
#include "report/print/TRMPdfFilePrinter.h"
#include "report/render/TRMPageImage.h"
#include "report/render/TRMPageRenderer.h"
#include "report/richtext/TRMRichDocument.h"
#include "report/richtext/TRMRtfWriter.h"
#include "report/streams/TRMPreparedReport.h"
#include "ui/modal/MessageBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>
#include <optional>

namespace kestrane::query {

using namespace kestrane::report;

namespace {

// Fills the [Title] variable of the plain print's page header.
const QString kTitle = QStringLiteral("已勾兑验收单明细查询");
// conditionSummary looks for this word and puts it, with a full-width colon, in front of summaries
// that lack it.
const QString kConditionWord = QStringLiteral("查询条件");
// Used for all four margins of the plain print's paper.
constexpr int kPrintMargin = 38;
// The plain print's page header grows by this much for each block of the condition panel. With
// three blocks the height is 18 * 3 + 48 = 102; a hidden panel gives just the base of 48.
constexpr int kHeaderLineHeight = 18;
constexpr int kHeaderBaseHeight = 48;

// Rich text sizes are kept in half points, so 22 points is stored as 44.
TRMRichCharFormat font(const QString& family, int points) {
    TRMRichCharFormat f;
    f.family = family;
    f.halfPoints = points * 2;
    return f;
}

// Builds a paragraph of one run, so the whole text shares one character format.
TRMRichParagraph paragraph(const QString& text, const TRMRichCharFormat& format,
                           TRMRichAlignment alignment = TRMRichAlignment::Left) {
    TRMRichParagraph p;
    p.alignment = alignment;
    p.runs.append({text, format});
    return p;
}

// A rich text as the source lines a header or footer keeps.
QStringList rtfLines(const TRMRichDocument& document) {
    // The RTF bytes are read as Latin-1 and split on newlines, giving one caption line per RTF
    // source line.
    return QString::fromLatin1(TRMRtfWriter::write(document)).split(u'\n');
}

// The bracketed names are report variables: plainPrint sets Title and Condi before each run. The
// third, empty right-aligned paragraph adds a line below the condition.
QStringList pageHeaderText() {
    TRMRichDocument d;
    d.paragraphs << paragraph(QStringLiteral("[Title]"), font(QStringLiteral("黑体"), 22),
                              TRMRichAlignment::Center)
                 << paragraph(QStringLiteral("[Condi]"), font(QStringLiteral("宋体"), 9))
                 << paragraph(QString(), font(QStringLiteral("宋体"), 8), TRMRichAlignment::Right);
    return rtfLines(d);
}

QStringList pageFooterText() {
    TRMRichDocument d;
    d.paragraphs << paragraph(QString(), font(QStringLiteral("宋体"), 9));
    return rtfLines(d);
}

// [Date], [Time] and [Oper] are set by plainPrint from m_values; the same three lines appear on
// every page the grid report prints.
QStringList columnFooterText() {
    const TRMRichCharFormat f = font(QStringLiteral("宋体"), 9);
    TRMRichDocument d;
    d.paragraphs << paragraph(QStringLiteral("打印日期:[Date]  打印时间:[Time]"), f)
                 << paragraph(QStringLiteral("操 作 员:[Oper]"), f)
                 << paragraph(QStringLiteral("页    数:第[Page#]页/共[TotalPages#]页"), f);
    return rtfLines(d);
}

// Both the grid report and the template report offer these same preview buttons.
constexpr int kPreviewButtons =
    pbZoom | pbLoad | pbSave | pbPrint | pbFind | pbPageSetup | pbExit | pbSaveToXLS | pbSuperExp;

// The paper of the plain print: A4 standing upright, 38 pixels of margin on every side.
void setPlainPaper(TRMPageLayout& layout) {
    layout.pgSize = kPaperA4;
    layout.pgOr = poPortrait;
    layout.Width = 2100;
    layout.Height = 2970;
    layout.LeftMargin = layout.TopMargin = layout.RightMargin = layout.BottomMargin = kPrintMargin;
}

// The paper of a template: that of its first page that prints (a dialog page may come first).
TRMPagePaper templatePaper(const TRMReport& report) {
    // The first ptReport page decides. A template without one yields a default-constructed paper,
    // and rememberPaper then compares two of those.
    for (const TRMPage* page : report.pages())
        if (page->Type == ptReport)
            return TRMPagePaper::of(*page);
    return TRMPagePaper();
}

// Keeps the paper for the view's next print in the mode when the preview's page set-up chose
// another one.
void rememberPaper(const QString& section, PrintMode mode, const TRMPagePaper& printedOn,
                   const TRMPagePaper& chosen) {
    // Writes only on a difference, so a preview whose page set-up was left alone leaves the stored
    // choice, or its absence, untouched. Without a stored choice, a view keeps falling back to the
    // form's own paper.
    if (chosen != printedOn)
        WritePrintPaper(section, mode, chosen);
}

} // namespace

// ---- components ----------------------------------------------------------------------------

void TFrmKestrane::buildReports() {
    // Copies the dgdView and cdsPrint pointers into the reports, so both must already exist when
    // this runs.
    RMPrintEHAddIn1 = new gridprint::TRMPrintEHAddIn(this);
    RMPrintEHAddIn1->setObjectName(QStringLiteral("RMPrintEHAddIn1"));

    RMFormReport1 = new TRMFormReport(this);
    RMFormReport1->setObjectName(QStringLiteral("RMFormReport1"));
    RMFormReport1->PrintControl = dgdView;
    RMFormReport1->ReportOptions = rmgoUseColor | rmgoStretch | rmgoWordWrap | rmgoGridLines |
                                   rmgoDoubleFrame | rmgoRebuildAfterPageChanged |
                                   rmgoDisableControls;
    TRMPageLayout& layout = RMFormReport1->PageLayout;
    setPlainPaper(layout);
    layout.Columns = 1;
    layout.pgBin = 0;
    layout.DoublePass = true;
    layout.PrintBackColor = false;
    RMFormReport1->PageHeader.Caption = pageHeaderText();
    // Only a starting value: plainPrint sets the header height again before every run.
    RMFormReport1->PageHeader.setHeight(80);
    RMFormReport1->PageFooter.Caption = pageFooterText();
    RMFormReport1->ColumnFooter.Caption = columnFooterText();
    RMFormReport1->ScaleMode.ScaleMode = rmsmAdjust;
    RMFormReport1->ScaleMode.ScaleFactor = 100;
    RMFormReport1->GridNumOptions.Text = QStringLiteral("No");
    RMFormReport1->GridFontOptions.Font.Name = QStringLiteral("MS Sans Serif");
    RMFormReport1->GridFontOptions.Font.Size = 8; // height -11 pixels
    RMFormReport1->InitialZoom = pzDefault;
    RMFormReport1->PreviewButtons = kPreviewButtons;
    RMFormReport1->ShowPrintDialog = false;

    RMDBDataSet1 = new TRMDBDataSet(this);
    RMDBDataSet1->setObjectName(QStringLiteral("RMDBDataSet1"));
    RMDBDataSet1->setDataSet(cdsPrint);
    RMR = new TRMReport(this);
    RMR->setObjectName(QStringLiteral("RMR"));
    RMR->Dataset = RMDBDataSet1;
    RMR->InitialZoom = pzDefault;
    RMR->ModifyPrepared = false;
    RMR->PreviewButtons = kPreviewButtons;
    RMR->ShowPrintDialog = false;

    exportFilters = placeExportFilters(this);
}

// ---- commands ------------------------------------------------------------------------------

void TFrmKestrane::btnPreviewClick() {
    printCommand(PrintAction::Preview);
}

void TFrmKestrane::btnPrintClick() {
    printCommand(PrintAction::Print);
}

void TFrmKestrane::printCommand(PrintAction action) {
    // Cleared first so a refused or aborted command leaves no report behind; PreparePrint then
    // returns -1.
    m_printed = nullptr;
    if (refusedForUnknownOperator())
        return;
    // The plain radio button picks the grid print; any other choice goes through a stored
    // template.
    if (chkNormal->isChecked())
        plainPrint(action);
    else
        templatePrint(action);
}

// Prepare only builds the pages, with no preview and no printer, for the display-less calls
// further down.
void TFrmKestrane::runReport(TRMReport& report, PrintAction action) {
    switch (action) {
    case PrintAction::Preview:
        report.PreviewReport();
        break;
    case PrintAction::Print:
        report.RunPrint();
        break;
    case PrintAction::Prepare:
        report.PreparePages();
        break;
    }
}

void TFrmKestrane::plainPrint(PrintAction action) {
    // m_currentView counts from 1 and m_results from 0. An inactive result returns before
    // m_printed is set, so nothing counts as prepared.
    RecordsetDataset* result = m_results[std::size_t(m_currentView - 1)];
    if (!result->isActive())
        return;
    // The grid's titles are black only while the report is built from dgdView; they go back to
    // white once the run returns.
    dgdView->setTitleFontColor(Qt::black);
    TRMVariables& variables = TRMVariables::global();
    variables.SetVariable(QStringLiteral("Oper"), m_values.operatorName);
    variables.SetVariable(QStringLiteral("Date"), m_values.printDate);
    variables.SetVariable(QStringLiteral("Time"), m_values.printTime);
    variables.SetVariable(QStringLiteral("Title"), kTitle);
    // When the panel is off, Condi is emptied and the header shrinks to the base height, whatever
    // text MemoCondition still holds.
    if (conditionPanelShown()) {
        variables.SetVariable(QStringLiteral("Condi"), MemoCondition->toPlainText());
        RMFormReport1->PageHeader.setHeight(
            kHeaderLineHeight * MemoCondition->document()->blockCount() + kHeaderBaseHeight);
    } else {
        variables.SetVariable(QStringLiteral("Condi"), QString());
        RMFormReport1->PageHeader.setHeight(kHeaderBaseHeight);
    }
    // Each view prints on the paper last chosen for it, else on the form's own.
    TRMPageLayout& layout = RMFormReport1->PageLayout;
    // The stored paper is looked up per view, through layoutSection, and per mode, so plain and
    // template prints keep separate choices.
    if (const std::optional<TRMPagePaper> chosen =
            ReadPrintPaper(layoutSection(), PrintMode::Plain))
        layout.setPaper(*chosen);
    else
        setPlainPaper(layout);
    // Taken before the run so that a change made in the preview's page set-up can be detected
    // afterwards.
    const TRMPagePaper printedOn = layout.paper();
    switch (action) {
    case PrintAction::Preview:
        RMFormReport1->PreviewGrid();
        break;
    case PrintAction::Print:
        RMFormReport1->PrintGrid();
        break;
    case PrintAction::Prepare:
        // Pages are prepared only when rebuilding the grid succeeds. m_printed is still set on
        // failure, and PreparePrint then reports -1 through the zero page count.
        if (RMFormReport1->RebuildGrid())
            RMFormReport1->Report()->PreparePages();
        break;
    }
    m_printed = RMFormReport1->Report();
    dgdView->setTitleFontColor(Qt::white);
    rememberPaper(layoutSection(), PrintMode::Plain, printedOn, layout.paper());
}

void TFrmKestrane::templatePrint(PrintAction action) {
    // Cleared before the checks below, so a missing or unknown name leaves no earlier template in
    // RMR.
    RMR->ClearDesign();
    const QString name = ChkTemplate->currentText().trimmed();
    if (name.isEmpty()) {
        ui::MessageBox(this, textNoTemplate(), ui::kCaptionError, ui::MbOk | ui::MbIconError);
        return;
    }
    QString info;
    bool found = false;
    // A linear, case-insensitive scan in which the first matching row wins. It moves CdsTemplate's
    // current row.
    for (CdsTemplate->first(); !CdsTemplate->eof(); CdsTemplate->next())
        if (CdsTemplate->fieldText(u"f_reportname").compare(name, Qt::CaseInsensitive) == 0) {
            info = CdsTemplate->fieldText(u"f_reportinfo");
            found = true;
            break;
        }
    if (!found) {
        ui::MessageBox(this, textTemplateMissing(name), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return;
    }
    RMR->LoadTemplateText(info);
    // The paper last chosen for the view's template print replaces the template's own; the
    // clerk hears of columns it cannot hold before anything prints.
    if (const std::optional<TRMPagePaper> chosen =
            ReadPrintPaper(layoutSection(), PrintMode::Template)) {
        // The stored paper goes onto every page, dialog pages included. The column warning is
        // given only when such a paper exists.
        for (TRMPage* page : RMR->pages())
            chosen->applyTo(*page);
        TRMPaperFit::warnColumnsOffPaper(this, *RMR);
    }
    // Read after any stored paper is applied, so only a change made during the run is remembered.
    const TRMPagePaper printedOn = templatePaper(*RMR);
    // Must come before runReport so the template reads the current view's rows.
    bindPrintDataset();
    TRMVariables& variables = TRMVariables::global();
    // cxtj carries the condition text and cxrq the host's date; the template's expressions refer
    // to these names.
    variables.SetVariable(QStringLiteral("cxtj"), conditionSummary());
    variables.SetVariable(QStringLiteral("cxrq"), m_values.serverDate);
    runReport(*RMR, action);
    m_printed = RMR;
    rememberPaper(layoutSection(), PrintMode::Template, printedOn, templatePaper(*RMR));
}

// cdsPrint shows the current view's result; the document view's rows in document order.
void TFrmKestrane::bindPrintDataset() {
    const auto view = QueryView(m_currentView - 1);
    // For other views the index is cleared before the recordset is bound, so no other view's rows
    // are ever ordered by f_djh.
    if (view == QueryView::Documents) {
        cdsPrint->setRecordset(m_results[std::size_t(view)]->recordset());
        cdsPrint->setIndexFieldNames(QStringLiteral("f_djh"));
    } else {
        cdsPrint->setIndexFieldNames(QString());
        cdsPrint->setRecordset(m_results[std::size_t(view)]->recordset());
    }
}

// Every line of the condition panel, shown or not, trimmed and joined by blanks, with the
// words "查询条件：" in front when the lines do not hold them.
QString TFrmKestrane::conditionSummary() const {
    QString summary;
    // Each line gets a leading blank. For "A " and " B" the summary becomes "查询条件： A B"; an empty
    // panel gives just "查询条件：".
    const QStringList lines = MemoCondition->toPlainText().split(u'\n');
    for (const QString& line : lines)
        summary += u' ' + line.trimmed();
    if (!summary.contains(kConditionWord))
        summary = kConditionWord + QStringLiteral("：") + summary;
    return summary.trimmed();
}

// ---- without a display ---------------------------------------------------------------------

int TFrmKestrane::PreparePrint() {
    // A missing report and a report with zero pages both give -1; otherwise the result is the page
    // count.
    printCommand(PrintAction::Prepare);
    if (!m_printed || m_printed->EMFPages()->Count() == 0)
        return -1;
    return m_printed->EMFPages()->Count();
}

QStringList TFrmKestrane::PreparedPageText(int page) const {
    // Converts the 1-based page to the 0-based index of the prepared pages; with no prepared
    // report the list is empty.
    return m_printed ? TRMPageText::texts(*m_printed->EMFPages(), page - 1) : QStringList();
}

QImage TFrmKestrane::PreparedPageImage(int page, double dpi) const {
    const TRMEMFPages* pages = m_printed ? m_printed->EMFPages() : nullptr;
    // Pages outside 1 .. Count, or no prepared report, give a null image before anything is
    // unpacked.
    if (!pages || page < 1 || page > pages->Count())
        return QImage();
    const std::unique_ptr<TRMPage> unpacked = TRMPreparedReport::unpackPage(*pages, page - 1);
    TRMPageRenderer renderer;
    return renderPageImage(renderer, *pages, page - 1, *unpacked, dpi);
}

bool TFrmKestrane::ExportPrint(const QString& fileName) {
    // QFileInfo gives the text after the last dot, so "a.tar.xls" yields "xls".
    const QString suffix = QFileInfo(fileName).suffix();
    TRMExportFilter* filter = nullptr;
    // "rmp", in any case, skips the filter lookup; a null filter later means saving the prepared
    // report itself.
    if (suffix.compare(u"rmp", Qt::CaseInsensitive) != 0) {
        for (const TRMExportFilterEntry& entry : TRMExportFilterRegistry::entries())
            if (entry.mask.section(u'.', -1).compare(suffix, Qt::CaseInsensitive) == 0) {
                filter = entry.filter;
                break;
            }
        if (!filter) {
            ui::MessageBox(this, textNoExportFilter(suffix), ui::kCaptionError,
                           ui::MbOk | ui::MbIconError);
            return false;
        }
    }
    if (PreparePrint() < 0)
        return false;
    if (!filter)
        return m_printed->SavePreparedReportToFile(fileName);
    // Turned off so the export writes without showing the filter's own dialog.
    filter->ShowDialog = false;
    return m_printed->ExportTo(filter, fileName);
}

bool TFrmKestrane::PrintOn(const QString& printer) {
    QString pdf;
    std::unique_ptr<TRMPdfFilePrinter> pdfPrinter;
    std::unique_ptr<ScopedPrinterSystem> installed;
    // For "pdf:FILE", parse extracts the file name. `installed` is declared after `pdfPrinter`, so
    // it is destroyed first, while the PDF printer still exists.
    if (TRMPdfFilePrinter::parse(printer, pdf)) {
        pdfPrinter = std::make_unique<TRMPdfFilePrinter>(pdf);
        installed = std::make_unique<ScopedPrinterSystem>(*pdfPrinter);
    }
    if (PreparePrint() < 0)
        return false;
    // With PDF output the prepared report selects the PDF printer's own name rather than the raw
    // "pdf:FILE" text.
    if (!m_printed->SelectPrinter(pdfPrinter ? TRMPdfFilePrinter::printerName() : printer))
        return false;
    return m_printed->PrintPages(QString(), 1, true);
}

} // namespace kestrane::query
