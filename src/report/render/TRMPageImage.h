#pragma once
// A prepared page drawn onto an image: the paper's size at the asked resolution, white paper,
// the page's views through the page renderer. Page images, page bitmaps of documents and
// benchmarks all draw a page this way.
#include <QImage>
#include <QSize>
#include <QSizeF>

namespace kestrane::report {

class TRMPage;
class TRMEMFPages;
class TRMPageRenderer;
struct TRMEMFPage;

// The paper of a prepared page in pixels at dpi (at least one pixel each way).
QSize pagePixels(const TRMEMFPage& record, double dpi);

// The scale that stretches the paper of a prepared page to fill `size` pixels.
QSizeF stretchScale(const TRMEMFPage& record, QSize size);

// Page `index` of `pages`, whose unpacked views are `page`, drawn at dpi.
QImage renderPageImage(TRMPageRenderer& renderer, const TRMEMFPages& pages, int index,
                       const TRMPage& page, double dpi);

// Page `index` of `pages` stretched into an image of `size` pixels: white paper, the page's
// paper filling the image whatever its own size (documents whose every page has the first
// page's size draw later pages this way).
QImage renderPageImage(TRMPageRenderer& renderer, const TRMEMFPages& pages, int index,
                       const TRMPage& page, QSize size);

// Page `index` of `pages` drawn over `canvas` (white paper first), its paper stretched to fill
// the canvas as above. A canvas no one else holds is drawn over in place, so a run of pages can
// keep reusing one image's memory.
void paintPageImage(QImage& canvas, TRMPageRenderer& renderer, const TRMEMFPages& pages, int index,
                    const TRMPage& page);

} // namespace kestrane::report
