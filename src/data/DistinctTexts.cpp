/*
 * Lists each distinct text of one field over the dataset's visible rows, in order of first
 * appearance, through a seen-set that drops repeats. A field whose column has no table behind it
 * yields only the empty text. A non-text column goes row by row through displayText(). A text
 * column is walked by dictionary code, so each code's text is made once and nulls add the empty
 * text.
 */
#include "data/DistinctTexts.h"

#include "common/Error.h"
#include "data/Dataset.h"
#include "data/Table.h"

#include <QSet>

namespace kestrane {

namespace {

// Collects texts once each, in the order they are offered.
class DistinctList {
public:
    // A text enters the seen-set and the list together or not at all, so the list never repeats.
    void add(const QString& text) {
        if (!m_seen.contains(text)) {
            m_seen.insert(text);
            m_texts.append(text);
        }
    }
    QStringList take() { return std::move(m_texts); }

private:
    QSet<QString> m_seen;
    QStringList m_texts;
};

} // namespace

QStringList distinctFieldTexts(const Dataset& dataset, QStringView field) {
    const int index = dataset.fieldIndex(field);
    if (index < 0)
        throw Error(QStringLiteral("%1: field %2 not found")
                        .arg(dataset.objectName().isEmpty() ? QStringLiteral("dataset")
                                                            : dataset.objectName(),
                             field.toString()));
    const std::vector<uint32_t>& rows = dataset.visibleRows();
    const Dataset::ColumnRef ref = dataset.columnRef(index);
    DistinctList out;
    // Without a table every visible row reads as empty, so the result is one empty text, or
    // nothing when no row is visible.
    if (!ref.table) {
        if (!rows.empty())
            out.add(QString());
        return out.take();
    }
    const Table& table = *ref.table;
    const int column = ref.column;
    if (!isTextType(table.columnType(column))) {
        for (uint32_t r : rows)
            out.add(table.displayText(r, column));
        return out.take();
    }
    const uint32_t* codes = table.codes(column);
    std::vector<bool> seen(table.dictionary(column).size());
    for (uint32_t r : rows) {
        if (table.isNull(r, column)) {
            // A null and an empty dictionary text both add the empty text, which the seen-set
            // keeps once.
            out.add(QString());
            continue;
        }
        const uint32_t code = codes[r];
        if (!seen[code]) {
            seen[code] = true;
            out.add(table.dictionary(column).at(code).toString());
        }
    }
    return out.take();
}

} // namespace kestrane
