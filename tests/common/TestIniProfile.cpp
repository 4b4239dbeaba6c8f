/*
 * Exercises the INI helpers on files in a temporary folder. The tests cover reading with defaults
 * and case-insensitive names, and writing that keeps every other line byte for byte. They also
 * check GBK storage, the 2047-character cut and errors that name the path. The last test checks
 * the split between the user's file and the administrator's file beside the program. initTestCase
 * must run first so the user's location points at Qt's test folders.
 */
#include "common/Error.h"
#include "common/Gbk.h"
#include "common/IniProfile.h"

#include <QtTest>

using namespace kestrane;

class TestIniProfile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The trailing '/' is needed because the helpers join folder and file name by plain
    // concatenation, as pathRule shows.
    QString folder() const { return m_dir.path() + u'/'; }

    // An unreadable file reads as empty text; otherwise its bytes are decoded as GBK, the encoding
    // the helpers write.
    QString fileText(const QString& name) const {
        QFile f(folder() + name);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return gbk::decode(f.readAll());
    }
    // A failed QVERIFY here fails the test and returns only from this helper.
    void writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile f(folder() + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private Q_SLOTS:
    // Test mode redirects GenericConfigLocation, so the user-file tests never touch the real
    // settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void missingFileGivesDefault() {
        // A missing file is no error; the default comes back.
        QCOMPARE(ReadIniValue("none.ini", "S", "K", "dflt", folder()), QString("dflt"));
    }

    void handEditedFileIsReadCaseInsensitively() {
        // Written by hand in an editor: odd spacing, comments, CRLF and LF mixed, GBK text.
        writeBytes("hand.ini",
                   gbk::encode(u"; settings\r\n[ColorOption]\r\n  FormColor = 12632256 \n"
                               u"[网格]\nWidth=80\r\nTitle=\"部门 名称\"\r\n"));
        // Section and key match regardless of case, and spaces around the value are trimmed.
        QCOMPARE(ReadIniValue("hand.ini", "coloroption", "FORMCOLOR", "", folder()),
                 QString("12632256"));
        QCOMPARE(ReadIniValue("hand.ini", "网格", "width", "", folder()), QString("80"));
        // Surrounding quotes are removed while the inner space is kept.
        QCOMPARE(ReadIniValue("hand.ini", "网格", "Title", "", folder()), QString("部门 名称"));
        // A key from another section is not found, so the default comes back.
        QCOMPARE(ReadIniValue("hand.ini", "网格", "FormColor", "none", folder()), QString("none"));
    }

    void writePreservesOtherSectionsAndKeys() {
        writeBytes("keep.ini", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
        WriteIniValue("keep.ini", "a", "Y", "20", folder()); // replaces y in [A]
        WriteIniValue("keep.ini", "A", "w", "4", folder());  // appended to [A], before [B]
        WriteIniValue("keep.ini", "C", "v", "5", folder());  // new section at the end
        // The replaced line takes the written key's spelling "Y", and the blank line before [B]
        // survives.
        QCOMPARE(fileText("keep.ini"),
                 QString("[A]\r\nx=1\r\nY=20\r\nw=4\r\n\r\n[B]\r\nz=3\r\n[C]\r\nv=5\r\n"));
        QCOMPARE(ReadIniValue("keep.ini", "b", "Z", "", folder()), QString("3"));
    }

    void gbkValueRoundTrip() {
        WriteIniValue("gbk.ini", "TFrmKestrane明细", "列", "供应商名称", folder());
        QCOMPARE(ReadIniValue("gbk.ini", "TFrmKestrane明细", "列", "", folder()),
                 QString("供应商名称"));
        // The file holds GBK bytes, not UTF-8.
        QFile f(folder() + "gbk.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(QByteArray::fromHex("b9a9d3a6c9ccc3fbb3c6")));
    }

    void valueIsCutAt2047Characters() {
        WriteIniValue("long.ini", "S", "K", QString(3000, u'x'), folder());
        // 3000 characters are written and only the first 2047 read back.
        QCOMPARE(ReadIniValue("long.ini", "S", "K", "", folder()).size(), 2047);
    }

    void refusedWriteNamesThePath() {
        const QString missingFolder = folder() + "no/such/dir/";
        try {
            // A missing folder is not created; the write throws with the full path in its message.
            WriteIniValue("x.ini", "S", "K", "v", missingFolder);
            QFAIL("write into a missing folder succeeded");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(missingFolder + "x.ini"), qPrintable(e.message()));
        }
        writeBytes("ro.ini", "[S]\r\nK=old\r\n");
        QFile::setPermissions(folder() + "ro.ini", QFile::ReadOwner);
        // Where a read-only mark does not stop writing, the test stops here instead of failing.
        if (QFileInfo(folder() + "ro.ini").isWritable())
            QSKIP("running with rights that ignore file permissions");
        QVERIFY_THROWS_EXCEPTION(Error, WriteIniValue("ro.ini", "S", "K", "new", folder()));
        // A refused write leaves the old value in place.
        QCOMPARE(ReadIniValue("ro.ini", "S", "K", "", folder()), QString("old"));
    }

    // Lines of other programs, in whatever encoding, go back byte for byte; only the line
    // written changes (a last line without its line end gets one when a line follows it).
    void writeKeepsTheBytesOfOtherLines() {
        const QByteArray utf8 = QStringLiteral("[其他程序]\r\n名称=测试值\n; 注释\r\n").toUtf8();
        // The last line has no line end; the expected bytes below show CRLF added to it once
        // f_Spmc follows.
        writeBytes("shared.ini", utf8 + "[FrmKestrane0]\r\nf_Csmc=1,80\r\nf_Djh=1,60");
        WriteIniValue("shared.ini", "FrmKestrane0", "f_Csmc", "1,99", folder());
        WriteIniValue("shared.ini", "FrmKestrane0", "f_Spmc", "0,70", folder());
        QFile f(folder() + "shared.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(),
                 utf8 + "[FrmKestrane0]\r\nf_Csmc=1,99\r\nf_Djh=1,60\r\nf_Spmc=0,70\r\n");
    }

    void pathRule() {
        // The folder is joined by plain concatenation, with no separator added.
        QCOMPARE(IniFilePath("Zanvexpos.ini", "/tmp/x"), QString("/tmp/xZanvexpos.ini"));
        const QString userFile =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            "/kestrane/Zanvexpos.ini";
        QCOMPARE(IniFilePath("Zanvexpos.ini", ""), userFile);
        // Both "" and "\\" mean the user's file under GenericConfigLocation/kestrane.
        QCOMPARE(IniFilePath("Zanvexpos.ini", "\\"), userFile);
        QCOMPARE(AdministratorIniFilePath("Zanvexpos.ini"),
                 QCoreApplication::applicationDirPath() + "/Zanvexpos.ini");
    }

    // Without a folder the administrator's file beside the program gives the defaults and is
    // never written; the user's changes go to the user's own folder, which is read first.
    void userFileFirstAdministratorsBesideTheProgram() {
        // The process id keeps concurrent runs from sharing the administrator's file beside the
        // program.
        const QString name =
            QStringLiteral("test_common_ini_%1.ini").arg(QCoreApplication::applicationPid());
        const QString administrators = AdministratorIniFilePath(name);
        const QByteArray defaults = "[S]\r\nK=admin\r\nL=admin\r\n";
        {
            QFile f(administrators);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(defaults);
        }
        // An empty folder sends the write to the user's file.
        WriteIniValue(name, "S", "K", "user", "");
        QCOMPARE(ReadIniValue(name, "S", "K", "", ""), QString("user"));
        // L is absent from the user's file, so the administrator's value is read.
        QCOMPARE(ReadIniValue(name, "S", "L", "", ""), QString("admin"));
        QCOMPARE(IniFileHolding(name, "S", "K"), IniFilePath(name, ""));
        QCOMPARE(IniFileHolding(name, "S", "L"), administrators);
        QFile f(administrators);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The administrator's file is left byte for byte as written.
        QCOMPARE(f.readAll(), defaults);
        f.close();
        // Both files are removed so that later runs start clean.
        QVERIFY(QFile::remove(administrators));
        QVERIFY(QFile::remove(IniFilePath(name, "")));
    }
};

QTEST_GUILESS_MAIN(TestIniProfile)
#include "TestIniProfile.moc"
