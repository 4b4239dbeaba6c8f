#pragma once
// A page as a grid of characters: a column per 6.5 pixels of x, and per printed line of the
// text capture (one per 14 pixels of y) a text row with a frame row above it, where the
// horizontal frame lines at that height are drawn. Frames are box-drawing characters joined
// where they meet (┌ ┬ ┼ ...). A text starts at the column of its x, one column further when
// a vertical frame stands there; a text wins over the frame it crosses and never over an
// earlier text of its row, so every text prints whole. Wide (CJK) characters take two
// columns, as fixed-width fonts show them.
#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace kestrane::report {

class TRMTextPageGrid {
public:
    static constexpr double PixelsPerColumn = 6.5;

    // `pixelsPerLine`: the capture's line height at its scale; `scaleX` stretches columns.
    TRMTextPageGrid(double scaleX, double pixelsPerLine);

    // The frame lines of a rectangle (design pixels).
    void addFrame(const QRect& rect, bool left, bool top, bool right, bool bottom);
    enum class Align { Left, Right, Centre };
    // A text of the capture's line `line` drawn from `x` pixels, in an object from `left` to
    // `right` pixels.
    void addText(int line, int x, const QString& text, Align align = Align::Left, int left = 0,
                 int right = 0);
    // The rows, without trailing blanks. With `killEmptyLines`, rows with neither text nor a
    // horizontal frame are left out (vertical frames run on through them).
    QStringList lines(bool killEmptyLines) const;

    // Columns a character takes in a fixed-width font: 2 for wide East Asian characters.
    static int columnsOf(char32_t c);
    static int columnsOf(const QString& text);

private:
    enum Direction : quint8 { Up = 1, Down = 2, Left = 4, Right = 8 };
    struct Row {
        std::vector<char32_t> text; // 0: no text; kWideTail: the second half of a wide char
        std::vector<quint8> frames;
        int textEnd = 0; // the column after the rightmost text
        bool hasText = false;
        bool hasHorizontal = false;
    };

    int column(double x) const;
    int frameRow(double y) const;
    void mark(int row, int column, quint8 directions);
    void horizontal(int row, int from, int to);
    void vertical(int column, int from, int to);
    static QChar boxCharacter(quint8 directions);

    double m_scaleX;
    double m_pixelsPerLine;
    std::map<int, Row> m_rows;
};

} // namespace kestrane::report
