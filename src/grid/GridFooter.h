#pragma once
// The footer row under the grid's data: one cell per visible column, aligned with the titles
// and scrolled with them, showing the column's footer value (a static text, the record count
// or the sum of the visible rows). A value wider than its cell shows "###": a sum cut at the
// edge would read as another number.
#include <QWidget>

class QFontMetrics;

namespace kestrane::grid {

class TAdvDBGridEh;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(TAdvDBGridEh* grid);

    // The column width that shows `text` whole in a footer cell.
    static int neededWidth(const QFontMetrics& metrics, const QString& text);
    // What a footer cell `width` pixels wide shows of `text`: the text, or "###" when it
    // does not fit.
    static QString shownText(const QFontMetrics& metrics, const QString& text, int width);
    // What the cell of the grid's column `logical` shows now.
    QString shownText(int logical) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TAdvDBGridEh* m_grid;
};

} // namespace kestrane::grid
