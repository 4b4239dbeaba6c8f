// The metafile paint device as a player reads its files: headers that agree with the
// records, text kept as text records with its font, figures as figure records, pictures as
// device-independent bitmaps, clips saved and restored, and an object table never misused.
#include "export/metafile/MetafileDevice.h"
#include "export/metafile/MetafileRecords.h"

#include <QPainter>
#include <QPainterPath>
#include <QtTest>
#include <functional>

using namespace kestrane::exporting;
using namespace metafiletest;

// Registering the enum as a metatype lets addColumn and QFETCH carry it through the data rows
// below.
Q_DECLARE_METATYPE(kestrane::exporting::MetafileFormat)

namespace {

using Drawing = std::function<void(QPainter&)>;

// Each call builds a fresh device, so no object slots or saved states carry over from one test to
// the next.
QByteArray drawn(MetafileFormat format, QSize size, const Drawing& draw) {
    MetafileDevice device(format, size);
    QPainter painter(&device);
    draw(painter);
    // Ending the painter before reading the bytes makes sure everything drawn has passed through
    // the paint engine to the device.
    painter.end();
    return device.metafile();
}

// At 12 points and 96 units per inch this face comes back as 16 units, which the text test expects
// as a height of -16.
QFont songTi(int points) {
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(points);
    return font;
}

// Text, frames, a clipped text, a dashed ellipse, a hatched triangle and a picture.
void mixedPage(QPainter& p) {
    // The fill spans 201 by 101, one past the 200 by 100 device, so it reaches the right and
    // bottom edges.
    p.fillRect(QRect(0, 0, 201, 101), Qt::white);
    p.setFont(songTi(12));
    p.drawText(QPointF(10, 20), QStringLiteral("已勾兑验收单"));
    p.fillRect(QRect(10, 30, 180, 1), Qt::black);
    // The text drawn next runs well past this 50-wide box, so the page needs a real clip: a saved
    // state, an intersected rectangle and a restore at setClipping(false).
    p.setClipRect(QRect(10, 40, 50, 20));
    p.drawText(QPointF(12, 55), QStringLiteral("厂商 12,345.67 overflowing"));
    p.setClipping(false);
    p.setPen(QPen(Qt::blue, 2, Qt::DashLine));
    p.drawEllipse(QRectF(100, 40, 40, 20));
    p.setBrush(QBrush(Qt::red, Qt::BDiagPattern));
    p.drawPolygon(QPolygonF{QPointF(150, 90), QPointF(190, 90), QPointF(170, 60)});
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The 6 by 4 picture is stretched into a 12 by 8 target, so the bitmap record needs distinct
    // source and target sizes.
    p.drawImage(QRect(20, 70, 12, 8), picture);
}

} // namespace

// Each slot draws through drawn(), walks the records with the helpers from MetafileRecords.h and
// checks single fields at fixed byte offsets.
class TestMetafileDevice : public QObject {
    Q_OBJECT

    void formats() {
        // formats() is a plain private method rather than a slot, so QtTest does not run it as a
        // test; the _data slots call it to get one row per format.
        QTest::addColumn<MetafileFormat>("format");
        QTest::newRow("enhanced") << MetafileFormat::Enhanced;
        QTest::newRow("classic") << MetafileFormat::Classic;
    }

private Q_SLOTS:
    // What the headers say of the file matches what a player finds walking the records.
    void headerAgreesWithRecords_data() { formats(); }
    void headerAgreesWithRecords() {
        QFETCH(MetafileFormat, format);
        const QByteArray file = drawn(format, QSize(200, 100), mixedPage);
        const Records recs = records(format, file);
        // complete holds only if the size fields chain from record to record and land exactly on
        // the end of the file.
        QVERIFY(recs.complete);
        int slots = 0;
        const QString misuse = objectMisuse(format, recs, &slots);
        QVERIFY2(misuse.isEmpty(), qPrintable(misuse));
        // The minimum is 3 because mixedPage uses at least one pen, one brush and one font.
        QVERIFY(slots >= 3); // a pen, a brush and a font at least
        if (format == MetafileFormat::Enhanced) {
            QCOMPARE(recs.list.first().type, emr::Header);
            // The enhanced header is the first record, and its size field says it is 88 bytes
            // long.
            QCOMPARE(u32(file, 4), 88u);
            // The corners are compared with QRect(0, 0, 200, 100), whose right and bottom are 199
            // and 99, so the stored bounds are inclusive: 0,0 to 199,99.
            QCOMPARE(
                QRect(QPoint(s32(file, 8), s32(file, 12)), QPoint(s32(file, 16), s32(file, 20))),
                QRect(0, 0, 200, 100));
            QCOMPARE(u32(file, 40), 0x464D4520u); // " EMF"
            // Byte 48 holds the whole file size, and byte 52 holds the count of records, the
            // header included.
            QCOMPARE(qsizetype(u32(file, 48)), file.size());
            QCOMPARE(qsizetype(u32(file, 52)), recs.list.size());
            // objectMisuse refuses slot 0 in enhanced files, so slots counts index 0 as well; the
            // handle count must cover it.
            QVERIFY(u16(file, 56) >= slots); // handles, index 0 reserved
            QCOMPARE(recs.list.last().type, emr::Eof);
            // The closing record is 20 bytes long.
            QCOMPARE(recs.list.last().bytes.size(), 20);
        } else {
            // The placeable header comes first. Unlike the enhanced bounds, its box stores 200 and
            // 100 themselves, as the QPoint pair in the comparison shows.
            QCOMPARE(u32(file, 0), 0x9AC6CDD7u);
            QCOMPARE(
                QRect(QPoint(s16(file, 6), s16(file, 8)), QPoint(s16(file, 10), s16(file, 12))),
                QRect(QPoint(0, 0), QPoint(200, 100)));
            QCOMPARE(u16(file, 14), 96); // units per inch
            // The checksum is the XOR of the ten 16-bit words in bytes 0 to 19, and it is stored
            // in the next word.
            quint16 checksum = 0;
            for (int i = 0; i < 20; i += 2)
                checksum ^= u16(file, i);
            QCOMPARE(u16(file, 20), checksum);
            QCOMPARE(u16(file, 22), 1);      // memory metafile
            QCOMPARE(u16(file, 24), 9);      // header words
            QCOMPARE(u16(file, 26), 0x0300); // version
            // The size at 28 is counted in 16-bit words and covers everything after the 22-byte
            // placeable header.
            QCOMPARE(qsizetype(u32(file, 28)) * 2, file.size() - kPlaceableSize);
            // Classic creates take the lowest free entry, so the object count must equal the
            // highest slot used plus one exactly, not just cover it.
            QCOMPARE(u16(file, 32), quint16(slots));
            qsizetype largest = 0;
            for (const Record& r : recs.list)
                largest = std::max(largest, r.bytes.size());
            // Byte 34 holds the largest record in words. Here it is taken over every record
            // walked, including the closing one.
            QCOMPARE(qsizetype(u32(file, 34)) * 2, largest);
            QCOMPARE(recs.list.last().type, meta::Eof);
            // The closing classic record is three words: the size and the function number 0.
            QCOMPARE(recs.list.last().bytes.size(), 6);
        }
    }

    // Text goes as text records: the characters, the font's face, its height at the
    // transform's scale and its angle, the base line where the painter put it.
    void textStaysText_data() {
        QTest::addColumn<MetafileFormat>("format");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("escapement");
        for (const auto& [name, format] : {std::pair{"enhanced", MetafileFormat::Enhanced},
                                           std::pair{"classic", MetafileFormat::Classic}}) {
            // The height doubles with the scale, -16 to -32. A -90 degree rotation turns into an
            // escapement of 900, in tenths of a degree.
            QTest::addRow("%s plain", name) << format << 1.0 << 0 << -16 << 0;
            QTest::addRow("%s scaled 2", name) << format << 2.0 << 0 << -32 << 0;
            QTest::addRow("%s reading upwards", name) << format << 1.0 << -90 << -16 << 900;
        }
    }
    void textStaysText() {
        QFETCH(MetafileFormat, format);
        QFETCH(double, scale);
        QFETCH(int, rotation);
        QFETCH(int, height);
        QFETCH(int, escapement);
        const QString text = QStringLiteral("厂商 12,345.67 华联食品有限公司");
        const QByteArray file = drawn(format, QSize(400, 400), [&](QPainter& p) {
            // Scaling comes before translating, so the base line sits at 100 and 150 times the
            // scale: (200, 300) in the scaled row.
            p.scale(scale, scale);
            p.translate(100, 150);
            p.rotate(rotation);
            p.setFont(songTi(12));
            p.drawText(QPointF(0, 0), text);
        });
        const Records recs = records(format, file);
        QVERIFY(recs.complete);
        // allText joins every run in file order, so the check holds however many text records the
        // device splits the text into.
        QCOMPARE(allText(format, recs), text);
        const QList<FontRecord> used = fonts(format, recs);
        QVERIFY(!used.isEmpty());
        QCOMPARE(used.first().face, QStringLiteral("宋体"));
        QCOMPARE(used.first().height, height);
        QCOMPARE(used.first().escapement, escapement);
        const QList<TextRun> runs = textRuns(format, recs);
        // Only the first run's origin is checked. For the scale 2 row it must be (200, 300).
        QCOMPARE(runs.first().origin, QPoint(qRound(100 * scale), qRound(150 * scale)));
        if (format == MetafileFormat::Enhanced) {
            // The advances spread the run over the width Qt gave it.
            int width = 0;
            for (const TextRun& run : runs)
                for (const int a : run.advances)
                    width += a;
            // The summed per-character advances must stay within 2 units of Qt's own width for the
            // text, scaled the same way.
            const double natural = QFontMetricsF(songTi(12)).horizontalAdvance(text) * scale;
            QVERIFY2(std::abs(width - natural) <= 2,
                     qPrintable(QStringLiteral("%1 vs %2").arg(width).arg(natural)));
        }
        // Exactly one alignment record is written, whatever the number of runs. The classic
        // function number is written out here because the meta namespace lacks it.
        QCOMPARE(recs.ofType(format == MetafileFormat::Enhanced ? emr::SetTextAlign : 0x12E).size(),
                 1);
    }

    // Figures keep their kind and device coordinates; pens and brushes keep their styles.
    void figuresKeepTheirKind_data() {
        QTest::addColumn<MetafileFormat>("format");
        QTest::addColumn<int>("figure");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QList<int>>("coordinates"); // as the record stores them
        // The enum values follow the order of the switch cases 0 to 4 in figuresKeepTheirKind.
        enum { Line, Outlined, Filled, Ellipse, FarLine };
        using L = QList<int>;
        // Enhanced: bounds then points (polylines, polygons) or the box.
        QTest::newRow("enhanced line") << MetafileFormat::Enhanced << int(Line) << emr::Polyline16
                                       << L{10, 20, 60, 80, 2, 10 | 20 << 16, 60 | 80 << 16};
        // Beyond 16 bits: the 32-bit record.
        QTest::newRow("enhanced far line")
            << MetafileFormat::Enhanced << int(FarLine) << quint32(4) // EMR_POLYLINE
            << L{10, 20, 40000, 80, 2, 10, 20, 40000, 80};
        // The box (5, 6, 30, 40) is stored with exclusive edges: 5 + 30 = 35 and 6 + 40 = 46.
        QTest::newRow("enhanced outlined rectangle")
            << MetafileFormat::Enhanced << int(Outlined) << emr::Rectangle << L{5, 6, 35, 46};
        // A fill comes as a four-point polygon: the same bounds, then the point count.
        QTest::newRow("enhanced fill")
            << MetafileFormat::Enhanced << int(Filled) << emr::Polygon16 << L{5, 6, 35, 46, 4};
        QTest::newRow("enhanced ellipse")
            << MetafileFormat::Enhanced << int(Ellipse) << emr::Ellipse << L{5, 6, 35, 46};
        // Classic: 16-bit fields, boxes from the bottom.
        QTest::newRow("classic line")
            << MetafileFormat::Classic << int(Line) << meta::Polyline << L{2, 10, 20, 60, 80};
        // Classic boxes store bottom, right, top, left, so 5, 6, 35, 46 reads back as 46, 35, 6,
        // 5.
        QTest::newRow("classic outlined rectangle")
            << MetafileFormat::Classic << int(Outlined) << meta::Rectangle << L{46, 35, 6, 5};
        QTest::newRow("classic fill")
            << MetafileFormat::Classic << int(Filled) << meta::Polygon << L{4, 5, 6, 35, 6};
        QTest::newRow("classic ellipse")
            << MetafileFormat::Classic << int(Ellipse) << meta::Ellipse << L{46, 35, 6, 5};
    }
    void figuresKeepTheirKind() {
        QFETCH(MetafileFormat, format);
        QFETCH(int, figure);
        QFETCH(quint32, type);
        QFETCH(QList<int>, coordinates);
        const bool emf = format == MetafileFormat::Enhanced;
        const QByteArray file = drawn(format, QSize(100, 100), [&](QPainter& p) {
            p.setPen(QPen(Qt::red, 3, Qt::DotLine));
            p.setBrush(QBrush(Qt::blue, Qt::CrossPattern));
            const QRect box(5, 6, 30, 40);
            switch (figure) {
            case 0:
                p.drawLine(10, 20, 60, 80);
                break;
            case 1:
                p.drawRect(QRectF(box));
                break;
            case 2:
                p.fillRect(box, Qt::blue);
                break;
            case 3:
                p.drawEllipse(QRectF(box));
                break;
            case 4:
                p.drawLine(10, 20, 40000, 80);
                break;
            }
        });
        const Records recs = records(format, file);
        QVERIFY(recs.complete);
        QVERIFY(objectMisuse(format, recs).isEmpty());
        const QList<Record> found = recs.ofType(type);
        QCOMPARE(found.size(), 1);
        QList<int> stored;
        // Fields start after the 8-byte type and size of an enhanced record, or after the 6-byte
        // size and function of a classic one.
        const qsizetype start = emf ? 8 : 6;
        for (int i = 0; i < coordinates.size(); ++i)
            stored << (emf ? s32(found[0].bytes, start + 4 * i)
                           : s16(found[0].bytes, start + 2 * i));
        QCOMPARE(stored, coordinates);
        // The pen and brush the figure was drawn with: the last created before it.
        const auto lastBefore = [&](quint32 kind) {
            Record last;
            for (const Record& r : recs.list) {
                // The figure is found by comparing contents, so the search stops at the first
                // record whose bytes equal the figure's.
                if (r.bytes == found[0].bytes)
                    break;
                if (r.type == kind)
                    last = r;
            }
            // If no record of that kind comes before the figure, the result is empty bytes.
            return last.bytes;
        };
        const QByteArray pen = lastBefore(emf ? emr::CreatePen : meta::CreatePen);
        const QByteArray brush = lastBefore(emf ? emr::CreateBrush : meta::CreateBrush);
        const quint32 penStyle = emf ? u32(pen, 12) : u16(pen, 6);
        const quint32 brushStyle = emf ? u32(brush, 12) : u16(brush, 6);
        if (figure == 2) {
            // fillRect draws with a null pen, so the figure is a fill alone.
            QCOMPARE(penStyle, 5u);   // PS_NULL: a fill alone
            QCOMPARE(brushStyle, 0u); // BS_SOLID
        } else {
            QCOMPARE(penStyle, 2u); // PS_DOT
            // The pen width of 3 is checked in both formats.
            QCOMPARE(emf ? s32(pen, 16) : s16(pen, 8), 3);
            // 0x0000FF is red once it is written as 0x00BBGGRR.
            QCOMPARE(emf ? u32(pen, 24) : u32(pen, 12), 0x0000FFu); // red as 0x00BBGGRR
            if (figure == 1 || figure == 3) {
                QCOMPARE(brushStyle, 2u);                            // BS_HATCHED
                QCOMPARE(emf ? u32(brush, 20) : u16(brush, 12), 4u); // HS_CROSS
            }
        }
    }

    // A picture goes as a 24-bit device-independent bitmap, rows from the bottom, stretched
    // into its device rectangle.
    void pictureAsBitmap_data() { formats(); }
    void pictureAsBitmap() {
        QFETCH(MetafileFormat, format);
        QImage picture(4, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                picture.setPixel(x, y, qRgb(10 * x, 100 + y, 200));
        const QByteArray file = drawn(format, QSize(100, 100), [&](QPainter& p) {
            p.scale(2, 2);
            // Under the scale of 2, the rectangle (5, 10, 8, 6) becomes the device rectangle (10,
            // 20, 16, 12).
            p.drawImage(QRect(5, 10, 8, 6), picture);
        });
        const Records recs = records(format, file);
        QVERIFY(recs.complete);
        const bool emf = format == MetafileFormat::Enhanced;
        const QList<Record> found = recs.ofType(emf ? emr::StretchDiBits : meta::StretchDib);
        QCOMPARE(found.size(), 1);
        const QByteArray& r = found[0].bytes;
        QRect target;
        qsizetype dib = 0;
        if (emf) {
            // The enhanced target keeps its position at 24 and 28 and its size at 72 and 76.
            target = QRect(s32(r, 24), s32(r, 28), s32(r, 72), s32(r, 76));
            QCOMPARE(QSize(s32(r, 40), s32(r, 44)), QSize(4, 3)); // source size
            dib = u32(r, 48);
            // The bits must start right after the 40-byte bitmap header and run to the end of the
            // record.
            QCOMPARE(qsizetype(u32(r, 56)), dib + 40); // the bits follow the header
            QCOMPARE(qsizetype(u32(r, 60)), r.size() - dib - 40);
        } else {
            // Classic fields come in reverse order: height, width, y and x sit at 20, 22, 24 and
            // 26.
            target = QRect(s16(r, 26), s16(r, 24), s16(r, 22), s16(r, 20));
            QCOMPARE(QSize(s16(r, 14), s16(r, 12)), QSize(4, 3));
            // In a classic record the bitmap header starts at a fixed offset of 28.
            dib = 28;
        }
        QCOMPARE(target, QRect(10, 20, 16, 12));
        QCOMPARE(u32(r, dib), 40u);
        QCOMPARE(QSize(s32(r, dib + 4), s32(r, dib + 8)), QSize(4, 3));
        // The bitmap header is 40 bytes with 24 bits per pixel, and its size must be the source's
        // 4 by 3.
        QCOMPARE(u16(r, dib + 14), 24);
        // 4 pixels of 3 bytes make rows of 12 bytes; the first row is the picture's last.
        const qsizetype bits = dib + 40;
        // The first row in the file is picture row 2. Its pixel (0, 2) is red 0, green 102, blue
        // 200, stored in B, G, R order.
        QCOMPARE(r.mid(bits, 3), QByteArray("\xC8\x66\x00", 3));              // (0, 2)
        // The third row in the file is picture row 0. Pixel x = 3 sits 9 bytes in and holds red
        // 30, green 100, blue 200.
        QCOMPARE(r.mid(bits + 12 * 2 + 9, 3), QByteArray("\xC8\x64\x1E", 3)); // (3, 0)
    }

    // A clip saves the state, intersects its rectangle and is undone by a restore; objects
    // replaced meanwhile are deleted only after that.
    void clipIsSavedAndRestored_data() { formats(); }
    void clipIsSavedAndRestored() {
        QFETCH(MetafileFormat, format);
        const bool emf = format == MetafileFormat::Enhanced;
        const QByteArray file = drawn(format, QSize(100, 100), [](QPainter& p) {
            // The first line comes before any clip, so it must come before the save record.
            p.drawLine(0, 0, 10, 10);
            p.scale(2, 2);
            // The clip is set in logical units. Under the scale of 2 it becomes the device box
            // (10, 20) to (50, 50).
            p.setClipRect(QRect(5, 10, 20, 15));
            // Both pens are replaced inside the clip. objectMisuse fails if a pen still selected
            // in the saved state is deleted before the restore.
            p.setPen(Qt::red);
            p.drawLine(0, 0, 10, 10);
            p.setPen(Qt::green);
            p.drawLine(0, 0, 10, 10);
            p.setClipping(false);
            p.drawLine(0, 0, 10, 10);
        });
        const Records recs = records(format, file);
        QVERIFY(recs.complete);
        const QString misuse = objectMisuse(format, recs);
        QVERIFY2(misuse.isEmpty(), qPrintable(misuse));
        const QList<quint32> types = recs.types();
        const quint32 save = emf ? emr::SaveDc : meta::SaveDc;
        const quint32 restore = emf ? emr::RestoreDc : meta::RestoreDc;
        const quint32 clip = emf ? emr::IntersectClipRect : meta::IntersectClipRect;
        QCOMPARE(types.count(save), 1);
        QCOMPARE(types.count(restore), 1);
        // The intersect record must come right after the save, so the restore undoes exactly that
        // clip.
        QCOMPARE(types.indexOf(clip), types.indexOf(save) + 1);
        const quint32 line = emf ? emr::Polyline16 : meta::Polyline;
        // Two lines inside the clip, one before and one after it.
        QList<int> lines;
        for (int i = 0; i < types.size(); ++i)
            if (types[i] == line)
                lines << i;
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0] < types.indexOf(save));
        // The second clipped line is the third line overall. It comes before the restore, and the
        // unclipped line after it.
        QVERIFY(lines[2] < types.indexOf(restore) && types.indexOf(restore) < lines[3]);
        const QByteArray c = recs.ofType(clip).first().bytes;
        const QRect device =
            emf ? QRect(QPoint(s32(c, 8), s32(c, 12)), QPoint(s32(c, 16), s32(c, 20)))
                : QRect(QPoint(s16(c, 12), s16(c, 10)), QPoint(s16(c, 8), s16(c, 6)));
        QCOMPARE(device, QRect(QPoint(10, 20), QPoint(50, 50)));
    }
};

// The .moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMetafileDevice)
#include "tst_MetafileDevice.moc"
