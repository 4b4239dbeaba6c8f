// The dictionary of a text column filled from UTF-8 bytes (a database's results): every value
// must get the same code and the same text as when it is given as UTF-16, ill-formed bytes
// included, and lookups must stay right while the dictionary grows to many distinct values.
#include "data/StringDictionary.h"

#include <QtTest>

using namespace kestrane;

class TestStringDictionary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void utf8AndUtf16GiveOneCode_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ascii code") << QByteArray("PO00001234");
        QTest::newRow("chinese name") << QByteArray("华联食品有限公司");
        QTest::newRow("mixed") << QByteArray("蓝月亮洗衣液2kg");
        QTest::newRow("outside the basic plane") << QByteArray("商品\xF0\x9F\x98\x80号");
        QTest::newRow("byte order mark first") << QByteArray("\xEF\xBB\xBF"
                                                             "abc");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("stray continuation byte") << QByteArray("ab\x80"
                                                               "c");
        QTest::newRow("invalid lead byte") << QByteArray("\xFF");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80");
        QTest::newRow("cut-off sequence") << QByteArray("总\xE5\xBA");
    }
    void utf8AndUtf16GiveOneCode() {
        QFETCH(QByteArray, utf8);
        const QString text = QString::fromUtf8(utf8);
        for (bool utf8First : {true, false}) {
            StringDictionary dict;
            dict.intern(u"其他");
            const uint32_t first = utf8First ? dict.internUtf8(utf8) : dict.intern(text);
            dict.intern(u"另一个");
            const uint32_t second = utf8First ? dict.intern(text) : dict.internUtf8(utf8);
            QCOMPARE(second, first);
            QCOMPARE(dict.internUtf8(utf8), first);
            QCOMPARE(dict.at(first).toString(), text);
            QCOMPARE(dict.size(), 3u);
        }
    }

    void illFormedBytesOfOneTextShareItsCode() {
        // Both decode to U+FFFD, the text a replacement makes of them.
        StringDictionary dict;
        const uint32_t a = dict.internUtf8("\xFF");
        const uint32_t b = dict.internUtf8("\xFE");
        QCOMPARE(b, a);
        QCOMPARE(dict.intern(u"\uFFFD"), a);
        QCOMPARE(dict.size(), 1u);
        // The value after them is looked up for itself.
        const uint32_t empty = dict.internUtf8("");
        QVERIFY(empty != a);
        QCOMPARE(dict.at(empty).size(), 0);
    }

    void manyDistinctValuesKeepTheirCodes() {
        StringDictionary dict;
        const int n = 200000;
        std::vector<QByteArray> values;
        for (int i = 0; i < n; ++i)
            values.push_back(
                (i % 3 ? QStringLiteral("单据%1") : QStringLiteral("PO%1")).arg(i).toUtf8());
        for (int i = 0; i < n; ++i) {
            QCOMPARE(dict.internUtf8(values[std::size_t(i)]), uint32_t(i));
            if (i % 997 == 0) // a run of equal values in between
                QCOMPARE(dict.internUtf8(values[std::size_t(i)]), uint32_t(i));
        }
        dict.squeeze();
        for (int i = n - 1; i >= 0; i -= 7) {
            QCOMPARE(dict.internUtf8(values[std::size_t(i)]), uint32_t(i));
            QCOMPARE(dict.intern(QString::fromUtf8(values[std::size_t(i)])), uint32_t(i));
        }
        QCOMPARE(dict.size(), uint32_t(n));
    }
};

QTEST_GUILESS_MAIN(TestStringDictionary)
#include "TestStringDictionary.moc"
