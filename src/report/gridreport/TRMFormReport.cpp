/*
 * Builds a grid report's design from a live form control. measurePrintControl records the size of
 * the print control's content. convertControl then walks the control depth-first, handing each
 * control to a converter from the OnPrintObject handler or the registry; the converter fills the
 * shared build state's view lists. buildDesign stacks bands on every design page and moves the
 * listed views into them, top to bottom: header, group headers, data band, group footers, column
 * footer, page footer, and a summary band when there are no groups. Last, every view is moved by
 * the page's left and top margins.
 */
#include "report/gridreport/TRMFormReport.h"

#include "common/Gbk.h"
#include "report/gridreport/TRMConverterRegistry.h"
#include "report/gridreport/TRMFormReportObject.h"
#include "report/gridreport/TRMStandardConverters.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMRichView.h"
#include "report/render/TRMPageRenderer.h"
#include "report/richtext/TRMRtfReader.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace kestrane::report {

namespace {

// Start value for the minimum searches; a coordinate at or above it leaves the minimum at this
// value.
constexpr int kUnsetEdge = 99999;

void scrollToOrigin(QWidget* control) {
    // Both scroll bars go to their minimum, so the visible part of a scroll area starts at the
    // top-left corner of its content.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    }
}

QList<QWidget*> childControls(QWidget* control) {
    // Direct children only; convertControl recurses for the deeper levels.
    return control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

int bottomOf(const TRMView& v) {
    return v.Top + v.Height;
}

} // namespace

TRMFormReport::TRMFormReport(QObject* parent) : TRMCustomGridReport(parent) {
    registerStandardConverters();
}

// --- control walk -------------------------------------------------------------------------

void TRMFormReport::convertControl(QWidget* control, int pageIndex, int x, int y) {
    if (!control)
        return;
    TRMGridBuildState& s = state();
    // The origin is saved and restored around this call, so a nested conversion leaves the
    // parent's origin as it was.
    const int previousX = s.originX, previousY = s.originY;
    s.originX = x;
    s.originY = y;
    scrollToOrigin(control);

    bool handled = false;
    std::unique_ptr<TRMFormReportObject> converter;
    // The handler may deal with the control itself by setting handled, or it may supply its own
    // converter; either way the registry is not asked.
    if (OnPrintObject)
        OnPrintObject(control, handled, converter);
    if (!handled && !converter)
        converter = TRMConverterRegistry::create(*control);
    if (!handled && converter) {
        // OnAfterCreateObject runs only when the converter reports that it produced something.
        if (converter->OnGenerate_Object(*this, pageIndex, x, y, control) && OnAfterCreateObject)
            OnAfterCreateObject(control);
        // A converter without AutoFree is kept until the next build; any other is destroyed when
        // the unique_ptr leaves this call.
        if (!converter->AutoFree)
            keepConverter(std::move(converter));
        // The children of a converted control are not walked here.
        handled = true;
    }
    if (!handled) {
        QList<QWidget*> children = childControls(control);
        // Children are ordered top to bottom, then left to right; stable_sort keeps the existing
        // order of children at equal positions.
        std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        for (QWidget* child : children)
            convertControl(child, pageIndex, x + control->x(), y + control->y());
    }
    s.originX = previousX;
    s.originY = previousY;
}

void TRMFormReport::measurePrintControl() {
    TRMGridBuildState& s = state();
    QWidget* control = PrintControl;
    scrollToOrigin(control);
    const QList<QWidget*> children = childControls(control);
    // A scroll area, or a control without children, is measured by its own size; any other control
    // is measured by the bounding box of its direct children.
    if (children.isEmpty() || qobject_cast<QAbstractScrollArea*>(control)) {
        s.contentWidths[0] = control->width();
        s.contentHeight = control->height();
        return;
    }
    // Example: children at (10,5) sized 100×20 and at (40,30) sized 50×10 give width 110 − 10 =
    // 100 and height 40 − 5 = 35.
    int left = kUnsetEdge, top = kUnsetEdge, right = 0, bottom = 0;
    for (QWidget* c : children) {
        left = qMin(left, c->x());
        top = qMin(top, c->y());
        right = qMax(right, c->x() + c->width());
        bottom = qMax(bottom, c->y() + c->height());
    }
    s.contentWidths[0] = right - left;
    s.contentHeight = bottom - top;
}

// --- build --------------------------------------------------------------------------------

bool TRMFormReport::buildDesign() {
    // Without a print control nothing is built, and run returns false.
    if (!PrintControl)
        return false;
    resetBuildState();
    TRMGridBuildState& s = state();
    measurePrintControl();
    convertControl(PrintControl, 0, -PrintControl->x(), -PrintControl->y());

    // No converter produced a data row, but a dataset or data source is set. The adapter is bound
    // (the data source takes precedence) and the header views become the data row. This is skipped
    // when only selected records print.
    if (!option(rmgoSelectedRecordsOnly) && s.dataViews.isEmpty() && (DataSet || DataSource)) {
        if (DataSource)
            Adapter()->setDataSource(DataSource);
        else
            Adapter()->setDataSet(DataSet);
        s.dataViews = s.headerViews;
        s.headerViews.clear();
    }
    // hasData decides whether group and data bands are built, and whether scaleView may fit or
    // centre vertically.
    s.hasData = !s.dataViews.isEmpty();

    for (int p = 0; p < designPageCount(); ++p) {
        int bottom = buildHeaderBand(p);
        QList<TRMBandView*> groupFooters;
        QString dataBandName;
        if (s.hasData) {
            bottom = buildGroupHeaders(p, bottom, groupFooters);
            // Group headers return their top unchanged, so the data band starts one unit below the
            // header band.
            bottom = buildDataBand(p, bottom + 1, dataBandName);
            // Footers were prepended, so the footer of the last group in Groups comes first,
            // directly under the data band.
            for (TRMBandView* footer : groupFooters) {
                footer->Top = bottom;
                bottom += footer->Height;
            }
        }
        bottom = buildColumnFooterBand(p, bottom);
        bottom = buildPageFooterBand(p, bottom + 1);
        // When any group exists, no summary band is built.
        if (groupFooters.isEmpty())
            buildSummaryBand(p, bottom, dataBandName);
    }

    // Margins are added last, so band placement and scaling use coordinates without margins. Every
    // view on every page moves, bands included.
    for (TRMPage* page : Report()->pages())
        for (TRMView* v : page->views()) {
            v->Left += PageLayout.LeftMargin;
            v->Top += PageLayout.TopMargin;
        }
    return true;
}

TRMBandView* TRMFormReport::addBand(int pageIndex, int kind, int top) {
    auto* band = new TRMBandView;
    band->setBandType(kind);
    band->Top = top;
    TRMPage* page = designPage(pageIndex);
    band->setObjectName(page->uniqueViewName(QStringLiteral("Band")));
    band->PageIndex = pageIndex;
    page->addView(band);
    return band;
}

void TRMFormReport::placeViews(const QList<TRMView*>& list, int pageIndex, TRMBandView& band,
                               int offset) {
    for (TRMView* v : list) {
        if (v->PageIndex != pageIndex)
            continue;
        // Views are scaled with bandTop 0 before the offset is added, so scaling does not move
        // them by the band's position.
        scaleView(*v, pageIndex, 0);
        v->Top += offset;
        // The height only grows: a band keeps the height it was given (3 for the page footer)
        // unless a view reaches lower.
        band.Height = qMax(band.Height, bottomOf(*v) - band.Top);
    }
}

TRMView* TRMFormReport::richText(const TRMPageHeaderFooter& text, int pageIndex, int top) {
    if (text.Caption.isEmpty())
        return nullptr;
    // Caption lines are joined with CRLF and GBK-encoded. If the reader finds no line in the
    // result, no view is made.
    const QByteArray rtf = gbk::encode(text.Caption.join(QStringLiteral("\r\n")));
    if (TRMRtfReader::read(rtf).lineCount() < 1)
        return nullptr;
    auto* rich = new TRMRichView;
    rich->RichText = rtf;
    rich->setFrameTyp(0);
    rich->BandAlign = baWidth;
    rich->Left = 0;
    rich->Top = top;
    rich->Width = state().usableWidth;
    // A positive text height is used as given; otherwise the renderer measures the rich text and 2
    // is added.
    if (text.Height() > 0) {
        rich->Height = text.Height();
    } else {
        TRMPageRenderer measure;
        rich->Height = measure.measureRichHeight(*rich) + 2;
    }
    // The view is added to the page but not to any state list, so placeViews never moves it.
    QList<TRMView*> unlisted;
    addView(unlisted, pageIndex, rich);
    return rich;
}

int TRMFormReport::buildHeaderBand(int pageIndex) {
    // With PageHeaderOnly1 the band is a page header. Otherwise it is a report title that is
    // visible only on design page 0.
    TRMBandView* band = addBand(pageIndex, PageHeaderOnly1 ? btPageHeader : btReportTitle, 0);
    if (!PageHeaderOnly1)
        band->Visible = pageIndex == 0;
    int offset = band->Top;
    // The text sits at the band's top and pushes the header views down by its height plus 2.
    if (TRMView* rich = richText(PageHeader, pageIndex, band->Top)) {
        band->Height = rich->Height + 2;
        offset += rich->Height + 2;
    }
    placeViews(state().headerViews, pageIndex, *band, offset);
    return bottomOf(*band);
}

QString TRMFormReport::groupCondition(const QString& fieldName) {
    kestrane::Dataset* ds = Adapter()->dataset();
    // With no dataset, or a field the dataset lacks, the bare field name becomes the condition.
    if (!ds || ds->fieldIndex(fieldName) < 0)
        return fieldName;
    // The condition reads form.dataset."field". The form is the nearest widget among the dataset's
    // parent and its ancestors; if there is none, it is the dataset's parent, and a null parent
    // gives an empty form name.
    const QObject* form = ds->parent();
    for (const QObject* o = form; o; o = o->parent())
        if (o->isWidgetType()) {
            form = o;
            break;
        }
    return QStringLiteral("[%1.%2.\"%3\"]")
        .arg(form ? form->objectName() : QString(), ds->objectName(), fieldName);
}

int TRMFormReport::buildGroupHeaders(int pageIndex, int top, QList<TRMBandView*>& footers) {
    for (const TRMGroupItem& item : Groups) {
        if (item.GroupFieldName.isEmpty())
            continue;
        TRMBandView* header = addBand(pageIndex, btGroupHeader, top);
        // Group headers have zero height and all share one top; they carry only the condition and
        // the new-page flag.
        header->Height = 0;
        header->setFlag(flBandFormNewPage, item.FormNewPage);
        header->setCondition(groupCondition(item.GroupFieldName));
        // Footers start at the same top; buildDesign moves them below the data band.
        footers.prepend(addBand(pageIndex, btGroupFooter, top));
    }
    return top;
}

int TRMFormReport::buildDataBand(int pageIndex, int top, QString& dataBandName) {
    TRMBandView* band = addBand(pageIndex, btMasterData, top);
    // The dataset string uses the same adapter name that Adapter chose on the dialog form.
    band->setDataSet(QStringLiteral("RMDialogForm.") + Adapter()->objectName());
    band->setFlag(flBandAutoAppendBlank, option(rmgoAppendBlank));
    band->setStretched(option(rmgoStretch));
    band->LinesPerPage = MasterDataBandOptions.LinesPerPage;
    band->setColumns(MasterDataBandOptions.Columns);
    band->ColumnWidth = MasterDataBandOptions.ColumnWidth;
    band->ColumnGap = MasterDataBandOptions.ColumnGap;
    band->setFlag(flBandFormNewPage, MasterDataBandOptions.NewPageAfter);
    dataBandName = band->objectName();
    // Data views sit at the top of the band (their top is 0 within it).
    placeViews(state().dataViews, pageIndex, *band, top);
    return bottomOf(*band);
}

int TRMFormReport::buildColumnFooterBand(int pageIndex, int top) {
    TRMBandView* band = addBand(pageIndex, btColumnFooter, top);
    const TRMGridBuildState& s = state();
    for (TRMView* v : s.columnFooterViews)
        if (v->PageIndex == pageIndex)
            v->Top -= s.gridTop + s.gridHeight;
    placeViews(s.columnFooterViews, pageIndex, *band, top);
    // The column footer text goes below the placed strips, and the band grows to reach its bottom.
    if (TRMView* rich = richText(ColumnFooter, pageIndex, bottomOf(*band)))
        band->Height = bottomOf(*rich) - band->Top;
    return bottomOf(*band);
}

int TRMFormReport::buildPageFooterBand(int pageIndex, int top) {
    TRMBandView* band = addBand(pageIndex, btPageFooter, top);
    // The band starts 3 high; views and text can only make it taller.
    band->Height = 3;
    placeViews(state().pageFooterViews, pageIndex, *band, top);
    // The footer text starts 2 below the band's current bottom.
    if (TRMView* rich = richText(PageFooter, pageIndex, bottomOf(*band) + 2))
        band->Height = bottomOf(*rich) - band->Top;
    return bottomOf(*band);
}

void TRMFormReport::buildSummaryBand(int pageIndex, int top, const QString& dataBandName) {
    const TRMGridBuildState& s = state();
    const bool any = std::any_of(s.summaryViews.begin(), s.summaryViews.end(),
                                 [&](TRMView* v) { return v->PageIndex == pageIndex; });
    // No summary band is made on a page without footer cells.
    if (!any)
        return;
    TRMBandView* band = addBand(pageIndex, btMasterFooter, top);
    // Footer cells lie below the grid's data; they move to the band's top.
    int first = kUnsetEdge;
    // Example: cells with tops 420 and 424 become 0 and 4 before they are placed.
    for (TRMView* v : s.summaryViews)
        if (v->PageIndex == pageIndex)
            first = qMin(first, v->Top);
    for (TRMView* v : s.summaryViews)
        if (v->PageIndex == pageIndex)
            v->Top -= first;
    placeViews(s.summaryViews, pageIndex, *band, top);
    // Calculated cells get this page's data band name. The name is empty when the page has no data
    // band.
    for (TRMView* v : s.summaryViews)
        if (auto* calc = qobject_cast<TRMCalcMemoView*>(v); calc && v->PageIndex == pageIndex)
            calc->DataBand = dataBandName;
}

} // namespace kestrane::report
