/*
 * Draws a prepared page onto a QImage. The image is sized either from the page record's paper at a
 * requested dpi, or from a size the caller gives, in which case the paper is stretched to fill it.
 * Each entry point works out an image size and a scale from design pixels, then hands off to one
 * painting helper. That helper sets the image's physical resolution, fills it white and lets the
 * page renderer draw the page's background and views.
 */
#include "report/render/TRMPageImage.h"

#include "report/model/TRMEMFPages.h"
#include "report/render/TRMPageRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kestrane::report {

namespace {
constexpr double kDesignDpi = 96.0;
constexpr double kMicrometresPerInch = 25400.0;

// White paper over the whole image with the page drawn at `scale` image pixels per design
// pixel.
void paintPage(QImage& image, TRMPageRenderer& renderer, const TRMEMFPages& pages, int index,
               const TRMPage& page, QSizeF scale) {
    // The recorded resolution is 96 dpi times the scale, converted to dots per metre: at scale 1
    // this is about 3780.
    image.setDotsPerMeterX(int(std::lround(kDesignDpi * scale.width() / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(kDesignDpi * scale.height() / 0.0254)));
    // White is filled first because a new RGB32 image is not cleared and a reused canvas still
    // holds the previous page.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.drawPage(painter, page, &pages, pages.page(index).BackgroundIndex, scale);
}

QImage paintPage(TRMPageRenderer& renderer, const TRMEMFPages& pages, int index,
                 const TRMPage& page, QSize size, QSizeF scale) {
    // The painter in the helper is destroyed when the helper returns, so the image is finished
    // before it is returned here.
    QImage image(size, QImage::Format_RGB32);
    paintPage(image, renderer, pages, index, page, scale);
    return image;
}
} // namespace

QSize pagePixels(const TRMEMFPage& record, double dpi) {
    const auto pixels = [dpi](qint32 micrometres) {
        // Converts micrometres to pixels, never going below 1. For example, 210000 µm at 96 dpi
        // gives 793.7, which rounds to 794.
        return std::max(1, int(std::lround(micrometres / kMicrometresPerInch * dpi)));
    };
    return {pixels(record.PaperWidth), pixels(record.PaperHeight)};
}

QSizeF stretchScale(const TRMEMFPage& record, QSize size) {
    const QSize paper = pagePixels(record, kDesignDpi);
    // Independent scales for each axis, so the paper fills the size even when the aspect ratio
    // differs. A 1588-wide image over 794-pixel paper gives 2.0.
    return QSizeF(double(size.width()) / paper.width(), double(size.height()) / paper.height());
}

QImage renderPageImage(TRMPageRenderer& renderer, const TRMEMFPages& pages, int index,
                       const TRMPage& page, double dpi) {
    // For example, 192 dpi draws at 2 image pixels per design pixel.
    const double scale = dpi / kDesignDpi;
    return paintPage(renderer, pages, index, page, pagePixels(pages.page(index), dpi),
                     QSizeF(scale, scale));
}

QImage renderPageImage(TRMPageRenderer& renderer, const TRMEMFPages& pages, int index,
                       const TRMPage& page, QSize size) {
    return paintPage(renderer, pages, index, page, size, stretchScale(pages.page(index), size));
}

void paintPageImage(QImage& canvas, TRMPageRenderer& renderer, const TRMEMFPages& pages, int index,
                    const TRMPage& page) {
    paintPage(canvas, renderer, pages, index, page, stretchScale(pages.page(index), canvas.size()));
}

} // namespace kestrane::report
