/*
 * Binds a Dataset to a shared Recordset: rows, filter and order come from the recordset, while
 * this object keeps its fixed field list and a per-field list of column references. attach checks
 * the filter and index sort against the new recordset before adopting it, subscribes a listener,
 * matches columns and then pushes filter and sort; detach undoes this. The listener rebuilds the
 * column references only when the recordset's generation shows new rows. Columns whose kind
 * disagrees with a fixed field are copied once into m_converted.
 */
#include "data/RecordsetDataset.h"

#include "common/Error.h"

namespace kestrane {

namespace {
// Returned while no recordset is attached, so a reference can still be handed out.
const std::vector<uint32_t> noRows;

// Whether a column can serve a fixed field as it is: the typed accessors of the grid and the
// report engine read texts from text columns and numbers from numeric ones.
bool servesAsIs(FieldType fixed, FieldType column) {
    // Text serves only text. Among the other kinds, dates and date-times serve each other and all
    // remaining kinds serve each other, so an Integer column serves a Float field but a Date
    // column does not.
    if (isTextType(fixed) || isTextType(column))
        return isTextType(fixed) && isTextType(column);
    const bool fixedTime = fixed == FieldType::Date || fixed == FieldType::DateTime;
    const bool columnTime = column == FieldType::Date || column == FieldType::DateTime;
    return fixedTime == columnTime;
}
} // namespace

RecordsetDataset::RecordsetDataset(QObject* parent) : Dataset(parent) {}

RecordsetDataset::~RecordsetDataset() {
    // The listener captures this, so it must be removed from a recordset that may outlive this
    // object.
    if (m_recordset)
        m_recordset->unsubscribe(m_listener);
}

void RecordsetDataset::setFieldDefs(const QList<FieldDef>& fields) {
    m_fixed = fields;
    if (m_recordset) {
        matchColumns();
        rowsChanged();
    }
}

const QList<FieldDef>& RecordsetDataset::fields() const {
    static const QList<FieldDef> none;
    if (!m_fixed.isEmpty())
        return m_fixed;
    return m_recordset ? m_recordset->fields() : none;
}

void RecordsetDataset::createDataSet() {
    setRecordset(std::make_shared<Recordset>(m_fixed));
}

void RecordsetDataset::setRecordset(std::shared_ptr<Recordset> recordset) {
    // Passing no recordset is how the dataset is closed.
    if (!recordset) {
        close();
        return;
    }
    try {
        attach(std::move(recordset));
    } catch (...) {
        // attach may fail before or after adopting the recordset; anything still attached is
        // dropped, so a failure leaves the dataset closed. The change is announced and the
        // exception passed on.
        if (m_recordset) {
            detach();
        }
        activeStateChanged();
        throw;
    }
    activeStateChanged();
}

void RecordsetDataset::attach(std::shared_ptr<Recordset> recordset) {
    // The old recordset is let go before the checks, so a failed check leaves the dataset closed
    // rather than on its old recordset.
    if (m_recordset)
        detach();
    // Check what we are about to give the recordset before touching it.
    const QString filter = effectiveFilter();
    if (!filter.isEmpty())
        FilterExpression::parse(filter, recordset->fields(), m_fixed);
    if (!m_indexFields.trimmed().isEmpty())
        RowSorter::parseSortText(indexSortText(), recordset->fields());

    m_recordset = std::move(recordset);
    m_listener = m_recordset->subscribe([this] {
        if (m_recordset->generation() != m_generation)
            matchColumns();
        rowsChanged();
    });
    // Matching first sets m_generation, so when setFilter and setSort notify, the listener skips
    // the rematch and only reports rowsChanged.
    matchColumns();
    if (!filter.isEmpty())
        m_recordset->setFilter(filter, m_fixed);
    if (!m_indexFields.trimmed().isEmpty())
        m_recordset->setSort(indexSortText());
}

void RecordsetDataset::detach() {
    if (m_recordset)
        m_recordset->unsubscribe(m_listener);
    m_listener = 0;
    m_recordset.reset();
    // m_refs pointed into the recordset's table and into m_converted, so both are dropped with it.
    m_refs.clear();
    m_converted = Table();
}

void RecordsetDataset::matchColumns() {
    // Rebuilt from scratch: a fixed field left with a default ColumnRef has no table and reads as
    // missing.
    m_refs.clear();
    m_converted = Table();
    if (!m_recordset)
        return;
    m_generation = m_recordset->generation();
    const Table& t = m_recordset->table();
    // Without fixed fields every recordset column is shown, in its own order.
    if (m_fixed.isEmpty()) {
        for (int c = 0; c < t.columnCount(); ++c)
            m_refs.push_back({&t, c});
        return;
    }
    QList<FieldDef> convertedDefs;
    std::vector<std::pair<int, int>> converted; // (field, source column)
    m_refs.resize(std::size_t(m_fixed.size()));
    for (int i = 0; i < m_fixed.size(); ++i) {
        const int c = t.columnIndex(m_fixed[i].name);
        if (c < 0)
            continue; // no column: null in every row
        if (servesAsIs(m_fixed[i].type, t.columnType(c))) {
            m_refs[std::size_t(i)] = {&t, c};
        } else {
            converted.emplace_back(i, c);
            convertedDefs.append(m_fixed[i]);
        }
    }
    if (converted.empty())
        return;
    // Rare: the host's column is of another kind than the view declares. Convert once.
    m_converted = Table(convertedDefs);
    m_converted.reserve(t.rowCount());
    for (qsizetype r = 0; r < t.rowCount(); ++r) {
        m_converted.appendRow();
        for (std::size_t k = 0; k < converted.size(); ++k)
            m_converted.trySetValue(r, int(k), t.value(r, converted[k].second));
    }
    m_converted.squeeze();
    for (std::size_t k = 0; k < converted.size(); ++k)
        m_refs[std::size_t(converted[k].first)] = {&m_converted, int(k)};
}

QString RecordsetDataset::sort() const {
    return m_recordset ? m_recordset->sort() : QString();
}

void RecordsetDataset::setSort(const QString& text) {
    if (!m_recordset)
        throw Error(QStringLiteral("%1: cannot sort a closed dataset")
                        .arg(objectName().isEmpty() ? QStringLiteral("dataset") : objectName()));
    m_recordset->setSort(text);
}

QString RecordsetDataset::indexSortText() const {
    QStringList parts;
    // " f_a ; f_b" becomes "f_a ASC,f_b ASC"; blank pieces are skipped, so "" yields "".
    for (const QString& f : m_indexFields.split(u';', Qt::SkipEmptyParts)) {
        if (!f.trimmed().isEmpty())
            parts.append(f.trimmed() + QStringLiteral(" ASC"));
    }
    return parts.join(u',');
}

void RecordsetDataset::setIndexFieldNames(const QString& fields) {
    // The old text is restored when the recordset rejects the sort, so indexFieldNames() never
    // reports a text refused while attached.
    const QString old = m_indexFields;
    m_indexFields = fields;
    if (!m_recordset)
        return;
    try {
        m_recordset->setSort(indexSortText());
    } catch (...) {
        m_indexFields = old;
        throw;
    }
}

QStringList RecordsetDataset::missingFields() const {
    QStringList missing;
    if (!m_recordset)
        return missing;
    // The second bound covers m_refs being shorter than m_fixed.
    for (int i = 0; i < m_fixed.size() && std::size_t(i) < m_refs.size(); ++i) {
        if (!m_refs[std::size_t(i)].table)
            missing.append(m_fixed[i].name);
    }
    return missing;
}

const std::vector<uint32_t>& RecordsetDataset::rowsInView() const {
    return m_recordset ? m_recordset->rows() : noRows;
}

Dataset::ColumnRef RecordsetDataset::columnOf(int field) const {
    // Out-of-range fields get an empty ColumnRef, the same form a missing fixed field has.
    if (field < 0 || std::size_t(field) >= m_refs.size())
        return {};
    return m_refs[std::size_t(field)];
}

void RecordsetDataset::applyFilter(const QString& text) {
    // The recordset's own columns carry no display formats; the grid shows this dataset's.
    m_recordset->setFilter(text, m_fixed);
}

void RecordsetDataset::doOpen() {
    // Opening without a given recordset attaches a fresh, empty one built from the fixed fields.
    attach(std::make_shared<Recordset>(m_fixed));
}

void RecordsetDataset::doClose() {
    detach();
}

} // namespace kestrane
