#pragma once
// Page pictures for comparing exports with what the report draws: our renderer's picture of a
// prepared page, the mean difference of two pictures of one size, and the matching of the ink
// of two pictures drawn by different engines at different sizes.
#include "report/TRMReport.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/render/TRMPageImage.h"
#include "report/render/TRMPageRenderer.h"
#include "report/streams/TRMPreparedReport.h"

#include <QImage>
#include <QList>
#include <cstdlib>

namespace kestrane::testing {

// The page as our renderer draws it at 96 dots per inch.
inline QImage pagePicture(report::TRMReport& report, int index) {
    report::TRMPageRenderer renderer;
    const auto page = report::TRMPreparedReport::unpackPage(*report.EMFPages(), index);
    return report::renderPageImage(renderer, *report.EMFPages(), index, *page, 96.0);
}

// The mean difference of the colour channels, 0 to 255, of two pictures of one size.
inline double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    return sum / (double(x.width()) * x.height() * 3);
}

using InkMask = QList<QList<bool>>;

// Where a picture has ink: pixels darker than mid grey.
inline InkMask darkMask(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    InkMask mask(grey.height(), QList<bool>(grey.width(), false));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            mask[y][x] = line[x] < 128;
    }
    return mask;
}

// The bounding box of a picture's ink.
inline QRect inkBox(const QImage& image) {
    const InkMask mask = darkMask(image);
    QRect box;
    for (int y = 0; y < mask.size(); ++y)
        for (int x = 0; x < mask[y].size(); ++x)
            if (mask[y][x])
                box |= QRect(x, y, 1, 1);
    return box;
}

// The share of `a`'s dark pixels that have a dark pixel of `b` within `reach` pixels.
inline double matchedShare(const InkMask& a, const InkMask& b, int reach = 2) {
    int dark = 0, matched = 0;
    for (int y = 0; y < a.size(); ++y) {
        for (int x = 0; x < a[y].size(); ++x) {
            if (!a[y][x])
                continue;
            ++dark;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int yy = y + dy, xx = x + dx;
                    near = yy >= 0 && yy < b.size() && xx >= 0 && xx < b[yy].size() && b[yy][xx];
                }
            matched += near;
        }
    }
    return dark ? double(matched) / dark : 0;
}

} // namespace kestrane::testing
