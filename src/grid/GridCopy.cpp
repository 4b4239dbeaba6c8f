// The grid's rows on the clipboard, as a spreadsheet takes them.
#include "grid/TAdvDBGridEh.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

namespace kestrane::grid {

namespace {

// A cell's text on one line: a tab or a line break inside it would start a new cell or row.
QString cellText(const QModelIndex& index) {
    QString text = index.data(Qt::DisplayRole).toString();
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

} // namespace

QString TAdvDBGridEh::CopyText() const {
    QAbstractItemModel* data = model();
    if (!data || !currentIndex().isValid())
        return QString();
    QList<int> rows;
    for (int row = 0; row < data->rowCount(); ++row)
        if (isRowSelected(row))
            rows << row;
    QList<int> columns;
    if (rows.isEmpty()) {
        // No selected row: the current cell alone, under its title.
        rows << currentIndex().row();
        columns << currentIndex().column();
    } else {
        for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
            const int logical = horizontalHeader()->logicalIndex(visual);
            if (!isColumnHidden(logical))
                columns << logical;
        }
    }
    QStringList lines;
    QStringList titles;
    for (int column : columns)
        titles << data->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << titles.join(u'\t');
    for (int row : rows) {
        QStringList cells;
        for (int column : columns)
            cells << cellText(data->index(row, column));
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

void TAdvDBGridEh::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy)) {
        const QString text = CopyText();
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

} // namespace kestrane::grid
