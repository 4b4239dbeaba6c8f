#include "export/metafile/EmfRecorder.h"

#include "export/metafile/LittleEndianBytes.h"

namespace kestrane::exporting {

namespace {

// Record types.
constexpr quint32 EMR_HEADER = 1;
constexpr quint32 EMR_POLYGON = 3;
constexpr quint32 EMR_POLYLINE = 4;
constexpr quint32 EMR_POLYPOLYGON = 8;
constexpr quint32 EMR_EOF = 14;
constexpr quint32 EMR_SETBKMODE = 18;
constexpr quint32 EMR_SETPOLYFILLMODE = 19;
constexpr quint32 EMR_SETTEXTALIGN = 22;
constexpr quint32 EMR_SETTEXTCOLOR = 24;
constexpr quint32 EMR_INTERSECTCLIPRECT = 30;
constexpr quint32 EMR_SAVEDC = 33;
constexpr quint32 EMR_RESTOREDC = 34;
constexpr quint32 EMR_SELECTOBJECT = 37;
constexpr quint32 EMR_CREATEPEN = 38;
constexpr quint32 EMR_CREATEBRUSHINDIRECT = 39;
constexpr quint32 EMR_DELETEOBJECT = 40;
constexpr quint32 EMR_ELLIPSE = 42;
constexpr quint32 EMR_RECTANGLE = 43;
constexpr quint32 EMR_STRETCHDIBITS = 81;
constexpr quint32 EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr quint32 EMR_EXTTEXTOUTW = 84;
constexpr quint32 EMR_POLYGON16 = 86;
constexpr quint32 EMR_POLYLINE16 = 87;
constexpr quint32 EMR_POLYPOLYGON16 = 91;

constexpr quint32 kHeaderSize = 88;
constexpr quint32 kSignature = 0x464D4520; // " EMF"
constexpr quint32 kVersion = 0x00010000;
constexpr quint32 kSrcCopy = 0x00CC0020;
constexpr quint32 kGraphicsModeCompatible = 1;
// Reference device: 960 × 960 pixels on 254 × 254 millimetres, i.e. 96 dpi.
constexpr int kDevicePixels = 960;
constexpr int kDeviceMillimetres = 254;
constexpr int kHundredthsOfMmPerInch = 2540;
constexpr int kDotsPerInch = 96;
constexpr int kFaceNameUnits = 32;
// What follows the LogFont in a LogFontPanose: full name, style, version, style size, match,
// reserved, vendor, culture, PANOSE and padding.
constexpr int kPanoseTail = 128 + 64 + 6 * 4 + 10 + 2;

// A record of `type` whose body follows; the size goes in by finishRecord.
QByteArray startRecord(quint32 type) {
    QByteArray r;
    put32(r, type);
    put32(r, 0);
    return r;
}

QByteArray finishRecord(QByteArray r) {
    const quint32 size = quint32(r.size());
    r[4] = char(size);
    r[5] = char(size >> 8);
    r[6] = char(size >> 16);
    r[7] = char(size >> 24);
    return r;
}

void putRect(QByteArray& b, int left, int top, int right, int bottom) {
    putLong(b, left);
    putLong(b, top);
    putLong(b, right);
    putLong(b, bottom);
}

// The inclusive bounds of points.
void putBounds(QByteArray& b, const QPolygon& points) {
    const QRect r = points.boundingRect();
    putRect(b, r.left(), r.top(), r.right(), r.bottom());
}

// Points take 16 bits each way when they fit, else 32.
bool fitsShort(const QPolygon& points) {
    const QRect r = points.boundingRect();
    return r.left() >= -32768 && r.top() >= -32768 && r.right() <= 32767 && r.bottom() <= 32767;
}

void putPoints(QByteArray& b, const QPolygon& points, bool shortPoints) {
    for (const QPoint& p : points) {
        if (shortPoints) {
            putShort(b, p.x());
            putShort(b, p.y());
        } else {
            putLong(b, p.x());
            putLong(b, p.y());
        }
    }
}

} // namespace

EmfRecorder::EmfRecorder(QSize size) : MetafileRecorder(size, 1) {}

void EmfRecorder::writeOneValue(quint32 type, quint32 value) {
    QByteArray r = startRecord(type);
    put32(r, value);
    addRecord(finishRecord(r));
}

// EMR_POLYLINE16, EMR_POLYGON16 (or their 32-bit forms): bounds, count, points.
void EmfRecorder::writePoly(quint32 type16, quint32 type32, const QPolygon& points) {
    const bool shortPoints = fitsShort(points);
    QByteArray r = startRecord(shortPoints ? type16 : type32);
    putBounds(r, points);
    put32(r, quint32(points.size()));
    putPoints(r, points, shortPoints);
    addRecord(finishRecord(r));
}

void EmfRecorder::polyline(const QPolygon& points) {
    writePoly(EMR_POLYLINE16, EMR_POLYLINE, points);
}

void EmfRecorder::polygon(const QPolygon& points) {
    writePoly(EMR_POLYGON16, EMR_POLYGON, points);
}

// EMR_POLYPOLYGON16 (or EMR_POLYPOLYGON): bounds, polygon count, point count, points per
// polygon, points.
void EmfRecorder::polyPolygon(const QList<QPolygon>& polygons) {
    QPolygon all;
    for (const QPolygon& p : polygons)
        all += p;
    const bool shortPoints = fitsShort(all);
    QByteArray r = startRecord(shortPoints ? EMR_POLYPOLYGON16 : EMR_POLYPOLYGON);
    putBounds(r, all);
    put32(r, quint32(polygons.size()));
    put32(r, quint32(all.size()));
    for (const QPolygon& p : polygons)
        put32(r, quint32(p.size()));
    putPoints(r, all, shortPoints);
    addRecord(finishRecord(r));
}

// EMR_RECTANGLE: the box.
void EmfRecorder::rectangle(const QRect& box) {
    QByteArray r = startRecord(EMR_RECTANGLE);
    putRect(r, box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    addRecord(finishRecord(r));
}

// EMR_ELLIPSE: the box.
void EmfRecorder::ellipse(const QRect& box) {
    QByteArray r = startRecord(EMR_ELLIPSE);
    putRect(r, box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    addRecord(finishRecord(r));
}

// EMR_EXTTEXTOUTW: bounds, graphics mode, scales, then the text object: reference point,
// character count, string offset, options, rectangle, advances offset, the UTF-16 string
// padded to four bytes and the advances.
void EmfRecorder::text(QPoint origin, const QString& text, const QList<int>& advances) {
    constexpr quint32 kStringOffset = 76;
    const quint32 stringBytes = quint32(text.size() * 2 + 3) & ~3u;
    int width = 0;
    for (const int a : advances)
        width += a;
    QByteArray r = startRecord(EMR_EXTTEXTOUTW);
    putRect(r, origin.x(), origin.y() - 1, origin.x() + width, origin.y());
    put32(r, kGraphicsModeCompatible);
    put32(r, 0); // x scale: unused in this mode
    put32(r, 0); // y scale
    putLong(r, origin.x());
    putLong(r, origin.y());
    put32(r, quint32(text.size()));
    put32(r, kStringOffset);
    put32(r, 0); // no options
    putRect(r, 0, 0, 0, 0);
    put32(r, kStringOffset + stringBytes);
    for (const QChar c : text)
        put16(r, c.unicode());
    r.resize(kStringOffset + stringBytes, '\0');
    for (int i = 0; i < text.size(); ++i)
        putLong(r, i < advances.size() ? advances[i] : 0);
    addRecord(finishRecord(r));
}

// EMR_STRETCHDIBITS: bounds, destination, source, the bitmap's offsets and sizes, usage,
// raster operation, destination size, then the bitmap header and bits.
void EmfRecorder::stretchBitmap(const QRect& target, const DeviceIndependentBitmap& bitmap,
                                QSize bitmapSize) {
    constexpr quint32 kFixedSize = 80;
    QByteArray r = startRecord(EMR_STRETCHDIBITS);
    putRect(r, target.left(), target.top(), target.right(), target.bottom());
    putLong(r, target.left());
    putLong(r, target.top());
    putLong(r, 0); // source x
    putLong(r, 0); // source y
    putLong(r, bitmapSize.width());
    putLong(r, bitmapSize.height());
    put32(r, kFixedSize);
    put32(r, quint32(bitmap.info.size()));
    put32(r, kFixedSize + quint32(bitmap.info.size()));
    put32(r, quint32(bitmap.bits.size()));
    put32(r, 0); // DIB_RGB_COLORS
    put32(r, kSrcCopy);
    putLong(r, target.width());
    putLong(r, target.height());
    r += bitmap.info;
    r += bitmap.bits;
    addRecord(finishRecord(r));
}

// EMR_CREATEPEN: slot, style, width (a point whose y is unused), colour.
void EmfRecorder::writeCreatePen(int slot, const LogicalPen& pen) {
    QByteArray r = startRecord(EMR_CREATEPEN);
    put32(r, quint32(slot));
    put32(r, pen.style);
    putLong(r, pen.width);
    putLong(r, 0);
    put32(r, pen.colour);
    addRecord(finishRecord(r));
}

// EMR_CREATEBRUSHINDIRECT: slot, style, colour, hatch.
void EmfRecorder::writeCreateBrush(int slot, const LogicalBrush& brush) {
    QByteArray r = startRecord(EMR_CREATEBRUSHINDIRECT);
    put32(r, quint32(slot));
    put32(r, brush.style);
    put32(r, brush.colour);
    put32(r, brush.hatch);
    addRecord(finishRecord(r));
}

// EMR_EXTCREATEFONTINDIRECTW: slot and a LogFontPanose whose face name is UTF-16.
void EmfRecorder::writeCreateFont(int slot, const LogicalFont& font) {
    QByteArray r = startRecord(EMR_EXTCREATEFONTINDIRECTW);
    put32(r, quint32(slot));
    putLong(r, font.height);
    putLong(r, 0); // width: the font's own
    putLong(r, font.escapement);
    putLong(r, font.escapement); // orientation
    putLong(r, font.weight);
    r.append(char(font.italic)).append(char(font.underline)).append(char(font.strikeOut));
    r.append(char(font.charSet));
    r.append(4, '\0'); // precisions, quality, pitch and family: defaults
    const QString face = font.face.left(kFaceNameUnits - 1);
    for (const QChar c : face)
        put16(r, c.unicode());
    r.append((kFaceNameUnits - face.size()) * 2, '\0');
    r.append(kPanoseTail, '\0');
    addRecord(finishRecord(r));
}

void EmfRecorder::writeSelectObject(int slot) {
    writeOneValue(EMR_SELECTOBJECT, quint32(slot));
}

void EmfRecorder::writeDeleteObject(int slot) {
    writeOneValue(EMR_DELETEOBJECT, quint32(slot));
}

void EmfRecorder::writeTextColour(quint32 colour) {
    writeOneValue(EMR_SETTEXTCOLOR, colour);
}

void EmfRecorder::writeBackgroundMode(quint16 mode) {
    writeOneValue(EMR_SETBKMODE, mode);
}

void EmfRecorder::writePolyFillMode(quint16 mode) {
    writeOneValue(EMR_SETPOLYFILLMODE, mode);
}

void EmfRecorder::writeTextAlign(quint16 align) {
    writeOneValue(EMR_SETTEXTALIGN, align);
}

void EmfRecorder::writeSaveDc() {
    addRecord(finishRecord(startRecord(EMR_SAVEDC)));
}

// EMR_RESTOREDC: back to the state saved last.
void EmfRecorder::writeRestoreDc() {
    writeOneValue(EMR_RESTOREDC, quint32(-1));
}

// EMR_INTERSECTCLIPRECT: the clip rectangle, right and bottom outside.
void EmfRecorder::writeIntersectClipRect(const QRect& clip) {
    QByteArray r = startRecord(EMR_INTERSECTCLIPRECT);
    putRect(r, clip.left(), clip.top(), clip.left() + clip.width(), clip.top() + clip.height());
    addRecord(finishRecord(r));
}

// EMR_HEADER, the records, EMR_EOF.
QByteArray EmfRecorder::assemble() {
    constexpr quint32 kEofSize = 20;
    const int w = size().width();
    const int h = size().height();
    const quint32 total = kHeaderSize + quint32(records().size()) + kEofSize;
    QByteArray b;
    b.reserve(qsizetype(total));
    put32(b, EMR_HEADER);
    put32(b, kHeaderSize);
    putRect(b, 0, 0, w - 1, h - 1); // bounds, inclusive device pixels
    putRect(b, 0, 0, (w * kHundredthsOfMmPerInch + kDotsPerInch / 2) / kDotsPerInch - 1,
            (h * kHundredthsOfMmPerInch + kDotsPerInch / 2) / kDotsPerInch - 1);
    put32(b, kSignature);
    put32(b, kVersion);
    put32(b, total);
    put32(b, quint32(recordCount() + 2));
    put16(b, quint16(objectSlots()));
    put16(b, 0);
    put32(b, 0); // description length
    put32(b, 0); // description offset
    put32(b, 0); // palette entries
    put32(b, kDevicePixels);
    put32(b, kDevicePixels);
    put32(b, kDeviceMillimetres);
    put32(b, kDeviceMillimetres);
    b += records();
    put32(b, EMR_EOF);
    put32(b, kEofSize);
    put32(b, 0);  // palette entries
    put32(b, 16); // palette offset
    put32(b, kEofSize);
    return b;
}

} // namespace kestrane::exporting
