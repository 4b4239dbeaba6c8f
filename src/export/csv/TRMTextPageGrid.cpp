/*
 * Lays a page's texts and frame lines onto a character grid kept in a sparse map of rows. Text
 * line n occupies row 2n+1 and horizontal frame sides run along even rows, so a frame edge falls
 * between text lines. Frame sides set direction bits per cell, which boxCharacter turns into
 * box-drawing characters. Texts are stored as code points, with wide characters taking two cells.
 * lines renders every row from the first present one to the last, and a text cell wins over a
 * frame cell.
 */
#include "export/csv/TRMTextPageGrid.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

namespace kestrane::report {

namespace {

// Marks the second cell of a wide character, so that lines skips it instead of writing a blank.
constexpr char32_t kWideTail = 0xFFFFFFFF;

template <typename T> void growTo(std::vector<T>& cells, int size) {
    if (int(cells.size()) < size)
        cells.resize(size_t(size), T{});
}

} // namespace

TRMTextPageGrid::TRMTextPageGrid(double scaleX, double pixelsPerLine)
    : m_scaleX(scaleX), m_pixelsPerLine(pixelsPerLine) {}

int TRMTextPageGrid::column(double x) const {
    // Positions left of the page clamp to column 0.
    return std::max(0, int(std::lround(x * m_scaleX / PixelsPerColumn)));
}

// Frame row of a height: the row above the text row of the line it falls on.
int TRMTextPageGrid::frameRow(double y) const {
    return 2 * int(std::nearbyint(y / m_pixelsPerLine));
}

int TRMTextPageGrid::columnsOf(char32_t c) {
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                      (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

int TRMTextPageGrid::columnsOf(const QString& text) {
    int columns = 0;
    // Two wide characters and two ASCII digits, for example, take 6 columns.
    for (const char32_t c : QStringView(text).toUcs4())
        columns += columnsOf(c);
    return columns;
}

void TRMTextPageGrid::mark(int row, int col, quint8 directions) {
    Row& r = m_rows[row];
    growTo(r.frames, col + 1);
    r.frames[size_t(col)] |= directions;
    // Only horizontal strokes set hasHorizontal, so a row crossed only by vertical strokes still
    // counts as empty in lines.
    if (directions & (Left | Right))
        r.hasHorizontal = true;
}

void TRMTextPageGrid::horizontal(int row, int from, int to) {
    if (to <= from)
        return;
    // The end cells get only the inward direction. Where a top side meets a left side, the corner
    // cell holds Right and Down and renders as '┌'.
    mark(row, from, Right);
    for (int c = from + 1; c < to; ++c)
        mark(row, c, Left | Right);
    mark(row, to, Left);
}

void TRMTextPageGrid::vertical(int col, int from, int to) {
    if (to <= from)
        return;
    mark(from, col, Down);
    for (int r = from + 1; r < to; ++r)
        mark(r, col, Up | Down);
    mark(to, col, Up);
}

void TRMTextPageGrid::addFrame(const QRect& rect, bool left, bool top, bool right, bool bottom) {
    const int x0 = column(rect.left()), x1 = column(rect.left() + rect.width());
    const int y0 = frameRow(rect.top()), y1 = frameRow(rect.top() + rect.height());
    if (top)
        horizontal(y0, x0, x1);
    if (bottom)
        horizontal(y1, x0, x1);
    if (left)
        vertical(x0, y0, y1);
    if (right)
        vertical(x1, y0, y1);
}

void TRMTextPageGrid::addText(int line, int x, const QString& text, Align align, int left,
                              int right) {
    Row& row = m_rows[2 * line + 1];
    int start = column(x);
    // Right alignment ends the text at the right edge's column: with left column 2, right column
    // 10 and a 4-column text, it starts at 6. Centring gives (2 + 10 - 4 + 1) / 2 = 4. Neither
    // moves the text left of the left edge.
    if (align == Align::Right)
        start = std::max(column(left), column(right) - columnsOf(text));
    else if (align == Align::Centre)
        start = std::max(column(left), (column(left) + column(right) - columnsOf(text) + 1) / 2);
    // A text starting on a vertical stroke moves one column right, so the bar stays visible.
    if (start < int(row.frames.size()) && (row.frames[size_t(start)] & (Up | Down)))
        ++start;
    // textEnd is one past the last written cell, so a text that would overlap starts one column
    // later and leaves a blank. After a text ending at 8, a text wanting column 6 starts at 9.
    if (row.hasText && start <= row.textEnd)
        start = row.textEnd + 1;
    int at = start;
    for (const char32_t c : QStringView(text).toUcs4()) {
        const int width = columnsOf(c);
        growTo(row.text, at + width);
        row.text[size_t(at)] = c;
        if (width == 2)
            row.text[size_t(at) + 1] = kWideTail;
        at += width;
    }
    row.textEnd = std::max(row.textEnd, at);
    row.hasText = true;
}

QChar TRMTextPageGrid::boxCharacter(quint8 d) {
    const bool up = d & Up, down = d & Down, left = d & Left, right = d & Right;
    const bool vertical = up || down, horizontal = left || right;
    if (vertical && !horizontal)
        return u'│';
    if (horizontal && !vertical)
        return u'─';
    if (up && down && left && right)
        return u'┼';
    if (up && down)
        return right ? u'├' : u'┤';
    if (left && right)
        return down ? u'┬' : u'┴';
    if (down)
        return right ? u'┌' : u'┐';
    return right ? u'└' : u'┘';
}

QStringList TRMTextPageGrid::lines(bool killEmptyLines) const {
    QStringList out;
    if (m_rows.empty())
        return out;
    for (int r = m_rows.begin()->first; r <= m_rows.rbegin()->first; ++r) {
        const auto found = m_rows.find(r);
        if (found == m_rows.end()) {
            if (!killEmptyLines)
                out.append(QString());
            continue;
        }
        const Row& row = found->second;
        // When empty lines are dropped, a row with neither text nor a horizontal stroke is
        // skipped, even if vertical strokes cross it.
        if (killEmptyLines && !row.hasText && !row.hasHorizontal)
            continue;
        QString line;
        const size_t width = std::max(row.text.size(), row.frames.size());
        for (size_t c = 0; c < width; ++c) {
            const char32_t t = c < row.text.size() ? row.text[c] : 0;
            if (t == kWideTail)
                continue;
            if (t != 0) {
                line += QString::fromUcs4(&t, 1);
                continue;
            }
            const quint8 f = c < row.frames.size() ? row.frames[c] : 0;
            line += f ? boxCharacter(f) : QChar(u' ');
        }
        // Padding blanks at the end of a row are removed.
        while (line.endsWith(u' '))
            line.chop(1);
        out.append(line);
    }
    return out;
}

} // namespace kestrane::report
