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
} // namespace

QSize pagePixels(const TRMEMFPage& record, double dpi) {
    const auto pixels = [dpi](qint32 micrometres) {
        return std::max(1, int(std::lround(micrometres / kMicrometresPerInch * dpi)));
    };
    return {pixels(record.PaperWidth), pixels(record.PaperHeight)};
}

QImage renderPageImage(TRMPageRenderer& renderer, const TRMEMFPages& pages, int index,
                       const TRMPage& page, double dpi) {
    const TRMEMFPage& record = pages.page(index);
    QImage image(pagePixels(record, dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = dpi / kDesignDpi;
    renderer.drawPage(painter, page, &pages, record.BackgroundIndex, QSizeF(scale, scale));
    return image;
}

} // namespace kestrane::report
