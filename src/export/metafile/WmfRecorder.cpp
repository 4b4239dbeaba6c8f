#include "export/metafile/WmfRecorder.h"

#include "common/Gbk.h"
#include "export/metafile/LittleEndianBytes.h"

#include <algorithm>
#include <tuple>

namespace kestrane::exporting {

namespace {

// Record functions.
constexpr quint16 META_EOF = 0x0000;
constexpr quint16 META_SAVEDC = 0x001E;
constexpr quint16 META_SETBKMODE = 0x0102;
constexpr quint16 META_SETPOLYFILLMODE = 0x0106;
constexpr quint16 META_RESTOREDC = 0x0127;
constexpr quint16 META_SELECTOBJECT = 0x012D;
constexpr quint16 META_SETTEXTALIGN = 0x012E;
constexpr quint16 META_DELETEOBJECT = 0x01F0;
constexpr quint16 META_SETTEXTCOLOR = 0x0209;
constexpr quint16 META_SETWINDOWORG = 0x020B;
constexpr quint16 META_SETWINDOWEXT = 0x020C;
constexpr quint16 META_CREATEPENINDIRECT = 0x02FA;
constexpr quint16 META_CREATEFONTINDIRECT = 0x02FB;
constexpr quint16 META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr quint16 META_POLYGON = 0x0324;
constexpr quint16 META_POLYLINE = 0x0325;
constexpr quint16 META_INTERSECTCLIPRECT = 0x0416;
constexpr quint16 META_ELLIPSE = 0x0418;
constexpr quint16 META_RECTANGLE = 0x041B;
constexpr quint16 META_POLYPOLYGON = 0x0538;
constexpr quint16 META_EXTTEXTOUT = 0x0A32;
constexpr quint16 META_STRETCHDIB = 0x0F43;

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr quint16 kUnitsPerInch = 96;
constexpr quint16 kMemoryMetafile = 1;
constexpr quint16 kHeaderWords = 9;
constexpr quint16 kVersion = 0x0300;
constexpr quint32 kSrcCopy = 0x00CC0020;
constexpr int kFaceNameBytes = 32;

// A record of `function` whose body follows; the size in 16-bit words goes in by
// finishRecord, the body padded to a whole word.
QByteArray startRecord(quint16 function) {
    QByteArray r;
    put32(r, 0);
    put16(r, function);
    return r;
}

QByteArray finishRecord(QByteArray r) {
    if (r.size() % 2)
        r.append('\0');
    const quint32 words = quint32(r.size() / 2);
    r[0] = char(words);
    r[1] = char(words >> 8);
    r[2] = char(words >> 16);
    r[3] = char(words >> 24);
    return r;
}

void putPoints(QByteArray& b, const QPolygon& points) {
    for (const QPoint& p : points) {
        putShort(b, p.x());
        putShort(b, p.y());
    }
}

} // namespace

WmfRecorder::WmfRecorder(QSize size) : MetafileRecorder(size, 0) {}

void WmfRecorder::writeOneValue(quint16 function, quint16 value) {
    QByteArray r = startRecord(function);
    put16(r, value);
    addRecord(finishRecord(r));
}

// A mode and its reserved word.
void WmfRecorder::writeModeValue(quint16 function, quint16 value) {
    QByteArray r = startRecord(function);
    put16(r, value);
    put16(r, 0);
    addRecord(finishRecord(r));
}

// META_POLYLINE, META_POLYGON: count and points.
void WmfRecorder::writePoly(quint16 function, const QPolygon& points) {
    QByteArray r = startRecord(function);
    putShort(r, int(points.size()));
    putPoints(r, points);
    addRecord(finishRecord(r));
}

// META_RECTANGLE, META_ELLIPSE: bottom, right, top, left.
void WmfRecorder::writeBox(quint16 function, const QRect& box) {
    QByteArray r = startRecord(function);
    putShort(r, box.top() + box.height());
    putShort(r, box.left() + box.width());
    putShort(r, box.top());
    putShort(r, box.left());
    addRecord(finishRecord(r));
}

void WmfRecorder::polyline(const QPolygon& points) {
    writePoly(META_POLYLINE, points);
}

void WmfRecorder::polygon(const QPolygon& points) {
    writePoly(META_POLYGON, points);
}

// META_POLYPOLYGON: polygon count, points per polygon, the points.
void WmfRecorder::polyPolygon(const QList<QPolygon>& polygons) {
    QByteArray r = startRecord(META_POLYPOLYGON);
    put16(r, quint16(polygons.size()));
    for (const QPolygon& p : polygons)
        put16(r, quint16(p.size()));
    for (const QPolygon& p : polygons)
        putPoints(r, p);
    addRecord(finishRecord(r));
}

void WmfRecorder::rectangle(const QRect& box) {
    writeBox(META_RECTANGLE, box);
}

void WmfRecorder::ellipse(const QRect& box) {
    writeBox(META_ELLIPSE, box);
}

// META_EXTTEXTOUT: y, x, byte count, no options, the GBK bytes padded to a word. The reader's
// font places the characters.
void WmfRecorder::text(QPoint origin, const QString& text, const QList<int>&) {
    const QByteArray bytes = gbk::encode(text);
    QByteArray r = startRecord(META_EXTTEXTOUT);
    putShort(r, origin.y());
    putShort(r, origin.x());
    putShort(r, int(bytes.size()));
    put16(r, 0);
    r += bytes;
    addRecord(finishRecord(r));
}

// META_STRETCHDIB: raster operation, usage, source height, width, y, x, destination height,
// width, y, x, then the bitmap header and bits.
void WmfRecorder::stretchBitmap(const QRect& target, const DeviceIndependentBitmap& bitmap,
                                QSize bitmapSize) {
    QByteArray r = startRecord(META_STRETCHDIB);
    put32(r, kSrcCopy);
    put16(r, 0); // DIB_RGB_COLORS
    putShort(r, bitmapSize.height());
    putShort(r, bitmapSize.width());
    putShort(r, 0);
    putShort(r, 0);
    putShort(r, target.height());
    putShort(r, target.width());
    putShort(r, target.top());
    putShort(r, target.left());
    r += bitmap.info;
    r += bitmap.bits;
    addRecord(finishRecord(r));
}

// META_CREATEPENINDIRECT: style, width (a point whose y is unused), colour.
void WmfRecorder::writeCreatePen(int, const LogicalPen& pen) {
    QByteArray r = startRecord(META_CREATEPENINDIRECT);
    put16(r, pen.style);
    putShort(r, pen.width);
    putShort(r, 0);
    put32(r, pen.colour);
    addRecord(finishRecord(r));
}

// META_CREATEBRUSHINDIRECT: style, colour, hatch.
void WmfRecorder::writeCreateBrush(int, const LogicalBrush& brush) {
    QByteArray r = startRecord(META_CREATEBRUSHINDIRECT);
    put16(r, brush.style);
    put32(r, brush.colour);
    put16(r, brush.hatch);
    addRecord(finishRecord(r));
}

// META_CREATEFONTINDIRECT: the font with its face name in GBK, ended by a zero byte.
void WmfRecorder::writeCreateFont(int, const LogicalFont& font) {
    QByteArray r = startRecord(META_CREATEFONTINDIRECT);
    putShort(r, font.height);
    putShort(r, 0); // width: the font's own
    putShort(r, font.escapement);
    putShort(r, font.escapement); // orientation
    putShort(r, font.weight);
    r.append(char(font.italic)).append(char(font.underline)).append(char(font.strikeOut));
    r.append(char(font.charSet));
    r.append(4, '\0'); // precisions, quality, pitch and family: defaults
    const QByteArray face = gbk::encode(gbk::truncateToBytes(font.face, kFaceNameBytes - 1));
    r += face;
    r.append(kFaceNameBytes - face.size(), '\0');
    addRecord(finishRecord(r));
}

// Created objects take the lowest free entry of the table, as the slots are given out.
void WmfRecorder::writeSelectObject(int slot) {
    writeOneValue(META_SELECTOBJECT, quint16(slot));
}

void WmfRecorder::writeDeleteObject(int slot) {
    writeOneValue(META_DELETEOBJECT, quint16(slot));
}

void WmfRecorder::writeTextColour(quint32 colour) {
    QByteArray r = startRecord(META_SETTEXTCOLOR);
    put32(r, colour);
    addRecord(finishRecord(r));
}

void WmfRecorder::writeBackgroundMode(quint16 mode) {
    writeModeValue(META_SETBKMODE, mode);
}

void WmfRecorder::writePolyFillMode(quint16 mode) {
    writeModeValue(META_SETPOLYFILLMODE, mode);
}

void WmfRecorder::writeTextAlign(quint16 align) {
    writeModeValue(META_SETTEXTALIGN, align);
}

void WmfRecorder::writeSaveDc() {
    addRecord(finishRecord(startRecord(META_SAVEDC)));
}

// META_RESTOREDC: back to the state saved last.
void WmfRecorder::writeRestoreDc() {
    writeOneValue(META_RESTOREDC, quint16(-1));
}

// META_INTERSECTCLIPRECT: bottom, right, top, left.
void WmfRecorder::writeIntersectClipRect(const QRect& clip) {
    writeBox(META_INTERSECTCLIPRECT, clip);
}

// The placeable header, META_HEADER, window origin and extent, the records, META_EOF.
QByteArray WmfRecorder::assemble() {
    QByteArray window;
    qsizetype largest = largestRecord();
    for (const auto& [function, y, x] :
         {std::tuple{META_SETWINDOWORG, 0, 0},
          std::tuple{META_SETWINDOWEXT, size().height(), size().width()}}) {
        QByteArray r = startRecord(function);
        putShort(r, y);
        putShort(r, x);
        r = finishRecord(r);
        largest = std::max(largest, r.size());
        window += r;
    }
    const QByteArray end = finishRecord(startRecord(META_EOF));
    const quint32 words =
        quint32(kHeaderWords + (window.size() + records().size() + end.size()) / 2);

    QByteArray b;
    put32(b, kPlaceableKey);
    put16(b, 0); // handle
    putShort(b, 0);
    putShort(b, 0);
    putShort(b, size().width());
    putShort(b, size().height());
    put16(b, kUnitsPerInch);
    put32(b, 0); // reserved
    quint16 checksum = 0;
    for (int i = 0; i < b.size(); i += 2)
        checksum ^= quint16(uchar(b[i]) | uchar(b[i + 1]) << 8);
    put16(b, checksum);

    put16(b, kMemoryMetafile);
    put16(b, kHeaderWords);
    put16(b, kVersion);
    put32(b, words);
    put16(b, quint16(objectSlots()));
    put32(b, quint32(largest / 2));
    put16(b, 0); // members
    b += window;
    b += records();
    b += end;
    return b;
}

} // namespace kestrane::exporting
