#pragma once
// Lays out a rich document at a width in design pixels (96 per inch) and gives its height,
// draws it onto any painter at any scale, and lists the lines it drew. The height that a
// view is stretched to and the drawing come from the same layout, so a view sized by
// height() shows all of its text and nothing more.
#include "report/richtext/TRMRichDocument.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <memory>

class QPainter;
class QTextDocument;

namespace kestrane::report {

struct TRMRichLine {
    QRectF rect;    // design pixels, relative to the layout's top-left corner
    QPointF origin; // start of the baseline
    QString text;
};

class TRMRichLayout {
public:
    explicit TRMRichLayout(const TRMRichDocument& document);
    ~TRMRichLayout();
    TRMRichLayout(const TRMRichLayout&) = delete;
    TRMRichLayout& operator=(const TRMRichLayout&) = delete;

    // Lays the text out again for a new width.
    void setWidth(double width);
    double width() const { return m_width; }
    // Height of the laid-out text.
    double height() const;
    // Draws the text with its top-left corner at `topLeft` (design pixels), scaled by `scale`
    // onto the painter's device, showing only what lies in `clip` (design pixels).
    void draw(QPainter& painter, const QPointF& topLeft, QSizeF scale, const QRectF& clip) const;
    QList<TRMRichLine> lines() const;

    // The pixel size of a font of `halfPoints` at 96 pixels per inch.
    static int pixelSize(int halfPoints);

private:
    std::unique_ptr<QTextDocument> m_document;
    bool m_empty = true; // no paragraph at all: no height
    double m_width = 0;
};

} // namespace kestrane::report
