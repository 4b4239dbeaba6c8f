#pragma once
// The side file of the grid report's data conversion: the grid's titles and values as
// delimited text, which the preview's data conversion copies. First line: the trimmed titles
// of the visible columns joined by ","; then one line per record: a blank and the trimmed
// values joined by ", ". A value (or title) holding a comma, a double quote or a line break
// is quoted the way standard CSV quotes, so no value can shift the columns. Masked numbers
// (a display format with "*") read "***.**". Lines end with CR LF; the text is GBK.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace kestrane {
class Dataset;
}

namespace kestrane::gridprint {

struct SideFileColumn {
    QString title;
    int field = -1;         // the column's field in the dataset, -1 for none
    int positionField = -1; // the dataset's field at the column's position (decides the kind)
};

class GridSideFile {
public:
    // The whole file.
    static QByteArray contents(const Dataset& dataset, const QList<SideFileColumn>& columns);
    // Writes it to `path` (replacing it). Throws kestrane::Error when it cannot be written.
    static void write(const QString& path, const Dataset& dataset,
                      const QList<SideFileColumn>& columns);
    // Writes it onto an open device. Throws kestrane::Error when the device refuses.
    static void writeTo(QIODevice& device, const Dataset& dataset,
                        const QList<SideFileColumn>& columns);
    // A value as a CSV field: quoted (with doubled quotes) when it holds a comma, a double
    // quote, CR or LF; unchanged otherwise.
    static QString quoted(const QString& value);
};

} // namespace kestrane::gridprint
