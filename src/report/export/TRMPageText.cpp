/*
 * Recovers the text lines of one prepared page by drawing it once onto a paint device that keeps
 * nothing. The page is unpacked from the page set and sized from its recorded paper size, then
 * drawn at scale one. A collector keeps each line the renderer reports, in the order the lines
 * arrive.
 */
#include "report/export/TRMPageText.h"

#include "report/export/TRMNullPaintDevice.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/render/TRMPageRenderer.h"
#include "report/render/TRMTextLine.h"
#include "report/streams/TRMPreparedReport.h"

#include <QPainter>
#include <algorithm>

namespace kestrane::report {

namespace {
struct Collector : TRMTextLineReceiver {
    QList<TRMTextLine> lines;
    void textLine(const TRMTextLine& line) override { lines.append(line); }
};
} // namespace

QList<TRMTextLine> TRMPageText::lines(const TRMEMFPages& pages, int index) {
    if (index < 0 || index >= pages.Count())
        return {};
    const TRMEMFPage& record = pages.page(index);
    const std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(pages, index);
    const auto pixels = [](qint32 thousandthsOfMm) {
        // Paper sizes are held in thousandths of a millimetre; at 96 pixels per inch a width of
        // 210000 gives 210/25.4*96 = 793.7, truncated to 793, and never less than 1 pixel.
        return std::max(1, int(thousandthsOfMm / 1000.0 / 25.4 * 96.0));
    };
    TRMNullPaintDevice device(QSize(pixels(record.PaperWidth), pixels(record.PaperHeight)));
    QPainter painter(&device);
    TRMPageRenderer renderer;
    Collector collector;
    renderer.drawPage(painter, *page, &pages, record.BackgroundIndex, QSizeF(1, 1), &collector);
    return collector.lines;
}

QStringList TRMPageText::texts(const TRMEMFPages& pages, int index) {
    QStringList out;
    for (const TRMTextLine& line : lines(pages, index))
        out << line.text;
    return out;
}

} // namespace kestrane::report
