#pragma once
// A line of text as a view drew it, for those who read a page's text rather than its pixels:
// the delimited-text export and the preview's find.
#include <QPointF>
#include <QRectF>
#include <QString>

namespace kestrane::report {

class TRMView;

struct TRMTextLine {
    QRectF rect;    // design pixels of the page, unscaled; the bounds of a rotated line
    QPointF origin; // start of the baseline, design pixels of the page
    QString text;
    const TRMView* view = nullptr;
};

// Receives every line the page renderer draws, in drawing order.
class TRMTextLineReceiver {
public:
    virtual ~TRMTextLineReceiver() = default;
    virtual void textLine(const TRMTextLine& line) = 0;
};

} // namespace kestrane::report
