#pragma once
// The text of a memo laid out in its view: lines broken for WordWrap and WordBreak, spaced
// by LineSpacing, aligned left, right, centred or justified, placed top, middle or bottom,
// turned by the rotation, inset by GapX and GapY. The height a stretched memo needs and the
// drawing both come from this one layout, so a memo sized by neededHeight() shows every line
// and ends where its text ends.
#include "report/model/TRMMemoView.h"
#include "report/render/TRMTextLayoutCache.h"

#include <QFont>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <vector>

class QPainter;

namespace kestrane::report {

class TRMTextLineReceiver;

class TRMMemoLayout {
public:
    // Lays out `text` (one entry per memo line) for `memo` placed in `viewRect` (design
    // pixels of the page) with `font`, taking paragraphs laid out before from `cache`.
    TRMMemoLayout(const TRMMemoView& memo, const QStringList& text, const QFont& font,
                  const QRectF& viewRect, TRMTextLayoutCache& cache);
    ~TRMMemoLayout();

    // Height of the laid-out lines.
    double textHeight() const { return m_textHeight; }
    // The view height that shows all of the text: the text's extent along the page's
    // vertical plus the gaps above and below.
    int neededHeight() const;
    // Draws the text (font colour) scaled onto the painter and reports each non-empty line.
    void draw(QPainter& painter, QSizeF scale, TRMTextLineReceiver* receiver) const;

private:
    bool rotatedSideways() const;
    QTransform frameToPage() const;
    bool overflows() const;
    void drawUnderlines(QPainter& painter) const;
    void report(TRMTextLineReceiver& receiver) const;

    const TRMMemoView& m_memo;
    QRectF m_view;
    QRectF m_inner; // the view inset by the gaps
    QSizeF m_frame; // the text frame: the inner rectangle turned by the rotation
    double m_textHeight = 0;
    double m_widest = 0; // widest natural line
    struct Paragraph {
        std::shared_ptr<const TRMShapedParagraph> shaped;
        double top; // of its first line in the text frame
    };
    std::vector<Paragraph> m_paragraphs;
};

} // namespace kestrane::report
