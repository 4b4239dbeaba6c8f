// The page list users type for printing and exporting, and the order printing sends pages in.
#include "report/print/TRMPageList.h"
#include "report/print/TRMPrintSequence.h"

#include <QtTest>

using namespace kestrane::report;

using Pages = QList<int>;

// Checks how TRMPageList::parse turns typed page text into page numbers, and how TRMPrintSequence
// orders copies and odd or even pages from that list.
class TestPageList : public QObject {
    Q_OBJECT

    static Pages sequence(const TRMPrintSequence& s) {
        // Expands the sequence by index into a plain list. This is only workable for small
        // sequences; manyCopies probes single indices instead.
        Pages out;
        for (qint64 i = 0; i < s.count(); ++i)
            out.append(s.pageAt(i));
        return out;
    }

private Q_SLOTS:
    // Pieces are split by commas, and spaces are ignored. A piece is a number, a range or an open
    // range. The result is ascending with no duplicates and is clipped to 1..pageCount. Malformed
    // pieces are dropped while the others still count. Empty or blank text means every page, but
    // text with no valid piece means no page.
    void grammar_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<Pages>("pages");
        QTest::newRow("empty: all") << "" << 4 << Pages{1, 2, 3, 4};
        QTest::newRow("blank: all") << "  " << 3 << Pages{1, 2, 3};
        QTest::newRow("numbers and a range") << "1,3,5-7" << 10 << Pages{1, 3, 5, 6, 7};
        QTest::newRow("the hint's example")
            << "1,3,5-12" << 12 << Pages{1, 3, 5, 6, 7, 8, 9, 10, 11, 12};
        QTest::newRow("blanks ignored") << " 1 , 3, 5 - 6 " << 10 << Pages{1, 3, 5, 6};
        QTest::newRow("open end") << "4-" << 6 << Pages{4, 5, 6};
        QTest::newRow("open start") << "-2" << 6 << Pages{1, 2};
        // A range whose start is above its end names no page at all; it is not swapped.
        QTest::newRow("reversed range names nothing") << "7-5" << 10 << Pages{};
        QTest::newRow("reversed range, other pieces count") << "7-5,2" << 10 << Pages{2};
        // Order and repeats in the text do not matter: 5,1,1-2,5 gives 1, 2, 5.
        QTest::newRow("page order, each once") << "5,1,1-2,5" << 10 << Pages{1, 2, 5};
        // 0 and 12 fall outside a ten-page report and are dropped; 8-20 is clipped to 8-10, and
        // the 9 already given is not repeated.
        QTest::newRow("beyond the report") << "0,9,12,8-20" << 10 << Pages{8, 9, 10};
        // The end of this range does not fit in 32 bits, yet the piece is kept and clipped to the
        // last page.
        QTest::newRow("range past the end clipped") << "9-99999999999999" << 10 << Pages{9, 10};
        QTest::newRow("empty pieces") << ",,2,,,3," << 4 << Pages{2, 3};
        QTest::newRow("letters: piece ignored") << "a,2,b-3,3x" << 5 << Pages{2};
        QTest::newRow("two dashes: piece ignored") << "1-2-3,4" << 5 << Pages{4};
        QTest::newRow("dash alone: piece ignored") << "-,1" << 5 << Pages{1};
        QTest::newRow("decimal: piece ignored") << "1.5,2" << 5 << Pages{2};
        QTest::newRow("nothing valid: nothing, not all") << "abc" << 5 << Pages{};
        // Only ASCII digits count, so the full-width "１" makes its piece invalid.
        QTest::newRow("full-width digits are not numbers") << "１,2" << 5 << Pages{2};
        // With zero pages even a well-formed range names nothing.
        QTest::newRow("no pages") << "1-3" << 0 << Pages{};
    }
    void grammar() {
        QFETCH(QString, text);
        QFETCH(int, pageCount);
        QFETCH(Pages, pages);
        QCOMPARE(TRMPageList::parse(text, pageCount), pages);
    }

    // Pages 1, 3 and 5 to 7 of a ten-page report.
    void sendingOrder_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<int>("oddEven");
        QTest::addColumn<Pages>("sent");
        QTest::newRow("one copy") << 1 << true << int(oeAll) << Pages{1, 3, 5, 6, 7};
        QTest::newRow("two copies collated")
            << 2 << true << int(oeAll) << Pages{1, 3, 5, 6, 7, 1, 3, 5, 6, 7};
        QTest::newRow("two copies, each page twice")
            << 2 << false << int(oeAll) << Pages{1, 1, 3, 3, 5, 5, 6, 6, 7, 7};
        QTest::newRow("odd pages") << 1 << true << int(oeOdd) << Pages{1, 3, 5, 7};
        QTest::newRow("even pages") << 1 << true << int(oeEven) << Pages{6};
        QTest::newRow("odd, three copies collated")
            << 3 << true << int(oeOdd) << Pages{1, 3, 5, 7, 1, 3, 5, 7, 1, 3, 5, 7};
        QTest::newRow("even, two copies") << 2 << false << int(oeEven) << Pages{6, 6};
        // A copy count of zero is treated as one.
        QTest::newRow("no copies count as one") << 0 << false << int(oeAll) << Pages{1, 3, 5, 6, 7};
    }
    void sendingOrder() {
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(int, oddEven);
        QFETCH(Pages, sent);
        // The same list, 1, 3 and 5 to 7 of a ten-page report, is used for every row.
        const TRMPrintSequence s(TRMPageList::parse("1,3,5-7", 10), copies, collate,
                                 TRMOddEven(oddEven));
        QCOMPARE(sequence(s), sent);
    }

    // A thousand copies of a long report are not held in memory at once.
    void manyCopies() {
        // 100000 pages times 1000 collated copies gives a count of 100000000, which is why count
        // and index are qint64.
        const TRMPrintSequence s(TRMPageList::parse("", 100000), 1000, true, oeAll);
        QCOMPARE(s.count(), qint64(100000000));
        // The last index is the last page of the last copy, 100000. Index 100000 is the first
        // position of the second copy, so it gives page 1.
        QCOMPARE(s.pageAt(s.count() - 1), 100000);
        QCOMPARE(s.pageAt(100000), 1);
    }
};

QTEST_GUILESS_MAIN(TestPageList)
#include "tst_PageList.moc"
