/*
 * Implements the columnar table. Each column pairs a null bitmap with one typed vector chosen by
 * its FieldType, and text cells hold 32-bit codes into the column's StringDictionary. appendRow()
 * must come first: it grows every column by one null cell holding a zero. The typed set...() calls
 * then overwrite a cell and clear its null bit, and trySetValue()/setValue() convert a QVariant to
 * the column type and route to them. Readers index the same vectors by row, convert between types
 * on request (texts parsed, dates as Julian days or ms) and answer defaults for null cells.
 */
#include "data/Table.h"

#include "common/Error.h"
#include "data/ValueText.h"

#include <cmath>
#include <limits>

namespace kestrane {

// Columns are parallel to the fields by index: column c takes the type of field c, which decides
// which of its vectors holds the values.
Table::Table(const QList<FieldDef>& fields) : m_fields(fields) {
    m_columns.resize(std::size_t(fields.size()));
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        m_columns[c].type = fields[qsizetype(c)].type;
}

int Table::columnIndex(QStringView name) const {
    return fieldIndexOf(m_fields, name);
}

void Table::reserve(qsizetype rows) {
    // A negative count reserves nothing. The bitmap needs one 64-bit word per 64 rows, rounded up:
    // 100 rows reserve 2 words.
    const std::size_t n = std::size_t(std::max<qsizetype>(rows, 0));
    for (Column& col : m_columns) {
        col.nulls.reserve((n + 63) / 64);
        switch (col.type) {
        case FieldType::Integer:
        case FieldType::Date:
        case FieldType::DateTime:
            col.i64.reserve(n);
            break;
        case FieldType::Float:
            col.f64.reserve(n);
            break;
        case FieldType::Boolean:
            col.b8.reserve(n);
            break;
        case FieldType::String:
        case FieldType::Memo:
            col.codes.reserve(n);
            break;
        }
    }
}

qsizetype Table::appendRow() {
    // The limit is checked before any column grows, so a full table is left unchanged by the
    // throw.
    if (m_rows >= std::numeric_limits<int32_t>::max())
        throw Error(QStringLiteral("table full: at most 2147483647 rows"));
    const qsizetype row = m_rows;
    // A row at a multiple of 64 starts a new bitmap word. For example, row 128 pushes word 2 and
    // sets its bit 0, while row 70 only sets bit 6 of word 1.
    const bool newWord = (row & 63) == 0;
    for (Column& col : m_columns) {
        if (newWord)
            col.nulls.push_back(0);
        // Every new cell starts null. The zero pushed below only keeps the typed vector at
        // rowCount() entries, so the setters can write by index.
        col.nulls.back() |= uint64_t(1) << (row & 63);
        switch (col.type) {
        case FieldType::Integer:
        case FieldType::Date:
        case FieldType::DateTime:
            col.i64.push_back(0);
            break;
        case FieldType::Float:
            col.f64.push_back(0);
            break;
        case FieldType::Boolean:
            col.b8.push_back(0);
            break;
        case FieldType::String:
        case FieldType::Memo:
            col.codes.push_back(0);
            break;
        }
    }
    ++m_rows;
    return row;
}

qsizetype Table::appendRow(const QVariantList& values) {
    // Checked before appending, so a too-long list leaves the table untouched; a shorter list
    // leaves the remaining cells null.
    if (values.size() > columnCount())
        throw Error(QStringLiteral("row of %1 values for a table of %2 columns")
                        .arg(values.size())
                        .arg(columnCount()));
    const qsizetype row = appendRow();
    try {
        for (int c = 0; c < values.size(); ++c)
            setValue(row, c, values[c]);
    } catch (...) {
        // Leave the table as it was: drop the half-filled row.
        --m_rows;
        // After the decrement, m_rows is the dropped row's number. When it is a multiple of 64,
        // that row pushed its own bitmap word, which is popped too. A typed vector shrinks only
        // when it holds more than m_rows entries. Texts interned for the dropped cells stay in the
        // dictionaries.
        for (Column& col : m_columns) {
            if ((m_rows & 63) == 0)
                col.nulls.pop_back();
            if (!col.i64.empty() && col.i64.size() > std::size_t(m_rows))
                col.i64.pop_back();
            if (col.f64.size() > std::size_t(m_rows))
                col.f64.pop_back();
            if (col.b8.size() > std::size_t(m_rows))
                col.b8.pop_back();
            if (col.codes.size() > std::size_t(m_rows))
                col.codes.pop_back();
        }
        // Rethrows the original error, such as the one setValue() raises for an unconvertible
        // value.
        throw;
    }
    return row;
}

// The typed setters such as setText() and setInteger() do not call this; their Q_ASSERT checks
// only the column type, so the caller must pass a valid row and column.
void Table::checkCell(qsizetype row, int column) const {
    if (column < 0 || column >= columnCount())
        throw Error(
            QStringLiteral("column %1 out of range (%2 columns)").arg(column).arg(columnCount()));
    if (row < 0 || row >= m_rows)
        throw Error(QStringLiteral("row %1 out of range (%2 rows)").arg(row).arg(m_rows));
}

void Table::setNull(qsizetype row, int column) {
    checkCell(row, column);
    // Row r lives in word r >> 6 at bit r & 63. Setting the bit marks the cell null without
    // touching its typed value, which readers then ignore.
    m_columns[column].nulls[std::size_t(row) >> 6] |= uint64_t(1) << (row & 63);
}

void Table::setText(qsizetype row, int column, QStringView text) {
    Q_ASSERT(isTextType(m_columns[column].type));
    Column& col = m_columns[column];
    // intern() returns the existing code for a repeated text. If it throws, the cell's code and
    // null bit stay as they were.
    col.codes[std::size_t(row)] = col.dict.intern(text);
    clearNull(row, column);
}

void Table::setTextUtf8(qsizetype row, int column, QByteArrayView utf8) {
    Q_ASSERT(isTextType(m_columns[column].type));
    Column& col = m_columns[column];
    col.codes[std::size_t(row)] = col.dict.internUtf8(utf8);
    clearNull(row, column);
}

void Table::setInteger(qsizetype row, int column, int64_t value) {
    Q_ASSERT(m_columns[column].type == FieldType::Integer);
    m_columns[column].i64[std::size_t(row)] = value;
    clearNull(row, column);
}

void Table::setFloat(qsizetype row, int column, double value) {
    Q_ASSERT(m_columns[column].type == FieldType::Float);
    m_columns[column].f64[std::size_t(row)] = value;
    clearNull(row, column);
}

void Table::setBoolean(qsizetype row, int column, bool value) {
    Q_ASSERT(m_columns[column].type == FieldType::Boolean);
    m_columns[column].b8[std::size_t(row)] = value ? 1 : 0;
    clearNull(row, column);
}

void Table::setDate(qsizetype row, int column, QDate value) {
    Q_ASSERT(m_columns[column].type == FieldType::Date);
    // An invalid date becomes null instead of a Julian day. The stored day is also what number()
    // and integer() return for this column.
    if (!value.isValid()) {
        setNull(row, column);
        return;
    }
    m_columns[column].i64[std::size_t(row)] = value.toJulianDay();
    clearNull(row, column);
}

void Table::setDateTime(qsizetype row, int column, const QDateTime& value) {
    Q_ASSERT(m_columns[column].type == FieldType::DateTime);
    // As in setDate(), an invalid date-time becomes null; a valid one is kept as the ms count that
    // ValueText::toMsecs() gives.
    if (!value.isValid()) {
        setNull(row, column);
        return;
    }
    m_columns[column].i64[std::size_t(row)] = ValueText::toMsecs(value);
    clearNull(row, column);
}

namespace {
// These are the QVariant types treated as plain numbers below. Bool is left out so that each
// column case handles it on its own.
bool isNumberVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}
} // namespace

bool Table::trySetValue(qsizetype row, int column, const QVariant& value) {
    checkCell(row, column);
    // An invalid or null QVariant always succeeds as a null cell, whatever the column type.
    if (!value.isValid() || value.isNull()) {
        setNull(row, column);
        return true;
    }
    const int id = value.typeId();
    // Only these text-like types reach the ValueText parsers below; any other type that gets to a
    // parse branch fails.
    const bool isText =
        id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
    switch (m_columns[column].type) {
    case FieldType::String:
    case FieldType::Memo: {
        // QString is stored as is. Double/Float and QDateTime are formatted by ValueText, matching
        // displayText() of a Float or DateTime cell. Any other type uses QVariant's QString
        // conversion; a type without one falls through to null.
        if (id == QMetaType::QString) {
            setText(row, column, value.toString());
            return true;
        }
        if (id == QMetaType::Double || id == QMetaType::Float) {
            char16_t buf[64];
            const int n = ValueText::formatFloat(value.toDouble(), buf);
            setText(row, column, QStringView(buf, n));
            return true;
        }
        if (id == QMetaType::QDateTime) {
            char16_t buf[64];
            const int n = ValueText::formatDateTime(ValueText::toMsecs(value.toDateTime()), buf);
            setText(row, column, QStringView(buf, n));
            return true;
        }
        if (!value.canConvert<QString>())
            break;
        setText(row, column, value.toString());
        return true;
    }
    case FieldType::Integer: {
        int64_t v = 0;
        if (id == QMetaType::Bool) {
            v = value.toBool() ? 1 : 0;
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = value.toDouble();
            // Only whole doubles in [-2^63, 2^63) convert: 3.0 gives 3, while 3.5 and 1e19 are
            // refused. NaN fails the first test because it never compares equal, even to its own
            // floor.
            if (!(d == std::floor(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
                break;
            v = int64_t(d);
        } else if (isNumberVariant(value)) {
            // A ULongLong above INT64_MAX has no int64 form, so it is refused.
            if (id == QMetaType::ULongLong && value.toULongLong() > uint64_t(INT64_MAX))
                break;
            v = value.toLongLong();
        } else if (!(isText && ValueText::parseInteger(value.toString(), v))) {
            break;
        }
        setInteger(row, column, v);
        return true;
    }
    case FieldType::Float: {
        double d = 0;
        if (id == QMetaType::Bool)
            d = value.toBool() ? 1 : 0;
        else if (isNumberVariant(value))
            d = value.toDouble();
        else if (!(isText && ValueText::parseNumber(value.toString(), d)))
            break;
        setFloat(row, column, d);
        return true;
    }
    case FieldType::Boolean: {
        bool b = false;
        // A number maps to true when nonzero, so 0.5 gives true; text goes through parseBoolean.
        if (id == QMetaType::Bool)
            b = value.toBool();
        else if (isNumberVariant(value))
            b = value.toDouble() != 0;
        else if (!(isText && ValueText::parseBoolean(value.toString(), b)))
            break;
        setBoolean(row, column, b);
        return true;
    }
    case FieldType::Date: {
        QDate d;
        if (id == QMetaType::QDate)
            d = value.toDate();
        else if (id == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (!(isText && ValueText::parseDate(value.toString(), d)))
            break;
        // Catches a QDate or QDateTime holding an invalid date. setDate() would store that as
        // null, and the call would then report success.
        if (!d.isValid())
            break;
        setDate(row, column, d);
        return true;
    }
    case FieldType::DateTime: {
        int64_t ms = 0;
        if (id == QMetaType::QDateTime) {
            if (!value.toDateTime().isValid())
                break;
            ms = ValueText::toMsecs(value.toDateTime());
        } else if (id == QMetaType::QDate) {
            if (!value.toDate().isValid())
                break;
            // A date alone becomes midnight of that day, converted to ms by the same toMsecs()
            // used for a QDateTime.
            ms = ValueText::toMsecs(QDateTime(value.toDate(), QTime(0, 0)));
        } else if (!(isText && ValueText::parseDateTime(value.toString(), ms))) {
            break;
        }
        // The ms are already computed, so they are written directly instead of rebuilding a
        // QDateTime for setDateTime().
        m_columns[column].i64[std::size_t(row)] = ms;
        clearNull(row, column);
        return true;
    }
    }
    // Every break above lands here: the cell is made null and the failure is reported.
    setNull(row, column);
    return false;
}

void Table::setValue(qsizetype row, int column, const QVariant& value) {
    // trySetValue() has already left the cell null when this throws. The message gives the field
    // name, the QVariant type name and at most 40 characters of the value.
    if (!trySetValue(row, column, value))
        throw Error(QStringLiteral("field %1: cannot store %2 value \"%3\" in a %4 field")
                        .arg(m_fields[column].name, QString::fromLatin1(value.typeName()),
                             value.toString().left(40), fieldTypeName(columnType(column))));
}

// Fields and column types stay, so appendRow() can refill the same layout; each dictionary is
// emptied along with the cells.
void Table::clear() {
    for (Column& col : m_columns) {
        col.nulls.clear();
        col.i64.clear();
        col.f64.clear();
        col.b8.clear();
        col.codes.clear();
        col.dict.clear();
    }
    m_rows = 0;
}

// Only spare capacity and the dictionaries' lookup tables go. Every cell stays readable, and later
// appends still work at the cost of regrowing.
void Table::squeeze() {
    for (Column& col : m_columns) {
        col.nulls.shrink_to_fit();
        col.i64.shrink_to_fit();
        col.f64.shrink_to_fit();
        col.b8.shrink_to_fit();
        col.codes.shrink_to_fit();
        col.dict.squeeze();
    }
}

QStringView Table::text(qsizetype row, int column) const {
    const Column& col = m_columns[column];
    // Non-text columns and null cells both give an empty view, so a caller that must tell null
    // from an empty text checks isNull() first.
    if (!isTextType(col.type) || isNull(row, column))
        return {};
    return col.dict.at(col.codes[std::size_t(row)]);
}

double Table::number(qsizetype row, int column) const {
    if (isNull(row, column))
        return 0;
    const Column& col = m_columns[column];
    switch (col.type) {
    case FieldType::Integer:
    case FieldType::Date:
    case FieldType::DateTime:
        return double(col.i64[std::size_t(row)]);
    case FieldType::Float:
        return col.f64[std::size_t(row)];
    case FieldType::Boolean:
        return col.b8[std::size_t(row)];
    case FieldType::String:
    case FieldType::Memo: {
        double d = 0;
        // A text cell is parsed on every call; text that is not a number reads as 0, the same as
        // null.
        return ValueText::parseNumber(col.dict.at(col.codes[std::size_t(row)]), d) ? d : 0;
    }
    }
    return 0;
}

int64_t Table::integer(qsizetype row, int column) const {
    if (isNull(row, column))
        return 0;
    const Column& col = m_columns[column];
    switch (col.type) {
    case FieldType::Integer:
    case FieldType::Date:
    case FieldType::DateTime:
        return col.i64[std::size_t(row)];
    case FieldType::Boolean:
        return col.b8[std::size_t(row)];
    default: {
        // Float and text cells go through number() and truncate toward zero: 2.7 gives 2 and -2.7
        // gives -2. Values beyond about ±9.2e18 give 0 instead of an out-of-range cast.
        const double d = number(row, column);
        return d >= -9.2e18 && d <= 9.2e18 ? int64_t(d) : 0;
    }
    }
}

bool Table::boolean(qsizetype row, int column) const {
    if (isNull(row, column))
        return false;
    const Column& col = m_columns[column];
    if (col.type == FieldType::Boolean)
        return col.b8[std::size_t(row)] != 0;
    if (isTextType(col.type)) {
        bool b = false;
        // Text reads as true only when parseBoolean() accepts it and yields true; unparseable text
        // is false.
        return ValueText::parseBoolean(col.dict.at(col.codes[std::size_t(row)]), b) && b;
    }
    // Integer, Float, Date and DateTime cells are true when nonzero.
    return number(row, column) != 0;
}

QDate Table::date(qsizetype row, int column) const {
    if (isNull(row, column))
        return {};
    const Column& col = m_columns[column];
    if (col.type == FieldType::Date)
        return QDate::fromJulianDay(col.i64[std::size_t(row)]);
    if (col.type == FieldType::DateTime)
        return ValueText::fromMsecs(col.i64[std::size_t(row)]).date();
    if (isTextType(col.type)) {
        QDate d;
        // d starts invalid, so the result is whatever parseDate() leaves in it. Integer, Float and
        // Boolean columns give an invalid date below.
        ValueText::parseDate(col.dict.at(col.codes[std::size_t(row)]), d);
        return d;
    }
    return {};
}

QDateTime Table::dateTime(qsizetype row, int column) const {
    if (isNull(row, column))
        return {};
    const Column& col = m_columns[column];
    if (col.type == FieldType::DateTime)
        return ValueText::fromMsecs(col.i64[std::size_t(row)]);
    if (col.type == FieldType::Date)
        return QDateTime(QDate::fromJulianDay(col.i64[std::size_t(row)]), QTime(0, 0));
    if (isTextType(col.type)) {
        int64_t ms = 0;
        if (ValueText::parseDateTime(col.dict.at(col.codes[std::size_t(row)]), ms))
            return ValueText::fromMsecs(ms);
    }
    return {};
}

QVariant Table::value(qsizetype row, int column) const {
    // Unlike the fast readers, value() and displayText() check the cell and throw for one out of
    // range.
    checkCell(row, column);
    if (isNull(row, column))
        return {};
    const Column& col = m_columns[column];
    switch (col.type) {
    case FieldType::String:
    case FieldType::Memo:
        return col.dict.at(col.codes[std::size_t(row)]).toString();
    case FieldType::Integer:
        // Integer cells come back as qlonglong, so the full int64 range survives the QVariant.
        return QVariant::fromValue<qlonglong>(col.i64[std::size_t(row)]);
    case FieldType::Float:
        return col.f64[std::size_t(row)];
    case FieldType::Boolean:
        return col.b8[std::size_t(row)] != 0;
    case FieldType::Date:
        return QDate::fromJulianDay(col.i64[std::size_t(row)]);
    case FieldType::DateTime:
        return ValueText::fromMsecs(col.i64[std::size_t(row)]);
    }
    return {};
}

QString Table::displayText(qsizetype row, int column) const {
    checkCell(row, column);
    if (isNull(row, column))
        return {};
    const Column& col = m_columns[column];
    char16_t buf[64];
    // n is the number of units the chosen ValueText formatter wrote into buf.
    int n = 0;
    switch (col.type) {
    case FieldType::String:
    case FieldType::Memo:
        return col.dict.at(col.codes[std::size_t(row)]).toString();
    case FieldType::Integer:
        n = ValueText::formatInteger(col.i64[std::size_t(row)], buf);
        break;
    case FieldType::Float:
        n = ValueText::formatFloat(col.f64[std::size_t(row)], buf);
        break;
    case FieldType::Boolean:
        return col.b8[std::size_t(row)] ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        n = ValueText::formatDate(col.i64[std::size_t(row)], buf);
        break;
    case FieldType::DateTime:
        n = ValueText::formatDateTime(col.i64[std::size_t(row)], buf);
        break;
    }
    return QStringView(buf, n).toString();
}

std::size_t Table::memoryBytes() const {
    std::size_t bytes = 0;
    for (const Column& col : m_columns) {
        // Capacity times element size: 8 bytes per bitmap word, int64 or double, 1 per boolean and
        // 4 per text code, plus what each dictionary reports.
        bytes += col.nulls.capacity() * 8 + col.i64.capacity() * 8 + col.f64.capacity() * 8 +
                 col.b8.capacity() + col.codes.capacity() * 4 + col.dict.memoryBytes();
    }
    return bytes;
}

} // namespace kestrane
