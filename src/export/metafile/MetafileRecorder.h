#pragma once
// What both metafile formats share: the records of a picture of W × H device pixels, the
// table of drawing objects and the drawing state. A drawing states the pen, brush, font and
// modes it needs; only what changes is recorded. A new pen (brush, font) is created in the
// lowest free slot of the object table, selected, and the one it replaces is deleted.
//
// Clipping is a rectangle: the state before it is saved, the rectangle intersected, and the
// state restored when the clip changes or ends. Objects replaced while a clip holds are
// deleted only after that restore, since the saved state may still select them.
//
// EmfRecorder and WmfRecorder write the records in their own layout.
#include "export/metafile/DeviceIndependentBitmap.h"
#include "export/metafile/MetafileObjects.h"

#include <QByteArray>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace kestrane::exporting {

class MetafileRecorder {
public:
    virtual ~MetafileRecorder();

    QSize size() const { return m_size; }

    // --- the state the next drawing needs ----------------------------------------------------
    void usePen(const LogicalPen& pen);
    void useBrush(const LogicalBrush& brush);
    void useFont(const LogicalFont& font);
    void useTextColour(quint32 colour);
    void useBackgroundMode(quint16 mode);
    void usePolyFillMode(quint16 mode);
    void useTextAlign(quint16 align);
    // A clip rectangle in device pixels (right and bottom outside), or none.
    void useClip(const std::optional<QRect>& clip);

    // --- drawings, in device pixels --------------------------------------------------------------
    virtual void polyline(const QPolygon& points) = 0;
    virtual void polygon(const QPolygon& points) = 0;
    virtual void polyPolygon(const QList<QPolygon>& polygons) = 0;
    // The rectangle and the ellipse inside it; right and bottom are the edges' coordinates.
    virtual void rectangle(const QRect& box) = 0;
    virtual void ellipse(const QRect& box) = 0;
    // Text whose base line starts at `origin`; `advances` holds the distance from each UTF-16
    // unit to the next.
    virtual void text(QPoint origin, const QString& text, const QList<int>& advances) = 0;
    // A bitmap stretched into `target`.
    virtual void stretchBitmap(const QRect& target, const DeviceIndependentBitmap& bitmap,
                               QSize bitmapSize) = 0;

    // The whole metafile: header, records and end record. Ends a clip first.
    QByteArray finish();

protected:
    // `firstSlot`: the index of the object table's first entry.
    MetafileRecorder(QSize size, int firstSlot);

    // Appends one finished record.
    void addRecord(const QByteArray& record);
    const QByteArray& records() const { return m_records; }
    int recordCount() const { return m_recordCount; }
    qsizetype largestRecord() const { return m_largestRecord; }
    // The number of object-table entries the picture needs, the first slot's included.
    int objectSlots() const { return int(m_slots.size()); }

    // --- one record each ----------------------------------------------------------------------
    virtual void writeCreatePen(int slot, const LogicalPen& pen) = 0;
    virtual void writeCreateBrush(int slot, const LogicalBrush& brush) = 0;
    virtual void writeCreateFont(int slot, const LogicalFont& font) = 0;
    virtual void writeSelectObject(int slot) = 0;
    virtual void writeDeleteObject(int slot) = 0;
    virtual void writeTextColour(quint32 colour) = 0;
    virtual void writeBackgroundMode(quint16 mode) = 0;
    virtual void writePolyFillMode(quint16 mode) = 0;
    virtual void writeTextAlign(quint16 align) = 0;
    virtual void writeSaveDc() = 0;
    virtual void writeRestoreDc() = 0;
    virtual void writeIntersectClipRect(const QRect& clip) = 0;
    // Header before the records and end record after them.
    virtual QByteArray assemble() = 0;

private:
    // One kind of object and the slot of the one selected.
    template <typename Object> struct Selected {
        std::optional<Object> value;
        int slot = -1;
    };
    template <typename Object>
    void use(Selected<Object>& selected, const Object& object,
             void (MetafileRecorder::*create)(int, const Object&));
    int takeSlot();
    void retire(int slot);
    void afterRestore();

    QSize m_size;
    int m_firstSlot;
    std::vector<bool> m_slots;  // in use
    std::vector<int> m_retired; // to delete once the clip ends
    Selected<LogicalPen> m_pen;
    Selected<LogicalBrush> m_brush;
    Selected<LogicalFont> m_font;
    std::optional<quint32> m_textColour;
    std::optional<quint16> m_backgroundMode;
    std::optional<quint16> m_polyFillMode;
    std::optional<quint16> m_textAlign;
    std::optional<QRect> m_clip;
    QByteArray m_records;
    int m_recordCount = 0;
    qsizetype m_largestRecord = 0;
};

} // namespace kestrane::exporting
