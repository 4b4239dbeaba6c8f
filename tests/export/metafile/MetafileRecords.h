#pragma once
// Reading back the metafiles our paint device writes, the way a player walks them: the
// records by their size fields, the fields of the records the tests look at, and a replay of
// the object table that finds objects used before they exist or deleted while selected.
#include "common/Gbk.h"
#include "export/metafile/MetafileDevice.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtEndian>

namespace metafiletest {

using kestrane::exporting::MetafileFormat;

inline quint16 u16(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint16>(d.constData() + at);
}
inline quint32 u32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint32>(d.constData() + at);
}
inline qint16 s16(const QByteArray& d, qsizetype at) {
    return qint16(u16(d, at));
}
inline qint32 s32(const QByteArray& d, qsizetype at) {
    return qint32(u32(d, at));
}

// Size of the placeable header and of the header of a classic metafile.
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kWmfHeaderSize = 18;

// Record numbers the tests name, enhanced (type) and classic (function).
namespace emr {
constexpr quint32 Header = 1, Eof = 14, SetBkMode = 18, SetTextAlign = 22, SetTextColor = 24,
                  IntersectClipRect = 30, SaveDc = 33, RestoreDc = 34, SelectObject = 37,
                  CreatePen = 38, CreateBrush = 39, DeleteObject = 40, Ellipse = 42, Rectangle = 43,
                  StretchDiBits = 81, CreateFont = 82, ExtTextOutW = 84, Polygon16 = 86,
                  Polyline16 = 87, PolyPolygon16 = 91;
}
namespace meta {
constexpr quint32 Eof = 0, SaveDc = 0x1E, RestoreDc = 0x127, SelectObject = 0x12D,
                  DeleteObject = 0x1F0, CreatePen = 0x2FA, CreateFont = 0x2FB, CreateBrush = 0x2FC,
                  Polygon = 0x324, Polyline = 0x325, IntersectClipRect = 0x416, Ellipse = 0x418,
                  Rectangle = 0x41B, ExtTextOut = 0xA32, StretchDib = 0xF43;
}

struct Record {
    quint32 type = 0; // record type or function
    QByteArray bytes; // the whole record
};

// The records in file order; `complete` turns false when a size field leads astray.
struct Records {
    QList<Record> list;
    bool complete = true;

    QList<Record> ofType(quint32 type) const {
        QList<Record> out;
        for (const Record& r : list)
            if (r.type == type)
                out << r;
        return out;
    }
    QList<quint32> types() const {
        QList<quint32> out;
        for (const Record& r : list)
            out << r.type;
        return out;
    }
};

inline Records enhancedRecords(const QByteArray& file) {
    Records out;
    qsizetype at = 0;
    while (at + 8 <= file.size()) {
        const quint32 size = u32(file, at + 4);
        if (size < 8 || size % 4 || at + size > file.size()) {
            out.complete = false;
            break;
        }
        out.list << Record{u32(file, at), file.mid(at, size)};
        at += size;
    }
    out.complete = out.complete && at == file.size();
    return out;
}

// The records after the placeable header and the metafile header.
inline Records classicRecords(const QByteArray& file) {
    Records out;
    qsizetype at = kPlaceableSize + kWmfHeaderSize;
    while (at + 6 <= file.size()) {
        const qsizetype size = qsizetype(u32(file, at)) * 2;
        if (size < 6 || at + size > file.size()) {
            out.complete = false;
            break;
        }
        out.list << Record{u16(file, at + 4), file.mid(at, size)};
        at += size;
    }
    out.complete = out.complete && at == file.size();
    return out;
}

inline Records records(MetafileFormat format, const QByteArray& file) {
    return format == MetafileFormat::Enhanced ? enhancedRecords(file) : classicRecords(file);
}

// A text record's text and reference point.
struct TextRun {
    QString text;
    QPoint origin;
    QList<int> advances; // enhanced metafiles only
};

inline QList<TextRun> textRuns(MetafileFormat format, const Records& recs) {
    QList<TextRun> out;
    if (format == MetafileFormat::Enhanced) {
        for (const Record& r : recs.ofType(emr::ExtTextOutW)) {
            TextRun run;
            run.origin = QPoint(s32(r.bytes, 36), s32(r.bytes, 40));
            const int chars = int(u32(r.bytes, 44));
            const quint32 textAt = u32(r.bytes, 48);
            const quint32 dxAt = u32(r.bytes, 72);
            run.text = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(r.bytes.constData() + textAt), chars);
            for (int i = 0; i < chars && dxAt; ++i)
                run.advances << s32(r.bytes, dxAt + 4 * i);
            out << run;
        }
    } else {
        for (const Record& r : recs.ofType(meta::ExtTextOut)) {
            TextRun run;
            run.origin = QPoint(s16(r.bytes, 8), s16(r.bytes, 6));
            run.text = kestrane::gbk::decode(r.bytes.mid(14, s16(r.bytes, 10)));
            out << run;
        }
    }
    return out;
}

inline QString allText(MetafileFormat format, const Records& recs) {
    QString out;
    for (const TextRun& run : textRuns(format, recs))
        out += run.text;
    return out;
}

// A font record's height, escapement and face name.
struct FontRecord {
    int height = 0;
    int escapement = 0;
    QString face;
};

inline QList<FontRecord> fonts(MetafileFormat format, const Records& recs) {
    QList<FontRecord> out;
    if (format == MetafileFormat::Enhanced) {
        for (const Record& r : recs.ofType(emr::CreateFont))
            out << FontRecord{
                s32(r.bytes, 12), s32(r.bytes, 20),
                QString::fromUtf16(reinterpret_cast<const char16_t*>(r.bytes.constData() + 40))};
    } else {
        for (const Record& r : recs.ofType(meta::CreateFont))
            out << FontRecord{s16(r.bytes, 6), s16(r.bytes, 10),
                              kestrane::gbk::decode(r.bytes.mid(24, 32).split('\0').first())};
    }
    return out;
}

// Replays object creation, selection, deletion and saved states as a player would; the
// first misuse, or an empty text. `slots` receives the largest object index used plus one.
inline QString objectMisuse(MetafileFormat format, const Records& recs, int* slots = nullptr) {
    const bool emf = format == MetafileFormat::Enhanced;
    QMap<int, quint32> table;        // slot -> kind (create record type)
    QMap<quint32, int> selected;     // kind -> slot
    QList<QMap<quint32, int>> saved; // selections of the saved states
    int highest = -1;
    const auto index = [&](const Record& r) {
        return int(emf ? u32(r.bytes, 8) : u16(r.bytes, 6));
    };
    for (int i = 0; i < recs.list.size(); ++i) {
        const Record& r = recs.list[i];
        const QString where = QStringLiteral("record %1 (type 0x%2): ").arg(i).arg(r.type, 0, 16);
        const bool create = emf ? (r.type == emr::CreatePen || r.type == emr::CreateBrush ||
                                   r.type == emr::CreateFont)
                                : (r.type == meta::CreatePen || r.type == meta::CreateBrush ||
                                   r.type == meta::CreateFont);
        if (create) {
            int slot = 0;
            if (emf) {
                slot = index(r);
                if (slot == 0 || table.contains(slot))
                    return where + QStringLiteral("created in slot %1, taken").arg(slot);
            } else {
                while (table.contains(slot)) // the lowest free entry
                    ++slot;
            }
            table.insert(slot, r.type);
            highest = std::max(highest, slot);
        } else if (r.type == (emf ? emr::SelectObject : meta::SelectObject)) {
            const int slot = index(r);
            if (!table.contains(slot))
                return where + QStringLiteral("selects empty slot %1").arg(slot);
            selected.insert(table.value(slot), slot);
        } else if (r.type == (emf ? emr::DeleteObject : meta::DeleteObject)) {
            const int slot = index(r);
            if (!table.contains(slot))
                return where + QStringLiteral("deletes empty slot %1").arg(slot);
            for (const auto& state : QList<QMap<quint32, int>>{selected} + saved)
                if (state.value(table.value(slot), -1) == slot)
                    return where + QStringLiteral("deletes selected slot %1").arg(slot);
            table.remove(slot);
        } else if (r.type == (emf ? emr::SaveDc : meta::SaveDc)) {
            saved << selected;
        } else if (r.type == (emf ? emr::RestoreDc : meta::RestoreDc)) {
            if (saved.isEmpty())
                return where + QStringLiteral("restores without a saved state");
            selected = saved.takeLast();
        }
    }
    if (!saved.isEmpty())
        return QStringLiteral("%1 saved states left at the end").arg(saved.size());
    if (slots)
        *slots = highest + 1;
    return QString();
}

} // namespace metafiletest
