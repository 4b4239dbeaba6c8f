/*
 * Keeps one in-memory Table, a RowView over it that applies the current filter and index order,
 * and a list of named index definitions. Every way of filling the table (createDataSet,
 * loadPacket, setData and doOpen) goes through replaceContent. That method works out the new
 * filter and the surviving indexes first and only then swaps in the content, so a throw there
 * leaves the old state. locate walks the view's rows in order and moves the current row. addIndex,
 * deleteIndex and setIndexName edit the index list and, while the table is open, reorder the view.
 */
#include "data/MemTable.h"

#include "common/Error.h"
#include "data/DataPacket.h"
#include "data/ValueText.h"

namespace kestrane {

MemTable::MemTable(QObject* parent) : Dataset(parent) {
    // The view starts bound to no table; replaceContent rebinds it to m_table.
    m_view.reset(nullptr);
}

MemTable::~MemTable() = default;

void MemTable::setFieldDefs(const QList<FieldDef>& fields) {
    // close() runs before the definitions change, so an open table's rows are not kept beside
    // fields they may not fit.
    close();
    m_fieldDefs = fields;
}

const QList<FieldDef>& MemTable::fields() const {
    // While open, the loaded table's own fields answer, and after a packet load these may differ
    // from what was declared.
    return m_active ? m_table.fields() : m_fieldDefs;
}

const std::vector<uint32_t>& MemTable::rowsInView() const {
    return m_view.rows();
}

Dataset::ColumnRef MemTable::columnOf(int field) const {
    return {&m_table, field};
}

void MemTable::createDataSet() {
    // Read before replaceContent sets m_active, to choose between announcing an open and
    // announcing only a row change.
    const bool wasActive = m_active;
    replaceContent(Table(m_fieldDefs));
    if (!wasActive)
        activeStateChanged();
    else
        rowsChanged();
}

void MemTable::loadPacket(const QVariant& packet) {
    setData(decodePacket(packet));
}

void MemTable::loadPacket(QByteArrayView packet) {
    setData(decodePacket(packet));
}

void MemTable::setData(Table table) {
    const bool wasActive = m_active;
    replaceContent(std::move(table));
    if (!wasActive)
        activeStateChanged();
    else
        rowsChanged();
}

void MemTable::replaceContent(Table&& table) {
    // Work out everything that can fail before touching the current content.
    const QList<FieldDef> fields = table.fields();
    // Parsed against the new fields, so a filter naming a field the new content lacks throws here,
    // before any member is changed.
    FilterExpression filter = FilterExpression::parse(effectiveFilter(), fields);
    QList<IndexDef> indexes;
    QString indexName;
    std::vector<SortKey> order;
    // An index survives only if all its fields resolve in the new fields: "f_a;f_b" survives a
    // packet with f_a and f_b but is dropped from one lacking f_b. The current index carries over
    // only when its definition survives; otherwise order stays empty, which is packet order.
    for (const IndexDef& def : m_indexes) {
        try {
            std::vector<SortKey> keys = RowSorter::keysFromIndexFields(
                def.fields, def.descendingFields, def.caseInsensitive, fields);
            indexes.append(def);
            if (def.name.compare(m_indexName, Qt::CaseInsensitive) == 0) {
                indexName = def.name;
                order = std::move(keys);
            }
        } catch (const Error&) {
            // The index names fields the new content does not have: it goes.
        }
    }
    table.squeeze();
    m_table = std::move(table);
    m_fieldDefs = fields;
    m_indexes = indexes;
    m_indexName = indexName;
    m_active = true;
    // The view is rebound to m_table, not the moved-from local, before order and filter are set on
    // it.
    m_view.reset(&m_table);
    m_view.setOrder(std::move(order));
    m_view.setFilter(std::move(filter));
}

QByteArray MemTable::packet() const {
    return encodePacket(m_table);
}

void MemTable::appendRecord(const QVariantList& values) {
    // The message names the object, or says "table" when it has no name.
    if (!m_active)
        throw Error(QStringLiteral("%1: cannot append to a closed table")
                        .arg(objectName().isEmpty() ? QStringLiteral("table") : objectName()));
    m_table.appendRow(values);
    // The view is told after the table grows, since it reads the new row from m_table.
    m_view.rowsAppended();
    rowsChanged();
}

void MemTable::doOpen() {
    // Opening a table that holds nothing yet gives an empty table of the declared fields.
    replaceContent(Table(m_fieldDefs));
}

void MemTable::doClose() {
    // m_fieldDefs still holds the last content's fields (replaceContent copies them), so doOpen
    // rebuilds an empty table with those fields; index definitions and the current index name are
    // kept too.
    m_active = false;
    m_table = Table();
    m_view.reset(nullptr);
}

void MemTable::applyFilter(const QString& text) {
    // Parsing first means a bad filter text throws with the view's filter unchanged.
    FilterExpression filter = FilterExpression::parse(text, m_table.fields());
    m_view.setFilter(std::move(filter));
    rowsChanged();
}

bool MemTable::locate(QStringView field, const QVariant& key, LocateOptions options) {
    // Checked before the open test, so an unknown name throws even on a closed table instead of
    // answering false.
    const int column = fieldIndex(field);
    if (column < 0)
        throw Error(QStringLiteral("%1: field %2 not found")
                        .arg(objectName().isEmpty() ? QStringLiteral("table") : objectName(),
                             field.toString()));
    if (!m_active)
        return false;
    // An invalid QVariant and a null one both count as a null key.
    const bool keyNull = !key.isValid() || key.isNull();
    const QString keyText = keyNull ? QString() : key.toString();
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocatePartialKey);
    const std::vector<uint32_t>& rows = m_view.rows();
    const bool text = isTextType(m_table.columnType(column));

    auto matches = [&](QStringView value) {
        return partial ? value.startsWith(keyText, cs) : value.compare(keyText, cs) == 0;
    };
    // A whole-value key for a number or date field is read as a value of that field, so that
    // 5, "5" and "5.0" all find 5, and "2005-01-31" finds that date.
    Table probe({{QStringLiteral("key"), QString(), m_table.columnType(column)}});
    bool probeValid = false;
    if (!text && !partial && !keyNull) {
        probe.appendRow();
        probeValid = probe.trySetValue(0, 0, key);
        // A whole key the field's type cannot hold can equal no value, so the search ends and the
        // current row stays.
        if (!probeValid)
            return false;
    }
    // Floats and booleans have their own arrays; every other non-text type, dates included, is
    // compared by its stored integer.
    auto sameValue = [&](uint32_t r) {
        switch (m_table.columnType(column)) {
        case FieldType::Float:
            return m_table.floats(column)[r] == probe.floats(0)[0];
        case FieldType::Boolean:
            return m_table.booleans(column)[r] == probe.booleans(0)[0];
        default:
            return m_table.integers(column)[r] == probe.integers(0)[0];
        }
    };
    // Text cells hold dictionary codes, so matches() runs once per distinct text and each row then
    // costs one lookup: 10,000 rows over 12 names need 12 string comparisons.
    std::vector<uint8_t> verdict;
    if (text && !keyNull) {
        // Decide once per distinct text.
        const StringDictionary& dict = m_table.dictionary(column);
        verdict.resize(dict.size());
        for (uint32_t code = 0; code < dict.size(); ++code)
            verdict[code] = matches(dict.at(code));
    }
    // Rows are walked in view order, so the first hit respects both the filter and the current
    // index; setRecNo takes the position in the view, not the table row.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const uint32_t r = rows[i];
        const bool null = m_table.isNull(r, column);
        bool hit = false;
        // Nulls are settled first; text uses the verdict, a converted whole key compares values,
        // and what remains (a prefix key on a number or date) is matched against the display text.
        if (keyNull || null)
            hit = keyNull && null;
        else if (text)
            hit = verdict[m_table.codes(column)[r]] != 0;
        else if (probeValid)
            hit = sameValue(r);
        else
            hit = matches(m_table.displayText(r, column));
        if (hit) {
            setRecNo(int(i));
            return true;
        }
    }
    return false;
}

std::vector<SortKey> MemTable::keysOf(const IndexDef& def) const {
    // fields() gives the declared list while closed, so indexes added to a closed table are
    // checked against the declared fields.
    return RowSorter::keysFromIndexFields(def.fields, def.descendingFields, def.caseInsensitive,
                                          fields());
}

void MemTable::addIndex(const QString& name, const QString& fieldNames,
                        const QString& descendingFields, bool caseInsensitive) {
    // Names compare ignoring case throughout, so "ByCode" and "bycode" are the same index.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("an index needs a name"));
    for (const IndexDef& def : m_indexes) {
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("index %1 already exists").arg(name));
    }
    IndexDef def{name, fieldNames, descendingFields, caseInsensitive};
    // keysOf throws for an unknown field; a fields text that yields no keys is refused as well.
    if (keysOf(def).empty())
        throw Error(QStringLiteral("index %1 names no fields").arg(name));
    // The new index does not become current; setIndexName does that.
    m_indexes.append(def);
}

bool MemTable::deleteIndex(const QString& name) {
    bool removed = false;
    // Walks backwards so that removeAt does not shift entries that have not been visited yet.
    for (qsizetype i = m_indexes.size() - 1; i >= 0; --i) {
        if (m_indexes[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            m_indexes.removeAt(i);
            removed = true;
        }
    }
    if (removed && m_indexName.compare(name, Qt::CaseInsensitive) == 0) {
        m_indexName.clear();
        // A closed table only forgets the name; replaceContent reads the cleared name on the next
        // open.
        if (m_active) {
            m_view.setOrder({});
            rowsChanged();
        }
    }
    return removed;
}

void MemTable::setIndexName(const QString& name) {
    std::vector<SortKey> keys;
    QString found;
    if (!name.isEmpty()) {
        const IndexDef* def = nullptr;
        // With no break, the last matching definition wins.
        for (const IndexDef& d : m_indexes) {
            if (d.name.compare(name, Qt::CaseInsensitive) == 0)
                def = &d;
        }
        if (!def)
            throw Error(QStringLiteral("index %1 not found").arg(name));
        // Keys are built before anything changes, so an index whose fields do not resolve throws
        // and leaves the current index as it was.
        keys = keysOf(*def);
        found = def->name;
    }
    // On a closed table only the name is stored; replaceContent applies it on the next open if the
    // index survives.
    m_indexName = found;
    if (m_active) {
        m_view.setOrder(std::move(keys));
        rowsChanged();
    }
}

} // namespace kestrane
