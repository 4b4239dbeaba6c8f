#pragma once
// One prepared page: paper, margins, geometry, background, the design page it came from,
// and the byte stream of its finished views (a version byte, then view records).
//
// While a report is held in memory the view stream is kept packed: a page of a detail list
// holds some 90 KB of view records that pack to a tenth of that, and a report of thousands of
// pages is held whole (a very long one partly in a temporary file, see TRMPackedStream). The
// stream is unpacked when a page is drawn, continued or saved.
#include "report/model/TRMPackedStream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>

namespace kestrane::report {

struct TRMEMFPage {
    int PaperCode = 9;
    qint32 PaperWidth = 210000; // thousandths of a millimetre
    qint32 PaperHeight = 297000;
    int Orientation = 0;
    qint32 PaperSource = -1;
    qint32 LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    QRect Geometry;            // printable area in the printer's resolution
    int BackgroundIndex = 255; // 255: none
    int DesignPageIndex = 0;
    bool Visible = true;

    QByteArray stream() const;
    void setStream(QByteArrayView bytes);
    bool hasStream() const { return m_streamSize > 0; }
    qsizetype streamSize() const { return m_streamSize; }
    qsizetype packedSize() const { return m_packed ? m_packed->size() : 0; }

    // The same page record and the same view stream.
    friend bool operator==(const TRMEMFPage& a, const TRMEMFPage& b);

private:
    std::shared_ptr<const TRMPackedStream> m_packed; // shared by copies of the page
    qsizetype m_streamSize = 0;
};

} // namespace kestrane::report
