#pragma once
// The height a stretched view needs when no renderer measures it: an estimate from the line
// count and the font size. The page renderer measures with the code that draws and replaces
// this in the report component; tests and tools without the renderer use it.
namespace kestrane::report {

class TRMView;

class TRMDefaultMeasure {
public:
    // For a memo: (number of lines of its expanded text, long lines wrapped at `width` when
    // WordWrap is on, counting a character below U+0080 half as wide as the font's size and
    // any other as wide) × (font size in pixels + LineSpacing) + 2 × GapY. Any other view
    // keeps its own height.
    static int height(const TRMView& view, int width);
    // The pixel height of a font of `points` at 96 pixels per inch, rounded up.
    static int fontPixels(int points);
};

} // namespace kestrane::report
