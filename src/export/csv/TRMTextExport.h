#pragma once
// The base of the filters that write a page as lines of text: it gathers the text lines the
// page's memos draw into page lines, one line per 14 pixels at scale 1, each line's texts in
// order of their x position. The writing of a page is the derived filter's.
//
// Nothing the page printed is lost: texts keep their whole length, and a tall page has as
// many lines as its texts reach.
#include "report/export/TRMExportFilter.h"

#include <QRect>

#include <map>
#include <vector>

namespace kestrane::report {

class TRMView;

// One captured text of a page line.
struct TRMTextRecord {
    int x = 0; // pixels; the right edge of the drawing rectangle for right-aligned top memos
    QString text;
    QRect rect; // the drawing rectangle, its left moved one pixel right
    // For memo views: the font, and the packed alignment word (horizontal alignment in bits
    // 0-1, rotation in bit 2, vertical alignment in bits 3-4).
    QString fontName;
    int fontSize = 0;
    int fontStyle = 0;
    qint32 fontColor = 0;
    int fontCharset = 0;
    qint32 alignment = 0;
};

class TRMTextExport : public TRMExportFilter {
    Q_OBJECT
public:
    static constexpr double PixelsPerLine = 14.0;

    explicit TRMTextExport(QObject* parent = nullptr);

    // --- properties -----------------------------------------------------------------------
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    bool KillEmptyLines = true;
    bool ConvertToOEM = false;

    void OnBeginPage(int index, const TRMEMFPage& record) override;
    void OnText(const TRMTextLine& line) override;

    // The page's lines by line number; a number without texts has no entry.
    const std::map<int, std::vector<TRMTextRecord>>& pageLines() const { return m_lines; }
    // The line a text at `y` pixels falls on (halves go to the even number).
    int lineNumber(double y) const;

private:
    static TRMTextRecord makeRecord(const TRMTextLine& line);

    std::map<int, std::vector<TRMTextRecord>> m_lines;
};

} // namespace kestrane::report
