// The operator code as the host hands it to the module: a length byte and GBK bytes, at most
// 255 of them, never ending inside a character.
#include "common/Gbk.h"
#include "host/CountedShortString.h"

#include <QtTest>

using namespace kestrane;

class tst_CountedShortString : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("arrives");
        QTest::newRow("digits") << u"0001"_qs << u"0001"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("chinese") << u"王五"_qs << u"王五"_qs;
        // 200 two-byte characters: 127 fit in 255 bytes, the 128th would be cut in half.
        QTest::newRow("chinese beyond the limit") << QString(200, u'王') << QString(127, u'王');
        QTest::newRow("ends on the limit")
            << u"a"_qs + QString(200, u'王') << u"a"_qs + QString(127, u'王');
        QTest::newRow("latin beyond the limit") << QString(300, u'x') << QString(255, u'x');
    }
    void encodes() {
        QFETCH(QString, code);
        QFETCH(QString, arrives);
        const QByteArray bytes = host::countedShortString(code);
        QVERIFY(!bytes.isEmpty());
        const int length = uint8_t(bytes[0]);
        QCOMPARE(qsizetype(length), bytes.size() - 1);
        QCOMPARE(gbk::decode(bytes.mid(1)), arrives);
        QCOMPARE(bytes.mid(1), gbk::encode(arrives));
    }
};

QTEST_APPLESS_MAIN(tst_CountedShortString)
#include "tst_CountedShortString.moc"
