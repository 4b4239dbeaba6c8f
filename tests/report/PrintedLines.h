#pragma once
// The text lines a prepared page shows, each with the rectangle of the view that drew it:
// whether a text shows whole in its cell or runs past its edges.
#include "report/export/TRMNullPaintDevice.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMView.h"
#include "report/render/TRMPageRenderer.h"
#include "report/render/TRMTextLine.h"
#include "report/streams/TRMPreparedReport.h"

#include <QPainter>

namespace kestrane::testing {

struct PrintedLine {
    QString text;
    QRectF rect;  // the line's text, design pixels of the page
    QRectF cell;  // the view that drew it
    QString view; // that view's name
    bool inside() const { return cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect); }
};

inline QList<PrintedLine> printedLines(const report::TRMEMFPages& pages, int index) {
    struct Collector : report::TRMTextLineReceiver {
        QList<PrintedLine> lines;
        void textLine(const report::TRMTextLine& line) override {
            const report::TRMView& v = *line.view;
            lines.append({line.text, line.rect, QRectF(v.Left, v.Top, v.Width, v.Height),
                          v.objectName()});
        }
    } collector;
    const std::unique_ptr<report::TRMPage> page =
        report::TRMPreparedReport::unpackPage(pages, index);
    report::TRMNullPaintDevice device(QSize(4000, 4000));
    QPainter painter(&device);
    report::TRMPageRenderer renderer;
    renderer.drawPage(painter, *page, &pages, 255, QSizeF(1, 1), &collector);
    return collector.lines;
}

} // namespace kestrane::testing
