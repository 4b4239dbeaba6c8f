/*
 * Converts a remembered page set-up between TRMPagePaper, which holds lengths in micrometres, and
 * the comma-separated text kept under a mode's INI key, which holds them in millimetres. Parsing
 * checks every field and gives nullopt for any bad value.
 */
#include "query/PrintPaper.h"

#include "common/IniProfile.h"

#include <QStringList>
#include <cmath>

namespace kestrane::query {

using report::TRMPagePaper;

namespace {

// A sheet of at most ten metres keeps every length within the engine's integers.
constexpr double kLargestMm = 10000;

// Twelve significant digits print 297000 as "297" and 12500 as "12.5", which parsePrintPaper
// rounds back to the same micrometres.
QString millimetres(qint32 micrometres) {
    return QString::number(micrometres / 1000.0, 'g', 12);
}

} // namespace

QString printPaperKey(PrintMode mode) {
    return mode == PrintMode::Plain ? QStringLiteral("PlainPaper")
                                    : QStringLiteral("TemplatePaper");
}

QString printPaperText(const TRMPagePaper& p) {
    return QStringList{QString::number(p.code),        millimetres(p.width), millimetres(p.height),
                       QString::number(p.orientation), millimetres(p.left),  millimetres(p.top),
                       millimetres(p.right),           millimetres(p.bottom)}
        .join(u',');
}

std::optional<TRMPagePaper> parsePrintPaper(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 8)
        return std::nullopt;
    double mm[8];
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        mm[i] = parts[i].trimmed().toDouble(&ok);
        // The negated range test also rejects NaN, for which both comparisons are false.
        if (!ok || !(mm[i] >= 0 && mm[i] <= kLargestMm))
            return std::nullopt;
    }
    const auto micrometres = [](double v) { return qint32(std::lround(v * 1000)); };
    TRMPagePaper p;
    bool ok = false;
    // Code and orientation passed the numeric check above but must also be whole numbers: a code
    // of "8.5" fails here.
    p.code = parts[0].trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    p.orientation = parts[3].trimmed().toInt(&ok);
    if (!ok || (p.orientation != report::poPortrait && p.orientation != report::poLandscape))
        return std::nullopt;
    // For "8,297,420,0,30,10,10,10" the width is 297000 and the height 420000, with margins of
    // 40000 across and 20000 down, so the check below keeps it.
    p.width = micrometres(mm[1]);
    p.height = micrometres(mm[2]);
    p.left = micrometres(mm[4]);
    p.top = micrometres(mm[5]);
    p.right = micrometres(mm[6]);
    p.bottom = micrometres(mm[7]);
    // Margins must leave room to print.
    if (p.left + p.right >= p.width || p.top + p.bottom >= p.height)
        return std::nullopt;
    return p;
}

std::optional<TRMPagePaper> ReadPrintPaper(const QString& section, PrintMode mode) {
    // A missing key gives the empty default, which splits into one part, so the result is nullopt.
    return parsePrintPaper(ReadIniValue(kUserIniFile, section, printPaperKey(mode), QString()));
}

void WritePrintPaper(const QString& section, PrintMode mode, const TRMPagePaper& paper) {
    WriteIniValue(kUserIniFile, section, printPaperKey(mode), printPaperText(paper));
}

} // namespace kestrane::query
