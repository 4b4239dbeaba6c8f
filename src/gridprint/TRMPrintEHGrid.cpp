/*
 * Turns a TAdvDBGridEh into views of the grid report's design. OnGenerate_Object stores the
 * report, grid, left edge, top, row height and visible columns in members, then builds titles, the
 * data row and footer rows in that order. Each of these passes a cell maker to walkColumns, which
 * places columns left to right and moves on to a further design page when the next column would
 * pass the usable width. Title and data walks may add pages and record each page's content width,
 * while footer walks only reuse pages that already exist. Shared helpers set frame, font,
 * alignment and field format, and the visible columns are finally written to the side file.
 */
#include "gridprint/TRMPrintEHGrid.h"

#include "common/Error.h"
#include "common/PrivateFiles.h"
#include "data/Dataset.h"
#include "grid/TAdvDBGridEh.h"
#include "gridprint/GridSideFile.h"
#include "report/expressions/DisplayFormat.h"
#include "report/gridreport/TRMFormReport.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMCheckBoxView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMMemoView.h"

#include <QHeaderView>
#include <QPointer>

namespace kestrane::gridprint {

using namespace kestrane::report;
using grid::TColumnEh;

namespace {

// The line width given to every edge made thick by thickEdge: the double frame's outer edges and
// the closing strips.
constexpr double kThickFrame = 2;

void thickEdge(TRMFrameLine& line) {
    line.Visible = true;
    line.Width = kThickFrame;
}

// With multi titles, "Group|Sub" gives ["Group", "Sub"]; without them, the whole caption, bars
// included, is a single element.
QStringList titlePath(const TColumnEh* column, bool multi) {
    const QString caption = column->caption();
    return multi ? caption.split(u'|') : QStringList{caption};
}

// The form that owns a component: its nearest widget ancestor.
QString ownerFormName(const QObject* component) {
    // The search starts at the parent, so the component itself never counts; a null component or
    // one with no widget ancestor gives an empty name.
    for (const QObject* o = component ? component->parent() : nullptr; o; o = o->parent())
        if (o->isWidgetType())
            return o->objectName();
    return QString();
}

} // namespace

// The page index is not used. A control that is not this grid, or a grid without a dataset,
// returns false before any member is set.
bool TRMPrintEHGrid::OnGenerate_Object(TRMFormReport& report, int, int x, int y, QWidget* control) {
    auto* grid = qobject_cast<grid::TAdvDBGridEh*>(control);
    if (!grid || !grid->dataSet())
        return false;
    m_report = &report;
    m_grid = grid;
    TRMGridBuildState& s = report.state();

    // 1. Only the selected rows, when asked and the user selected any.
    if (report.option(rmgoSelectedRecordsOnly) && grid->hasSelectedRows()) {
        // The filter can run later than this call; the QPointer turns null if the grid is
        // destroyed, and the filter then answers false instead of touching it.
        QPointer<grid::TAdvDBGridEh> g(grid);
        report.IsRecordSelected = [g] {
            return g && g->dataSet() && g->isRowSelected(g->dataSet()->recNo());
        };
    }
    // 2. Where the grid stands; the adapter walks its dataset.
    m_gridTop = y + grid->y();
    s.gridTop = m_gridTop;
    s.gridHeight = grid->height();
    report.Adapter()->setDataSet(grid->dataSet());
    // 3, 4. The double frame only for a grid without footer rows; the printed row height.
    m_doubleFrame = report.option(rmgoDoubleFrame) && grid->FooterRowCount() == 0;
    // A positive band height from the options wins; otherwise the grid's default row height plus
    // 4, e.g. 20 gives 24.
    m_rowHeight = report.MasterDataBandOptions.Height > 0 ? report.MasterDataBandOptions.Height
                                                          : grid->DefaultRowHeight() + 4;
    // 5. The width the columns need.
    m_columns.clear();
    // Hidden columns are dropped here, and every walk uses this order.
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i)->Visible())
            m_columns.append(grid->column(i));
    m_left = x + grid->x();
    int widthSum = 0;
    // Each column takes its width plus one pixel for the shared line, e.g. widths 80 and 100 give
    // 182.
    for (const TColumnEh* c : m_columns)
        widthSum += c->Width() + 1;
    // The print control always sets the first page's width; other grids only widen it. The left
    // offset is counted on both sides, e.g. m_left 10 and 182 give 202.
    if (grid == report.PrintControl || s.contentWidths[0] < widthSum)
        s.contentWidths[0] = 2 * m_left + widthSum;

    // 6 .. 8. Titles, the data row, the footer rows.
    if (!grid->horizontalHeader()->isHidden())
        makeTitles();
    // The data row is made even when the header is hidden.
    makeDataRow();
    // Footer walks reuse pages without adding any, so they must run after the title and data walks
    // have added them.
    for (int r = 0; r < grid->FooterRowCount(); ++r)
        makeFooterRow(r);
    // 9. The side file of the data conversion.
    writeSideFile();
    return true;
}

// --- page split -------------------------------------------------------------------------------

int TRMPrintEHGrid::walkColumns(Walk walk, const MakeCell& make) {
    // x restarts at m_left on every page, so continuation pages begin at the grid's left edge.
    TRMGridBuildState& s = m_report->state();
    int x = m_left;
    int page = 0;
    bool firstOnPage = true;
    for (TColumnEh* column : m_columns) {
        const int width = column->Width() + 1;
        // A split needs splitting allowed, a column that is not the page's first (so a column too
        // wide for any page stays put instead of moving on forever), a scaled right edge past the
        // usable width, and for a footer walk a page that already follows; otherwise the column
        // stays on the current page past the width.
        const bool split = m_report->maySplit() && !firstOnPage &&
                           m_report->scaled(x + width) > s.usableWidth &&
                           (walk == Walk::AddPages || page + 1 < m_report->designPageCount());
        if (split) {
            // Only the adding walk records the finished page's width, at the x where it stopped.
            if (walk == Walk::AddPages)
                s.contentWidths[page] = x;
            // A page is added only when none follows yet, so the data walk reuses the pages the
            // title walk added.
            if (page + 1 >= m_report->designPageCount())
                m_report->addDesignPage();
            ++page;
            x = m_left;
            firstOnPage = true;
            // The first GridFixedCols grid columns, counted by grid index with hidden ones
            // skipped, open the new page; the column being placed is skipped so it does not print
            // twice.
            for (int i = 0; i < m_report->GridFixedCols && i < m_grid->columnCount(); ++i) {
                TColumnEh* fixed = m_grid->column(i);
                if (!fixed->Visible() || fixed == column)
                    continue;
                make(fixed, x, page, firstOnPage);
                x += fixed->Width() + 1;
                firstOnPage = false;
            }
        }
        make(column, x, page, firstOnPage);
        x += width;
        firstOnPage = false;
    }
    // The right edge reached on the last page used.
    return x;
}

// --- titles -----------------------------------------------------------------------------------

int TRMPrintEHGrid::titleHeight() const {
    // Title rows get the same 4-pixel padding as the data row.
    return m_grid->TitleRowHeight() + 4;
}

void TRMPrintEHGrid::makeTitles() {
    // The number of levels is the deepest caption path, e.g. captions "A|B|C" and "D" give 3.
    m_titleLevels = 1;
    if (m_grid->UseMultiTitle)
        for (const TColumnEh* c : m_columns)
            m_titleLevels = qMax(m_titleLevels, int(titlePath(c, true).size()));
    // Cleared so groups from an earlier build cannot be widened by this one.
    m_openGroups.clear();
    walkColumns(Walk::AddPages, [this](TColumnEh* column, int x, int page, bool first) {
        // Group cells for a column are made before its own title cell, on the same page and at the
        // same x.
        if (m_grid->UseMultiTitle)
            makeGroupCells(column, x, page);
        makeTitleCell(column, x, page, first);
    });
}

void TRMPrintEHGrid::makeTitleCell(TColumnEh* column, int x, int page, bool first) {
    const QStringList path = titlePath(column, m_grid->UseMultiTitle);
    // depth counts the group levels above the leaf, e.g. "A|B" under 3 levels gives depth 1: top
    // one title row down, height two rows, so every leaf reaches the bottom of the title area.
    const int depth = int(path.size()) - 1;
    auto* cell = new TRMMemoView;
    cell->Left = x;
    cell->Top = m_gridTop + depth * titleHeight();
    cell->Width = column->Width() + 1;
    cell->Height = (m_titleLevels - depth) * titleHeight();
    cell->Memo = QStringList{path.last()};
    cell->Flags |= flTextOnly | flWordWrap;
    applyFont(*cell, titleFont());
    cell->Alignment = 2;
    cell->Layout = 1;
    cell->LineSpacing = 0;
    setCellFrame(*cell);
    // Title cells are still created when PageHeaderOnly1 is set, only invisible.
    cell->Visible = !m_report->PageHeaderOnly1;
    // With the double frame, a title cell gets a thick left edge only as the page's first cell,
    // and always a thick top.
    if (m_doubleFrame) {
        if (first)
            thickEdge(cell->LeftFrame);
        thickEdge(cell->TopFrame);
    }
    m_report->addView(m_report->state().headerViews, page, cell);
}

// A group caption covers the columns of the group that lie on one design page: the cell opens
// at the group's first column on the page and widens with each further column there.
void TRMPrintEHGrid::makeGroupCells(TColumnEh* column, int x, int page) {
    const QStringList path = titlePath(column, true);
    const int groups = int(path.size()) - 1;
    // One cell per group level above the leaf, outermost first.
    for (int d = 0; d < groups; ++d) {
        const QStringList prefix = path.mid(0, d + 1);
        const int right = x + column->Width() + 1;
        // The whole prefix is compared, so a group name repeated under another parent does not
        // merge, and a group does not continue across pages.
        if (d < m_openGroups.size() && m_openGroups[d].path == prefix &&
            m_openGroups[d].page == page) {
            TRMView* cell = m_openGroups[d].cell;
            // Widening to this column's right edge, e.g. a cell at 10 and a column at 90 of width
            // 59 give width 140.
            cell->Width = right - cell->Left;
            continue;
        }
        // A changed group at level d ends every deeper group too, so they are dropped before the
        // new cell opens.
        m_openGroups = m_openGroups.mid(0, d);
        auto* cell = new TRMMemoView;
        cell->Left = x;
        cell->Top = m_gridTop + d * titleHeight();
        cell->Width = column->Width() + 1;
        cell->Height = titleHeight();
        cell->Memo = QStringList{path[d]};
        cell->Flags |= flTextOnly | flWordWrap;
        applyFont(*cell, titleFont());
        cell->Alignment = 2;
        cell->Layout = 1;
        cell->LineSpacing = 0;
        setCellFrame(*cell);
        cell->Visible = !m_report->PageHeaderOnly1;
        if (m_doubleFrame)
            thickEdge(cell->TopFrame);
        m_report->addView(m_report->state().headerViews, page, cell);
        m_openGroups.append({prefix, page, cell});
    }
    // A shallower column ends the deeper groups; a column without groups closes them all.
    m_openGroups = m_openGroups.mid(0, groups);
}

// --- data row ---------------------------------------------------------------------------------

void TRMPrintEHGrid::makeDataRow() {
    TRMView* last = nullptr;
    // The data walk may add pages too; x is the right edge on the last page.
    const int x = walkColumns(Walk::AddPages, [&](TColumnEh* column, int cx, int page, bool first) {
        makeDataCell(column, cx, page, first);
        // last ends as the final entry of dataViews after the last column's cell.
        last = m_report->state().dataViews.last();
    });
    // Only the very last data cell, on the last page, gets the thick right edge.
    if (last && m_doubleFrame)
        thickEdge(last->RightFrame);
    // With continuation pages the last page's width is the x reached; a single page keeps the
    // width set in OnGenerate_Object.
    if (m_report->designPageCount() > 1)
        m_report->state().contentWidths.last() = x;
}

void TRMPrintEHGrid::makeDataCell(TColumnEh* column, int x, int page, bool first) {
    const Dataset* ds = m_grid->dataSet();
    const int field = ds->fieldIndex(column->FieldName);
    // A field index of -1 (no such field) never gives a check box; a Boolean field gets a check
    // box view without font, alignment or format.
    const bool checkBox = field >= 0 && ds->fields()[field].type == FieldType::Boolean;
    TRMView* cell = nullptr;
    if (checkBox) {
        cell = new TRMCheckBoxView;
    } else {
        auto* memo = new TRMMemoView;
        memo->setStretched(false);
        memo->setFlag(flWordWrap, m_report->option(rmgoWordWrap));
        memo->Layout = 1;
        // A custom grid font from the report's options replaces the grid's own column font.
        applyFont(*memo, m_report->GridFontOptions.UseCustomFontSize
                             ? m_report->GridFontOptions.Font
                             : columnFont());
        memo->Alignment = columnAlignment(column);
        setFieldFormat(*memo, column->FieldName, column);
        cell = memo;
    }
    cell->Left = x;
    cell->Top = 0;
    cell->Width = column->Width() + 1;
    cell->Height = m_rowHeight;
    // A column without a field name keeps an empty memo.
    if (!column->FieldName.isEmpty())
        cell->Memo = QStringList{fieldExpression(column->FieldName)};
    setCellFrame(*cell);
    if (m_doubleFrame && first)
        thickEdge(cell->LeftFrame);
    // With ShowMasterData the cell is still added, framed and handed to the event, but invisible
    // and of height 0.
    if (m_report->ShowMasterData) {
        cell->Visible = false;
        cell->Height = 0;
    }
    m_report->addView(m_report->state().dataViews, page, cell);
    // The event sees the cell after it is placed and framed, and before its closing strip is made.
    if (m_report->OnAfterCreateGridObjectEvent)
        m_report->OnAfterCreateGridObjectEvent(*m_report, column->FieldName, cell);
    // One strip per data cell, on the same page, copying the cell's left and width as they stand
    // after the event.
    if (m_doubleFrame)
        makeClosingStrip(*cell, page);
}

// A 2-pixel strip whose thick top line closes the table at the bottom of every printed page.
void TRMPrintEHGrid::makeClosingStrip(const TRMView& cell, int page) {
    auto* strip = new TRMMemoView;
    strip->Left = cell.Left;
    // The strip sits at the grid's bottom as stored in the build state.
    strip->Top = m_report->state().gridTop + m_report->state().gridHeight;
    strip->Width = cell.Width;
    strip->Height = 2;
    // The strip's own frame is cleared (type 0, as setCellFrame uses without grid lines) so only
    // its thick top line prints.
    strip->setFrameTyp(0);
    thickEdge(strip->TopFrame);
    strip->GapX = strip->GapY = 0;
    strip->setStretched(m_report->option(rmgoStretch));
    m_report->addView(m_report->state().columnFooterViews, page, strip);
}

// --- footer rows ------------------------------------------------------------------------------

void TRMPrintEHGrid::makeFooterRow(int row) {
    walkColumns(Walk::ExistingPages, [&](TColumnEh* column, int x, int page, bool) {
        makeFooterCell(column, row, x, page);
    });
}

void TRMPrintEHGrid::makeFooterCell(TColumnEh* column, int row, int x, int page) {
    // The grid keeps one footer per column, its single Footer, which serves footer row 0.
    const grid::TColumnFooterEh* footer = row == 0 ? &column->Footer : nullptr;
    TRMMemoView* cell = nullptr;
    // Only footer row 0 can carry a footer; sum and count footers become calculated memos over the
    // column's field, any other kind prints its Value text, and later rows stay blank.
    if (footer && (footer->ValueType == grid::fvtSum || footer->ValueType == grid::fvtCount)) {
        auto* calc = new TRMCalcMemoView;
        calc->DBCalcType = footer->ValueType == grid::fvtSum ? rmdcSum : rmdcCount;
        calc->Memo = QStringList{fieldExpression(column->FieldName)};
        setFieldFormat(*calc, column->FieldName, column);
        cell = calc;
    } else {
        cell = new TRMMemoView;
        cell->Flags |= flTextOnly;
        if (footer && !footer->Value.isEmpty())
            cell->Memo = QStringList{footer->Value};
    }
    cell->Left = x;
    // Rows are spaced by the grid's default row height plus 4, e.g. top 40, grid height 200, row
    // 1, default 20 give 264, while the cell height is m_rowHeight.
    cell->Top = m_gridTop + m_grid->height() + row * (m_grid->DefaultRowHeight() + 4);
    cell->Width = column->Width() + 1;
    cell->Height = m_rowHeight;
    cell->Layout = 1;
    applyFont(*cell, columnFont());
    cell->Alignment = columnAlignment(column);
    setCellFrame(*cell);
    m_report->addView(m_report->state().summaryViews, page, cell);
}

// --- cell properties --------------------------------------------------------------------------

void TRMPrintEHGrid::setCellFrame(TRMView& view) const {
    // Lines need both the report option and the grid showing its grid; the cell then gets frame
    // type 15, otherwise 0.
    const bool lines = m_report->option(rmgoGridLines) && m_grid->showGrid();
    view.setFrameTyp(lines ? 15 : 0);
}

void TRMPrintEHGrid::applyFont(TRMMemoView& memo, const TRMFont& font) const {
    // With rmgoUseColor the cell keeps the colour it had and takes only the other font properties.
    const qint32 previous = memo.Font.Color;
    memo.Font = font;
    if (m_report->option(rmgoUseColor))
        memo.Font.Color = previous;
}

TRMFont TRMPrintEHGrid::titleFont() const {
    const QFont f = m_grid->horizontalHeader()->font();
    TRMFont font;
    font.Name = f.family();
    // A font sized in pixels reports a point size of -1 and falls back to 9.
    font.Size = f.pointSize() > 0 ? f.pointSize() : 9;
    font.Style = (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0);
    const QColor c = m_grid->titleFontColor();
    // Red goes in the low byte, e.g. pure red gives 0x0000FF and pure blue 0xFF0000.
    font.Color = qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
    return font;
}

TRMFont TRMPrintEHGrid::columnFont() const {
    const QFont f = m_grid->font();
    TRMFont font;
    font.Name = f.family();
    font.Size = f.pointSize() > 0 ? f.pointSize() : 9;
    font.Style = (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0);
    const QColor c = m_grid->palette().color(QPalette::Text);
    font.Color = qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
    return font;
}

// Numbers right, everything else left, as the grid shows them.
int TRMPrintEHGrid::columnAlignment(const TColumnEh* column) const {
    const Dataset* ds = m_grid->dataSet();
    const int field = ds->fieldIndex(column->FieldName);
    // A Boolean field is left-aligned even if counted as numeric; 1 means right, 0 left.
    return field >= 0 && isNumericType(ds->fields()[field].type) &&
                   ds->fields()[field].type != FieldType::Boolean
               ? 1
               : 0;
}

QString TRMPrintEHGrid::fieldExpression(const QString& fieldName) const {
    const Dataset* ds = m_grid->dataSet();
    // E.g. form "Main", dataset "qry" and field "Amt" give [Main.qry."Amt"].
    return QStringLiteral("[%1.%2.\"%3\"]").arg(ownerFormName(ds), ds->objectName(), fieldName);
}

void TRMPrintEHGrid::setFieldFormat(TRMView& view, const QString& fieldName,
                                    const TColumnEh* column) const {
    const Dataset* ds = m_grid->dataSet();
    const int field = ds->fieldIndex(fieldName);
    if (field < 0)
        return;
    const FieldDef def = ds->fields()[field];
    // The column's display format overrides the field's; with neither, no format is set.
    const QString format =
        !column->DisplayFormat.isEmpty() ? column->DisplayFormat : def.displayFormat;
    if (format.isEmpty())
        return;
    int category = -1, index = 0;
    // Only Boolean, date, integer and float fields are formatted; other types ignore any format
    // text.
    switch (def.type) {
    case FieldType::Boolean:
        category = fcBoolean, index = kBooleanCustomIndex;
        break;
    case FieldType::Date:
    case FieldType::DateTime:
        category = fcDate, index = kDateCustomIndex;
        break;
    case FieldType::Integer:
    case FieldType::Float:
        category = fcNumber, index = kNumberCustomIndex;
        break;
    default:
        return;
    }
    // Each kind gets its category's custom slot, and FormatString carries the format text itself.
    view.FormatWord = DisplayFormat::makeWord(category, index, 0, u'.');
    view.FormatString = format;
}

// --- side file --------------------------------------------------------------------------------

void TRMPrintEHGrid::writeSideFile() {
    const Dataset& ds = *m_grid->dataSet();
    QList<SideFileColumn> columns;
    for (TColumnEh* c : m_columns)
        columns.append({c->caption(), ds.fieldIndex(c->FieldName), c->Index()});
    // A write failure is only logged, so OnGenerate_Object still returns true.
    try {
        GridSideFile::write(gridSideFilePath(), ds, columns);
    } catch (const Error& e) {
        // The print goes on; only the preview's data conversion misses its file.
        qWarning("%s", qPrintable(e.message()));
    }
}

} // namespace kestrane::gridprint
