/*
 * Checks the GBK helpers against fixed examples and then, exhaustively, against Qt's own GBK
 * converter. The checks cover encoding, decoding, byte length, and cutting text to a byte count
 * without splitting a character.
 */
#include "common/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

using namespace kestrane;

class TestGbk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codec_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "f_Bmbm = '01'" << QByteArray("f_Bmbm = '01'");
        QTest::newRow("chinese") << "宋体" << QByteArray::fromHex("cbcecce5");
        QTest::newRow("mixed") << "合计:12条" << QByteArray::fromHex("bacfbcc63a3132ccf5");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void codec() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(gbk::encode(text), bytes);
        QCOMPARE(gbk::decode(bytes), text);
        // byteLength must agree with the size of the encoded bytes.
        QCOMPARE(gbk::byteLength(text), bytes.size());
    }

    void unencodableBecomesQuestionMark() {
        const QString text = QString::fromUtf8("a😀b");
        // A character outside GBK becomes a single '?' byte and is counted as one byte.
        QCOMPARE(gbk::encode(text), QByteArray("a?b"));
        QCOMPARE(gbk::byteLength(text), 3);
    }

    void invalidBytesNeverFail() {
        const QString text = gbk::decode(QByteArray::fromHex("41ff"));
        // Only the readable leading 'A' is checked; what the stray byte turns into is left open.
        QVERIFY(text.startsWith(u'A'));
    }

    // Every two-byte code and the byte 0x80, alone and between other text, read as the
    // converter reads them; every character read back written as the converter writes it.
    void everyCodeAsTheConverterHasIt() {
        // With Stateless, every call starts afresh, so one input cannot leave a half-read code
        // that changes the next.
        QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
        QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
        // These are lone bytes: 0x80, a lead byte with no trail, and 0xFF.
        QList<QByteArray> codes{QByteArray("\x80"), QByteArray("\x81"), QByteArray("\xff")};
        // Every lead from 0x81 to 0xFE with every trail from 0x30 to 0xFF gives 126 × 208 = 26208
        // codes, the invalid ones included, and those must decode just as the converter decodes
        // them.
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x30; trail <= 0xFF; ++trail)
                codes.append(QByteArray().append(char(lead)).append(char(trail)));
        QStringList wrongs;
        int characters = 0;
        for (const QByteArray& code : codes) {
            // Each code is read alone and again between 'a' and a fixed two-byte pair, so reading
            // past a character boundary would show up.
            for (const QByteArray& bytes : {code, QByteArray("a" + code + "\xcb\xce")}) {
                const QString expected = decoder(bytes);
                if (gbk::decode(bytes) != expected)
                    wrongs << "decode " + QString::fromLatin1(bytes.toHex());
            }
            const QString text = decoder(code);
            // Only codes that read as one real character are checked for encoding.
            if (text.size() != 1 || text[0] == QChar::ReplacementCharacter)
                continue;
            ++characters;
            const QByteArray expected = encoder(text);
            if (gbk::encode(text) != expected || gbk::encode(QString(u"x" + text)) != "x" + expected)
                wrongs << "encode " + QString::fromLatin1(code.toHex());
        }
        // The count keeps the loop from passing while checking almost nothing.
        QVERIFY2(characters > 20000, qPrintable(QString::number(characters)));
        // At most the first ten failures are printed.
        QVERIFY2(wrongs.isEmpty(), qPrintable(wrongs.mid(0, 10).join(u", ")));
    }

    void truncateKeepsWholeCharacters() {
        // "ab宋体" takes 6 bytes, 2 for the letters and 2 for each character. A 5-byte limit would
        // split 体, so 体 is dropped, and 1 byte cannot hold 宋 at all.
        QCOMPARE(gbk::truncateToBytes("ab宋体", 5), QString("ab宋"));
        QCOMPARE(gbk::truncateToBytes("ab宋体", 6), QString("ab宋体"));
        QCOMPARE(gbk::truncateToBytes("宋", 1), QString());
    }
};

QTEST_GUILESS_MAIN(TestGbk)
#include "TestGbk.moc"
