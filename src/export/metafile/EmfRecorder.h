#pragma once
// The records of an enhanced metafile: a header of 88 bytes on a reference device of 96
// pixels per inch, the drawing records, and the end record. Text goes as wide (UTF-16)
// text-out records with the advance of every character; bitmaps as stretch-DIB records.
#include "export/metafile/MetafileRecorder.h"

namespace kestrane::exporting {

class EmfRecorder : public MetafileRecorder {
public:
    explicit EmfRecorder(QSize size);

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
    void writePoly(quint32 type16, quint32 type32, const QPolygon& points);
    void writeOneValue(quint32 type, quint32 value);
};

} // namespace kestrane::exporting
