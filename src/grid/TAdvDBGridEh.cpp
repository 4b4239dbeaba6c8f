/*
 * Implements the query result grid as a QTableView over a DatasetGridModel. It adds a
 * SortMarkerHeader for the titles, a GridFooter widget placed in a bottom viewport margin, and,
 * when columns are frozen, a second QTableView laid over the leading columns. The owned TColumnEh
 * list decides the model's columns, while widths and hidden state live in the header and are
 * carried across model resets by syncModelColumns. Dataset signals reload the model and recompute
 * the sum footers. A change of the link's active state also clears the sort markers and rewrites
 * the record count. Title clicks set markers, which are then either applied to the dataset or
 * reported through OnSortMarkingChanged.
 */
#include "grid/TAdvDBGridEh.h"

#include "data/Dataset.h"
#include "data/MemTable.h"
#include "data/RecordsetDataset.h"
#include "grid/DatasetGridModel.h"
#include "grid/GridFooter.h"
#include "grid/NumberText.h"
#include "grid/SortMarkerHeader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace kestrane::grid {

namespace {
// Shared height for data rows; the title row uses it plus 2 and the footer plus 1, in the grid and
// in the frozen view alike.
constexpr int kRowHeight = 18;
// Index name rebuilt on a MemTable each time ApplySorting runs.
const QString kCustomIndex = QStringLiteral("customindex");
} // namespace

TAdvDBGridEh::TAdvDBGridEh(QWidget* parent)
    : QTableView(parent), m_model(new DatasetGridModel(this)), m_header(new SortMarkerHeader(this)),
      m_footer(new GridFooter(this)), m_footerColor(palette().color(QPalette::Button)) {
    setHorizontalHeader(m_header);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    // The frozen view is placed to the right of this fixed-width vertical header.
    verticalHeader()->setFixedWidth(12);
    m_header->setMinimumSectionSize(1);
    m_header->setFixedHeight(kRowHeight + 2);

    connect(m_header, &SortMarkerHeader::titleClicked, this, &TAdvDBGridEh::titleClick);
    // A resized frozen section is mirrored into the frozen view, whose total width is then
    // recomputed; the footer is repainted after any section resize.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_frozenView && logical < m_frozenCols)
            m_frozenView->setColumnWidth(logical, size);
        updateFrozenView();
        m_footer->update();
    });
    // Only drags reported by the header count, and only while m_applyingLayout is false.
    connect(m_header, &SortMarkerHeader::columnsResizedByUser, this, [this] {
        if (!m_applyingLayout)
            Q_EMIT ColWidthsChanged();
    });
}

TAdvDBGridEh::~TAdvDBGridEh() {
    // Connections to the dataset are dropped explicitly, since the dataset is only watched through
    // a QPointer.
    for (const auto& c : m_datasetConnections)
        disconnect(c);
}

// ---- data ------------------------------------------------------------------------------

void TAdvDBGridEh::setDataSet(Dataset* dataset) {
    // The old dataset's connections go first, so its signals no longer reach this grid after
    // rebinding.
    for (const auto& c : m_datasetConnections)
        disconnect(c);
    m_datasetConnections.clear();
    m_dataset = dataset;
    m_model->setDataset(dataset);
    if (dataset) {
        m_datasetConnections.push_back(
            connect(dataset, &Dataset::changed, this, &TAdvDBGridEh::dataChanged));
        m_datasetConnections.push_back(
            connect(dataset, &Dataset::activeChanged, this, [this] { LinkActiveChanged(); }));
    }
    // Runs for nullptr too, so unbinding reloads an empty model and clears markers and sums.
    LinkActiveChanged();
}

// A content change keeps the sort markers, unlike a change of the link's active state.
void TAdvDBGridEh::dataChanged() {
    m_model->reload();
    recalcFooters();
}

void TAdvDBGridEh::LinkActiveChanged() {
    m_model->reload();
    ClearSortMarkers();
    recalcFooters();
    if (ShowSumCount)
        ShowRecordCount();
}

// ---- columns ---------------------------------------------------------------------------

TColumnEh* TAdvDBGridEh::column(int index) const {
    // Negative or too-large indexes give nullptr rather than failing.
    return index >= 0 && index < columnCount() ? m_columns[std::size_t(index)].get() : nullptr;
}

TColumnEh* TAdvDBGridEh::columnByField(const QString& fieldName) const {
    // Matching ignores case; with duplicate field names the first column wins.
    for (const auto& c : m_columns)
        if (c->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

TColumnEh* TAdvDBGridEh::addColumn(const QString& fieldName, const QString& caption, int width) {
    m_columns.push_back(std::make_unique<TColumnEh>(this, fieldName));
    TColumnEh* c = m_columns.back().get();
    c->Title.Caption = caption;
    // Seeded so the column has a width to show with even if it is hidden before it is ever laid
    // out.
    c->m_hiddenWidth = width;
    // The model must know the new column before its header section can take a width.
    syncModelColumns();
    setColumnWidth(columnCount() - 1, width);
    return c;
}

void TAdvDBGridEh::clearColumns() {
    m_columns.clear();
    syncModelColumns();
}

void TAdvDBGridEh::syncModelColumns() {
    // Widths and visibility live in the header; keep them across the model reset.
    std::vector<int> widths;
    std::vector<bool> hidden;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        // Columns still present report through columnWidth, which gives the remembered width for
        // hidden ones; a hidden section itself would report 0.
        widths.push_back(i < columnCount() ? columnWidth(i) : m_header->sectionSize(i));
        hidden.push_back(m_header->isSectionHidden(i));
    }
    std::vector<TColumnEh*> raw;
    for (const auto& c : m_columns)
        raw.push_back(c.get());
    m_model->setColumns(raw);
    // Restores by position, up to the smaller of the old model count and the new column count.
    // Example: with 3 columns and a fourth added, sections 0 to 2 get their old widths back and
    // addColumn then sizes section 3.
    for (std::size_t i = 0; i < widths.size() && i < m_columns.size(); ++i) {
        setColumnWidth(int(i), widths[i]);
        setColumnHidden(int(i), hidden[i]);
    }
    recalcFooters();
    updateFrozenView();
}

TColumnEh* TAdvDBGridEh::firstVisibleColumn() const {
    for (const auto& c : m_columns)
        if (c->Visible())
            return c.get();
    return nullptr;
}

int TAdvDBGridEh::indexOfColumn(const TColumnEh* column) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].get() == column)
            return int(i);
    return -1;
}

bool TAdvDBGridEh::isColumnVisible(int index) const {
    return !isColumnHidden(index);
}

// A hidden section has no size in the view; the column keeps the width it shows again with.
void TAdvDBGridEh::setColumnVisible(int index, bool visible) {
    TColumnEh* c = column(index);
    // Nothing happens for an unknown column or when the visibility would not change.
    if (!c || visible == !isColumnHidden(index))
        return;
    if (!visible)
        c->m_hiddenWidth = m_header->sectionSize(index);
    setColumnHidden(index, !visible);
    if (visible)
        setColumnWidth(index, c->m_hiddenWidth);
    updateFrozenView();
    m_footer->update();
}

int TAdvDBGridEh::columnWidth(int index) const {
    const TColumnEh* c = column(index);
    if (!c)
        return 0;
    // A hidden column still reports the width it will show with, so callers never see 0 for it.
    return isColumnHidden(index) ? c->m_hiddenWidth : m_header->sectionSize(index);
}

void TAdvDBGridEh::setColumnWidthOf(int index, int width) {
    TColumnEh* c = column(index);
    if (!c)
        return;
    // A hidden column only has its remembered width changed and stays hidden.
    if (isColumnHidden(index))
        c->m_hiddenWidth = width;
    else
        setColumnWidth(index, width);
}

void TAdvDBGridEh::setFrozenCols(int count) {
    // Negative counts become 0; a count above the number of columns is allowed and freezes every
    // column.
    m_frozenCols = qMax(0, count);
    updateFrozenView();
}

void TAdvDBGridEh::setFooterColor(const QColor& color) {
    m_footerColor = color;
    m_footer->update();
}

void TAdvDBGridEh::setCellParams(
    std::function<void(int row, int column, QColor& bg, QColor& text)> params) {
    // The function is asked while painting, so a repaint makes the new colours visible.
    m_model->setCellParams(std::move(params));
    viewport()->update();
}

// ---- frozen columns ----------------------------------------------------------------------

// Frozen columns are a second view over the same model, laid over the left of the grid,
// showing only the leading columns and scrolling vertically with the grid.
void TAdvDBGridEh::updateFrozenView() {
    // With no frozen columns the overlay is hidden but kept for later use.
    if (m_frozenCols <= 0) {
        if (m_frozenView)
            m_frozenView->hide();
        return;
    }
    if (!m_frozenView) {
        m_frozenView = new QTableView(this);
        m_frozenView->setObjectName(QStringLiteral("FrozenColumns"));
        m_frozenView->setModel(m_model);
        // Sharing the selection model makes a row selected in either view selected in both.
        m_frozenView->setSelectionModel(selectionModel());
        m_frozenView->setFocusPolicy(Qt::NoFocus);
        m_frozenView->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_frozenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_frozenView->verticalHeader()->hide();
        m_frozenView->horizontalHeader()->setSectionsClickable(false);
        m_frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozenView->verticalHeader()->setDefaultSectionSize(kRowHeight);
        m_frozenView->horizontalHeader()->setFixedHeight(kRowHeight + 2);
        m_frozenView->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
        // Vertical sync is one-way: the grid's scroll bar drives the overlay, whose own scroll
        // bars are off.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenView->verticalScrollBar(),
                &QScrollBar::setValue);
    }
    int width = 0;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        // Hidden grid columns stay hidden in the overlay. Example: with 2 frozen columns and
        // column 1 hidden, only column 0 is shown and the overlay is as wide as that column.
        const bool frozen = i < m_frozenCols && !isColumnHidden(i);
        m_frozenView->setColumnHidden(i, !frozen);
        if (frozen) {
            m_frozenView->setColumnWidth(i, m_header->sectionSize(i));
            width += m_header->sectionSize(i);
        }
    }
    // The overlay covers the title row and the viewport height, just inside the frame and right of
    // the vertical header.
    m_frozenView->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width,
                              viewport()->height() + m_header->height());
    // When every frozen column is hidden, the width is 0 and the overlay is hidden.
    m_frozenView->setVisible(width > 0);
    // Aligns at once, since the connection only carries later scroll changes.
    m_frozenView->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

// ---- footer ------------------------------------------------------------------------------

void TAdvDBGridEh::layoutFooter() {
    const QRect vp = viewport()->geometry();
    // The footer fills the bottom margin that updateGeometries reserves below the viewport.
    m_footer->setGeometry(frameWidth(), vp.bottom() + 1, width() - 2 * frameWidth(),
                          kRowHeight + 1);
    m_footer->setVisible(m_footerRowCount > 0);
}

void TAdvDBGridEh::setFooterRowCount(int rows) {
    // Clamped to 0 or 1, so 3 becomes 1; the geometry update then resizes the reserved margin.
    m_footerRowCount = qBound(0, rows, 1);
    updateGeometries();
}

int TAdvDBGridEh::DefaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

int TAdvDBGridEh::TitleRowHeight() const {
    return m_header->height();
}

void TAdvDBGridEh::setTitleFontColor(const QColor& color) {
    m_titleFontColor = color;
    // Replaces any stylesheet the header had.
    m_header->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: %1; }").arg(color.name()));
}

bool TAdvDBGridEh::isRowSelected(int row) const {
    // Without a selection model no row counts as selected.
    return selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
}

bool TAdvDBGridEh::hasSelectedRows() const {
    return selectionModel() && selectionModel()->hasSelection();
}

void TAdvDBGridEh::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    layoutFooter();
    // The overlay's height follows the viewport, so it is laid out again after the base resize.
    updateFrozenView();
}

void TAdvDBGridEh::updateGeometries() {
    // The base call runs first because it lays out the headers; the guard stops the recursion that
    // setViewportMargins starts by calling back in here.
    QTableView::updateGeometries();
    if (m_inGeometryUpdate)
        return;
    m_inGeometryUpdate = true;
    const QMargins margins = viewportMargins();
    const int footerHeight = m_footerRowCount > 0 ? kRowHeight + 1 : 0;
    // The margins are set only when they differ, so a settled layout does not trigger another
    // pass.
    if (margins.bottom() != footerHeight)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footerHeight);
    layoutFooter();
    m_inGeometryUpdate = false;
}

void TAdvDBGridEh::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Scrolling moves the columns under the footer, so it is repainted.
    m_footer->update();
}

void TAdvDBGridEh::recalcFooters() {
    const bool open = m_dataset && m_dataset->isActive();
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        TColumnEh* c = m_columns[i].get();
        // Only sum footers are recomputed; static texts such as the record count are left alone.
        if (c->Footer.ValueType != fvtSum)
            continue;
        const int field = m_model->fieldOf(int(i));
        // A closed dataset, or a column whose field the model could not find (-1), shows an empty
        // sum.
        if (!open || field < 0) {
            c->Footer.Value.clear();
            continue;
        }
        // The column's own DisplayFormat wins; otherwise the field's format is used.
        const QString format = c->DisplayFormat.isEmpty() ? m_dataset->fields()[field].displayFormat
                                                          : c->DisplayFormat;
        c->Footer.Value = formatGridNumber(m_dataset->sum(field), format);
    }
    m_footer->update();
}

QStringList TAdvDBGridEh::footerValues() const {
    QStringList values;
    for (const auto& c : m_columns)
        values << c->Footer.Value;
    return values;
}

void TAdvDBGridEh::ShowRecordCount() {
    if (!m_dataset || !m_dataset->isActive())
        return;
    const int count = m_dataset->recordCount();
    // Old count texts are cleared from every column, so the count does not stay behind when the
    // first visible column changes.
    for (const auto& c : m_columns)
        if (c->Footer.ValueType == fvtStaticText &&
            c->Footer.Value.contains(QStringLiteral("合计")))
            c->Footer.Value.clear();
    if (TColumnEh* first = firstVisibleColumn()) {
        // A column holding a sum footer is not overwritten. Example: 42 records give "合计:42条".
        if (first->Footer.ValueType == fvtStaticText || first->Footer.ValueType == fvtNon) {
            first->Footer.ValueType = fvtStaticText;
            first->Footer.Value =
                QStringLiteral("合计:") + QString::number(count) + QStringLiteral("条");
        }
    }
    m_footer->update();
}

// ---- sorting -----------------------------------------------------------------------------

QList<TColumnEh*> TAdvDBGridEh::sortMarkedColumns() const {
    QList<TColumnEh*> marked;
    for (const auto& c : m_columns)
        if (c->Title.SortMarker != smNoneEh)
            marked.append(c.get());
    // A stable sort keeps columns with equal SortIndex in column order.
    std::stable_sort(marked.begin(), marked.end(), [](const TColumnEh* a, const TColumnEh* b) {
        return a->Title.SortIndex < b->Title.SortIndex;
    });
    return marked;
}

void TAdvDBGridEh::ClearSortMarkers() {
    for (const auto& c : m_columns) {
        c->Title.SortMarker = smNoneEh;
        c->Title.SortIndex = 0;
    }
    m_header->viewport()->update();
}

// Marked columns keep their order; the newest goes last.
void TAdvDBGridEh::renumberSortIndexes(TColumnEh* newest) {
    // Example: A=1 and B=2 with C newly marked gives A=1, B=2, C=3. When A is unmarked the numbers
    // close up and B becomes 1. A nullptr newest means the clicked column was already marked, so
    // it keeps its place or drops out.
    QList<TColumnEh*> marked;
    for (TColumnEh* c : sortMarkedColumns())
        if (c != newest)
            marked.append(c);
    if (newest && newest->Title.SortMarker != smNoneEh)
        marked.append(newest);
    for (const auto& c : m_columns)
        c->Title.SortIndex = 0;
    for (qsizetype i = 0; i < marked.size(); ++i)
        marked[i]->Title.SortIndex = int(i + 1);
}

void TAdvDBGridEh::titleClick(int columnIndex, Qt::KeyboardModifiers modifiers) {
    TColumnEh* clicked = column(columnIndex);
    // Ignored for unknown columns, when auto marking is off, or when the title is not a button.
    if (!clicked || !(OptionsEh & dghAutoSortMarking) || !clicked->Title.TitleButton)
        return;
    const bool multi = (modifiers & Qt::ControlModifier) && (OptionsEh & dghMultiSortMarking);
    TSortMarkerEh& marker = clicked->Title.SortMarker;
    // A plain click clears every other marker. The clicked column becomes descending unless it
    // already was, in which case it turns ascending, and the change is reported at once.
    if (!multi) {
        for (const auto& c : m_columns)
            if (c.get() != clicked) {
                c->Title.SortMarker = smNoneEh;
                c->Title.SortIndex = 0;
            }
        marker = marker == smDownEh ? smUpEh : smDownEh;
        clicked->Title.SortIndex = 1;
        m_header->viewport()->update();
        sortMarkingChanged();
        return;
    }
    const bool wasMarked = marker != smNoneEh;
    // A Ctrl click cycles none, then descending, then ascending, then back to none.
    marker = marker == smNoneEh ? smDownEh : marker == smDownEh ? smUpEh : smNoneEh;
    renumberSortIndexes(wasMarked ? nullptr : clicked);
    m_header->viewport()->update();
    // Ctrl clicks are reported together, once, when Ctrl is released.
    if (!m_ctrlChangePending) {
        m_ctrlChangePending = true;
        qApp->installEventFilter(this);
    }
}

bool TAdvDBGridEh::eventFilter(QObject* watched, QEvent* e) {
    // Sees every key release in the application. On the first Ctrl release it removes itself and
    // reports the change once; the event is passed on, not consumed.
    if (m_ctrlChangePending && e->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Control) {
        m_ctrlChangePending = false;
        qApp->removeEventFilter(this);
        sortMarkingChanged();
    }
    return QTableView::eventFilter(watched, e);
}

void TAdvDBGridEh::sortMarkingChanged() {
    // With AutoSorted the grid sorts the dataset itself; otherwise the owner is told through the
    // signal.
    if (AutoSorted)
        ApplySorting();
    else
        Q_EMIT OnSortMarkingChanged();
}

void TAdvDBGridEh::ApplySorting() {
    // An inactive or empty dataset is left unsorted while its markers stay shown.
    if (!m_dataset || !m_dataset->isActive() || m_dataset->isEmpty())
        return;
    const QList<TColumnEh*> marked = sortMarkedColumns();
    if (marked.isEmpty())
        return;
    QString keys, descending, sortText;
    // Example: NAME ascending then AGE descending give keys "NAME;AGE", descending "AGE" and sort
    // text "NAME ASC,AGE DESC". A column whose marker is not ascending counts as descending.
    for (const TColumnEh* c : marked) {
        keys += c->FieldName + u';';
        if (c->Title.SortMarker != smUpEh)
            descending += c->FieldName + u';';
        sortText += c->FieldName + (c->Title.SortMarker == smUpEh ? QStringLiteral(" ASC,")
                                                                  : QStringLiteral(" DESC,"));
    }
    keys.chop(1);
    if (!descending.isEmpty())
        descending.chop(1);
    sortText.chop(1);

    // Markers survive the re-sort: only a new data link clears them.
    if (auto* table = qobject_cast<MemTable*>(m_dataset.data())) {
        // Deletes until the call reports failure, so no index of that name is left.
        while (table->deleteIndex(kCustomIndex)) {
        }
        table->addIndex(kCustomIndex, keys, descending, true);
        table->setIndexName(kCustomIndex);
    } else if (auto* recordset = qobject_cast<RecordsetDataset*>(m_dataset.data())) {
        recordset->setSort(QString());
        recordset->setSort(sortText);
    }
}

// ---- condition text --------------------------------------------------------------------

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Even rows are conditions written as "    Caption:OpValue"; odd rows add their Logic text and a
// line break. Example: rows A,=,1 then AND then B,>,2 give "    A:=1AND\r\n    B:>2".
QString conditionLines(const conditions::ConditionList& rows) {
    QString text;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const conditions::ConditionRow& row = rows[i];
        if (i % 2 == 0)
            text += QStringLiteral("    ") + row.Caption + u':' + row.Op + row.Value;
        else
            text += row.Logic + kCrLf;
    }
    return text;
}
} // namespace

QString TAdvDBGridEh::ConditionText(const QString& extra) const {
    QString text;
    if (!QueryConditions.isEmpty()) {
        text += QStringLiteral("查询条件:") + kCrLf;
        // The extra condition becomes its own first line, joined to the stored query rows with
        // "并且".
        if (!extra.isEmpty())
            text += QStringLiteral("    ") + extra + QStringLiteral("并且") + kCrLf;
        text += conditionLines(QueryConditions) + kCrLf;
    } else if (!extra.isEmpty()) {
        text += QStringLiteral("查询条件:") + kCrLf + QStringLiteral("    ") + extra + kCrLf;
    }
    // The filter section follows the query section and ends without a final line break.
    if (!FilterConditions.isEmpty())
        text += QStringLiteral("过滤条件:") + kCrLf + conditionLines(FilterConditions);
    return text;
}

} // namespace kestrane::grid
