// The plain-text export: the character grid of a page (columns from x, rows from the text
// capture's lines, frames in box-drawing characters) and whole exports through the driver
// (UTF-8, CR LF, a form feed between pages).
#include "report/PreparedPages.h"

#include "export/csv/TRMTextExport.h"
#include "export/csv/TRMTextPageGrid.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportDriver.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/model/TRMMemoView.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

namespace {

struct Frame {
    QRect rect;
};
struct Text {
    int line;
    int x;
    QString text;
    TRMTextPageGrid::Align align = TRMTextPageGrid::Align::Left;
    int left = 0, right = 0; // the object's edges
};

} // namespace

Q_DECLARE_METATYPE(QList<Frame>)
Q_DECLARE_METATYPE(QList<Text>)

class TestTextExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    // One column per 6.5 pixels, a frame row above each text row; rows holding only the
    // vertical frames that run through them are left out with KillEmptyLines.
    void characterGrid_data() {
        QTest::addColumn<QList<Frame>>("frames");
        QTest::addColumn<QList<Text>>("texts");
        QTest::addColumn<bool>("killEmptyLines");
        QTest::addColumn<QStringList>("rows");
        // A box from column 0 to 10 (65 pixels) and frame rows 0 to 4 (28 pixels).
        QTest::newRow("framed text")
            << QList<Frame>{{QRect(0, 0, 65, 28)}} << QList<Text>{{0, 7, "AB"}} << true
            << QStringList{"┌─────────┐", "│AB       │", "└─────────┘"};
        QTest::newRow("neighbours share a border")
            << QList<Frame>{{QRect(0, 0, 65, 28)}, {QRect(65, 0, 65, 28)}}
            << QList<Text>{{0, 7, "A"}, {0, 72, "B"}} << true
            << QStringList{"┌─────────┬─────────┐", "│A        │B        │",
                           "└─────────┴─────────┘"};
        QTest::newRow("rows of a grid meet in crossings")
            << QList<Frame>{{QRect(0, 0, 65, 14)}, {QRect(0, 14, 65, 14)}}
            << QList<Text>{{0, 7, "1"}, {1, 7, "2"}} << true
            << QStringList{"┌─────────┐", "│1        │", "├─────────┤", "│2        │",
                           "└─────────┘"};
        QTest::newRow("a text on a frame starts after it")
            << QList<Frame>{{QRect(0, 0, 65, 28)}} << QList<Text>{{0, 2, "x"}} << true
            << QStringList{"┌─────────┐", "│x        │", "└─────────┘"};
        QTest::newRow("a right-aligned text ends before its right frame")
            << QList<Frame>{{QRect(0, 0, 65, 28)}}
            << QList<Text>{{0, 30, "12.50", TRMTextPageGrid::Align::Right, 0, 65}} << true
            << QStringList{"┌─────────┐", "│    12.50│", "└─────────┘"};
        QTest::newRow("a centred text is centred between its edges")
            << QList<Frame>{{QRect(0, 0, 65, 28)}}
            << QList<Text>{{0, 20, "AB", TRMTextPageGrid::Align::Centre, 0, 65}} << true
            << QStringList{"┌─────────┐", "│   AB    │", "└─────────┘"};
        QTest::newRow("a text wins over the frame it crosses")
            << QList<Frame>{{QRect(0, 0, 26, 28)}} << QList<Text>{{0, 7, "长文字"}} << true
            << QStringList{"┌───┐", "│长文字", "└───┘"};
        QTest::newRow("wide characters take two columns, texts never overlap")
            << QList<Frame>{} << QList<Text>{{0, 0, "中文A"}, {0, 20, "B"}} << true
            << QStringList{"中文A B"};
        QTest::newRow("empty lines kept on request")
            << QList<Frame>{} << QList<Text>{{0, 0, "x"}, {2, 0, "y"}} << false
            << QStringList{"x", "", "", "", "y"};
        QTest::newRow("empty lines left out")
            << QList<Frame>{} << QList<Text>{{0, 0, "x"}, {2, 0, "y"}} << true
            << QStringList{"x", "y"};
    }
    void characterGrid() {
        QFETCH(QList<Frame>, frames);
        QFETCH(QList<Text>, texts);
        QFETCH(bool, killEmptyLines);
        QFETCH(QStringList, rows);
        TRMTextPageGrid grid(1.0, 14.0);
        for (const Frame& f : frames)
            grid.addFrame(f.rect, true, true, true, true);
        for (const Text& t : texts)
            grid.addText(t.line, t.x, t.text, t.align, t.left, t.right);
        QCOMPARE(grid.lines(killEmptyLines), rows);
    }

    void registersAsThePlainTextFilter() {
        TRMTextExport filter;
        const TRMExportFilterEntry* entry = nullptr;
        for (const TRMExportFilterEntry& e : TRMExportFilterRegistry::entries())
            if (e.filter == &filter)
                entry = &e;
        QVERIFY(entry);
        QCOMPARE(entry->mask, QStringLiteral("*.txt"));
        QCOMPARE(entry->description, QStringLiteral("ASCII Text 文件 (*.txt)"));
        QCOMPARE(entry->className, QStringLiteral("kestrane::report::TRMTextExport"));
    }

    // Pages in UTF-8 without a byte-order mark, lines ending with CR LF, a form feed before
    // every page but the first; framed memos drawn in boxes around their texts.
    void exportsPagesAsText() {
        TRMReport report;
        report.ShowProgress = false;
        for (int n = 1; n <= 3; ++n)
            testing::addPreparedPage(report, [n](TRMPage& page) {
                testing::preparedMemo(page, QStringLiteral("Memo1"),
                                      QStringLiteral("第%1页 Page").arg(n),
                                      QRect(100, 100, 300, 30))
                    ->setFrameTyp(15);
            });
        TRMTextExport filter;
        filter.ShowDialog = false;
        const QString file = dir.filePath(QStringLiteral("pages.txt"));
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner modal(runner);
        QVERIFY(TRMExportDriver::exportTo(report, filter, file));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        const QStringList pages = QString::fromUtf8(bytes).split(u'\f');
        QCOMPARE(pages.size(), 3);
        for (int n = 1; n <= 3; ++n) {
            const QStringList lines = pages.at(n - 1).split(QStringLiteral("\r\n"));
            // The box, its text line, the box's bottom, and the last line end.
            QCOMPARE(lines.size(), 4);
            QVERIFY2(lines.at(0).trimmed().startsWith(u'┌'), qPrintable(lines.at(0)));
            QVERIFY2(lines.at(1).contains(QStringLiteral("│第%1页 Page").arg(n)),
                     qPrintable(lines.at(1)));
            QVERIFY2(lines.at(2).trimmed().endsWith(u'┘'), qPrintable(lines.at(2)));
            // Column 15 is x 100 at 6.5 pixels a column.
            QCOMPARE(lines.at(0).indexOf(u'┌'), 15);
        }
    }
};

QTEST_MAIN(TestTextExport)
#include "tst_TextExport.moc"
