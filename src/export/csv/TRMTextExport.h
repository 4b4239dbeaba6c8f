#pragma once
// The plain-text export, and the base of the filters that write a page as lines of text: it
// gathers the text lines the page's memos draw into page lines, one line per 14 pixels at
// scale 1, each line's texts in order of their x position, and the frame lines of the page's
// objects.
//
// Nothing the page printed is lost: texts keep their whole length, and a tall page has as
// many lines as its texts reach.
//
// As the plain-text filter it writes each page as a character grid (TRMTextPageGrid): texts at
// the column of their x, frames in box-drawing characters, a form feed between pages. The file
// is UTF-8, which holds both the Chinese texts and the box-drawing characters (the product's
// GBK code page has no complete set of them), without a byte-order mark; lines end with CR LF.
#include "report/export/TRMExportFilter.h"

#include <QRect>

#include <map>
#include <vector>

namespace kestrane::report {

class TRMView;

// One captured text of a page line.
struct TRMTextRecord {
    int x = 0;       // pixels; the right edge of the drawing rectangle for right-aligned top memos
    int originX = 0; // pixels: where the line's drawing starts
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

// The frame lines of an object of the page, in design pixels.
struct TRMTextFrame {
    QRect rect;
    bool left = false, top = false, right = false, bottom = false;
};

class TRMTextExport : public TRMExportFilter {
    Q_OBJECT
public:
    static constexpr double PixelsPerLine = 14.0;

    // The plain-text filter, registered as such.
    explicit TRMTextExport(QObject* parent = nullptr);

    static QString textDescription() { return QStringLiteral("ASCII Text 文件 (*.txt)"); }
    static QString textMask() { return QStringLiteral("*.txt"); }

    // --- properties -----------------------------------------------------------------------
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    bool KillEmptyLines = true;
    bool ConvertToOEM = false;

    void OnBeginPage(int index, const TRMEMFPage& record) override;
    void OnExportObject(const TRMView& view, QPoint position) override;
    void OnText(const TRMTextLine& line) override;
    void OnEndPage() override;

    // The page's lines by line number; a number without texts has no entry.
    const std::map<int, std::vector<TRMTextRecord>>& pageLines() const { return m_lines; }
    // The frames of the page's objects, in the page's order.
    const std::vector<TRMTextFrame>& pageFrames() const { return m_frames; }
    // The line a text at `y` pixels falls on (halves go to the even number).
    int lineNumber(double y) const;
    // The plain-text rows of the captured page, each without its line end.
    QStringList characterRows() const;

protected:
    // For derived filters, which register themselves.
    struct Unregistered {};
    TRMTextExport(QObject* parent, Unregistered);

    bool runOptionsDialog() override;

private:
    static TRMTextRecord makeRecord(const TRMTextLine& line);

    std::map<int, std::vector<TRMTextRecord>> m_lines;
    std::vector<TRMTextFrame> m_frames;
};

} // namespace kestrane::report
