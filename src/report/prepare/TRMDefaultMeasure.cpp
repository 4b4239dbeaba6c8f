/*
 * Estimates a memo's height without a renderer. The font size in points becomes pixels. Each text
 * line counts as one line, or with word wrap, as many lines as its estimated width fills the room
 * left inside the two horizontal gaps.
 */
#include "report/prepare/TRMDefaultMeasure.h"

#include "report/model/TRMMemoView.h"

#include <algorithm>
#include <cmath>

namespace kestrane::report {

namespace {

// Lines a text line takes when wrapped at `room` pixels with characters of `em` pixels.
int wrappedLines(const QString& line, int em, int room) {
    // With no room or no text the line still counts once, so empty lines keep their height and a
    // zero room is never divided by.
    if (room <= 0 || line.isEmpty())
        return 1;
    double width = 0;
    for (QChar c : line)
        width += c.unicode() < 0x80 ? em / 2.0 : em;
    // Example: em 16 and 30 characters below U+0080 give width 240; with room 100 that is
    // ceil(2.4) = 3 lines.
    return std::max(1, int(std::ceil(width / room)));
}

} // namespace

int TRMDefaultMeasure::fontPixels(int points) {
    // Example: 10 points give ceil(13.33) = 14 pixels; zero or negative points are taken as 1.
    return int(std::ceil(std::max(points, 1) * 96.0 / 72.0));
}

int TRMDefaultMeasure::height(const TRMView& view, int width) {
    const auto* memo = qobject_cast<const TRMMemoView*>(&view);
    if (!memo)
        return view.Height;
    const int em = fontPixels(memo->Font.Size);
    const int room = width - 2 * memo->GapX;
    int lines = 0;
    for (const QString& line : memo->Memo1)
        lines += memo->WordWrap() ? wrappedLines(line, em, room) : 1;
    return lines * (em + memo->LineSpacing) + 2 * memo->GapY;
}

} // namespace kestrane::report
