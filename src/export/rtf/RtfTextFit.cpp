/*
 * Works out the letter-spacing that keeps a near-full text from wrapping in an RTF cell, measuring
 * the text in the record's font at the report's pixel size.
 */
#include "export/rtf/RtfTextFit.h"

#include "export/xlsfilter/TRMEFDataRec.h"
#include "report/render/TRMFontCache.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace kestrane::exporting {

namespace {

constexpr double kTwipsPerPixel = 15.0;
// The share of the cell a text may fill before it is condensed.
constexpr double kRoom = 0.9;

QFont recordFont(const report::TRMEFDataRec& rec) {
    QFont font;
    font.setFamilies(QStringList{rec.fontName});
    font.setPixelSize(report::TRMFontCache::pixelSize(rec.fontSize));
    font.setBold(rec.fontStyle & report::TRMEFDataRec::Bold);
    font.setItalic(rec.fontStyle & report::TRMEFDataRec::Italic);
    return font;
}

} // namespace

int condensingTwips(const report::TRMEFDataRec& rec, const QString& text) {
    if (text.isEmpty() || rec.width <= 0)
        return 0;
    const QFontMetricsF metrics(recordFont(rec));
    double widest = 0;
    qsizetype characters = 0;
    // Ties keep the first widest line; its length in UTF-16 units is what the spacing is shared
    // over.
    for (const QString& line : text.split(u'\n')) {
        const double width = metrics.horizontalAdvance(line);
        if (width > widest) {
            widest = width;
            characters = line.size();
        }
    }
    // Example: a 100-pixel cell leaves 90 pixels of room; a widest line of 95 pixels over 10
    // characters gives (90 - 95) / 10 = -0.5 pixels, floored to -8 twips.
    const double room = rec.width * kRoom;
    if (widest <= room || widest > rec.width || characters == 0)
        return 0;
    // Never closer than a fifth of the font's height a character.
    const double perCharacter =
        std::max((room - widest) / double(characters), -metrics.height() / 5.0);
    return int(std::floor(perCharacter * kTwipsPerPixel));
}

} // namespace kestrane::exporting
