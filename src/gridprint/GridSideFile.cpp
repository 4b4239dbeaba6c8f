/*
 * Writes a dataset as comma-separated text encoded by gbk::encode, with CRLF line ends: first a
 * title line from the columns' trimmed titles, then a line for each record. Each SideFileColumn
 * names a field to read and a positionField whose type decides whether a value is written and
 * whether it is masked. writeTo streams to any QIODevice in slices, contents collects the same
 * output in a QBuffer, and write goes through QSaveFile and commitWholeFile, rethrowing any Error
 * with the path added.
 */
#include "gridprint/GridSideFile.h"

#include "common/Error.h"
#include "common/Gbk.h"
#include "common/WholeFile.h"
#include "data/Dataset.h"

#include <QBuffer>
#include <QSaveFile>

#include <algorithm>

namespace kestrane::gridprint {

namespace {

// Written in place of a number whose display format contains '*'.
const QString kMasked = QStringLiteral("***.**");

// The kinds whose value the side file carries; other kinds give an empty value.
bool carriesValue(FieldType type) {
    switch (type) {
    case FieldType::String:
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Memo:
        return true;
    default:
        return false;
    }
}

bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::Memo;
}

void appendQuoted(QString& out, QStringView value) {
    // Quotes only values holding a comma, quote, CR or LF, and doubles inner quotes; for example
    // a"b becomes "a""b".
    const bool needsQuotes = std::any_of(value.begin(), value.end(), [](QChar c) {
        return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
    });
    if (!needsQuotes) {
        out += value;
        return;
    }
    out += u'"';
    for (QChar c : value) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

// Appends the column's value of the row, quoted; texts are read in place.
void appendValue(QString& line, const Dataset& dataset, const QList<FieldDef>& fields, int row,
                 const SideFileColumn& column) {
    // A bad positionField or a negative field writes nothing, while the caller's separator is
    // still written.
    if (column.positionField < 0 || column.positionField >= fields.size() || column.field < 0)
        return;
    const FieldDef& kind = fields[column.positionField];
    if (!carriesValue(kind.type))
        return;
    // Masking is decided by the positionField's type and format, not those of the field that is
    // read.
    if ((kind.type == FieldType::Integer || kind.type == FieldType::Float) &&
        kind.displayFormat.contains(u'*')) {
        line += kMasked;
        return;
    }
    // Text fields are read raw; other fields, and a field index past the field list, use the
    // display text.
    if (column.field < fields.size() && isText(fields[column.field].type))
        appendQuoted(line, dataset.text(row, column.field).trimmed());
    else
        appendQuoted(line, QStringView(dataset.displayText(row, column.field)).trimmed());
}

} // namespace

QString GridSideFile::quoted(const QString& value) {
    QString out;
    appendQuoted(out, value);
    return out;
}

void GridSideFile::writeTo(QIODevice& device, const Dataset& dataset,
                           const QList<SideFileColumn>& columns) {
    // Written in slices, so a large result never sits in memory twice.
    constexpr qsizetype kSlice = 1 << 20;
    QByteArray out;
    QStringList titles;
    for (const SideFileColumn& c : columns)
        titles << quoted(c.title.trimmed());
    // The title line is encoded and ended before any record.
    out += gbk::encode(titles.join(u',')) + "\r\n";

    const QList<FieldDef>& fields = dataset.fields();
    const int rows = dataset.recordCount();
    QString line;
    for (int row = 0; row < rows; ++row) {
        line.clear();
        for (const SideFileColumn& c : columns) {
            // Each value is preceded by a comma and a space; mid(1) drops only the first comma.
            line += QStringLiteral(", ");
            appendValue(line, dataset, fields, row, c);
        }
        out += gbk::encode(QStringView(line).mid(1));
        out += "\r\n";
        // Once the buffer reaches 1 MiB it is flushed. A short write throws with the device's
        // message, and whatever was already written stays on the device.
        if (out.size() >= kSlice) {
            if (device.write(out) != out.size())
                throw Error(device.errorString());
            out.clear();
        }
    }
    // Flushes the rest, including the output of a dataset with no records, which is just the title
    // line.
    if (device.write(out) != out.size())
        throw Error(device.errorString());
}

QByteArray GridSideFile::contents(const Dataset& dataset, const QList<SideFileColumn>& columns) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeTo(buffer, dataset, columns);
    return buffer.data();
}

void GridSideFile::write(const QString& path, const Dataset& dataset,
                         const QList<SideFileColumn>& columns) {
    // QSaveFile writes aside, so the target is replaced only when the commit succeeds; on a throw
    // before that, the partial output is discarded.
    QSaveFile file(path);
    try {
        if (!file.open(QIODevice::WriteOnly))
            throw Error(file.errorString());
        writeTo(file, dataset, columns);
        QString cause;
        if (!commitWholeFile(file, &cause))
            throw Error(cause);
    } catch (const Error& e) {
        // Only Error is caught here, and it is rethrown with the path in front of the cause.
        throw Error(QStringLiteral("无法写入文件 %1: %2").arg(path, e.message()));
    }
}

} // namespace kestrane::gridprint
