#pragma once
// The records of a classic metafile: the placeable header (bounding box W × H at 96 units
// per inch), the metafile header, the window's origin and extent, the drawing records and the
// end record. Coordinates are 16-bit; text goes as text-out records in the GBK code page,
// bitmaps as stretch-DIB records.
#include "export/metafile/MetafileRecorder.h"

namespace kestrane::exporting {

class WmfRecorder : public MetafileRecorder {
public:
    explicit WmfRecorder(QSize size);

    void polyline(const QPolygon& points) override;
    void polygon(const QPolygon& points) override;
    void polyPolygon(const QList<QPolygon>& polygons) override;
    void rectangle(const QRect& box) override;
    void ellipse(const QRect& box) override;
    void text(QPoint origin, const QString& text, const QList<int>& advances) override;
    void stretchBitmap(const QRect& target, const DeviceIndependentBitmap& bitmap,
                       QSize bitmapSize) override;

protected:
    void writeCreatePen(int slot, const LogicalPen& pen) override;
    void writeCreateBrush(int slot, const LogicalBrush& brush) override;
    void writeCreateFont(int slot, const LogicalFont& font) override;
    void writeSelectObject(int slot) override;
    void writeDeleteObject(int slot) override;
    void writeTextColour(quint32 colour) override;
    void writeBackgroundMode(quint16 mode) override;
    void writePolyFillMode(quint16 mode) override;
    void writeTextAlign(quint16 align) override;
    void writeSaveDc() override;
    void writeRestoreDc() override;
    void writeIntersectClipRect(const QRect& clip) override;
    QByteArray assemble() override;

private:
    void writePoly(quint16 function, const QPolygon& points);
    void writeBox(quint16 function, const QRect& box);
    void writeOneValue(quint16 function, quint16 value);
    void writeModeValue(quint16 function, quint16 value);
};

} // namespace kestrane::exporting
