#include "common/Error.h"
#include "common/PrivateFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kestrane;

// The private folder is made under XDG_RUNTIME_DIR, pointed at a fresh temporary folder for
// each case; what somebody else may have placed there beforehand is the case's setup.
class TestPrivateFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createdOwnerOnly() {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString dir = privateUserDir();
        QCOMPARE(dir, runtime.path() + "/kestrane");
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(dir).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QCOMPARE(gridSideFilePath(), dir + "/~superfile.tmp");
        QCOMPARE(privateUserDir(), dir); // the second call finds it as it left it
    }

    void refusedWhenNotPrivate_data() {
        QTest::addColumn<QString>("setup");
        QTest::newRow("link to a shared folder") << "link";
        QTest::newRow("folder readable by others") << "open";
        QTest::newRow("plain file in its place") << "file";
    }
    void refusedWhenNotPrivate() {
        QFETCH(QString, setup);
        QTemporaryDir runtime, elsewhere;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString dir = runtime.path() + "/kestrane";
        if (setup == "link")
            QVERIFY(QFile::link(elsewhere.path(), dir));
        else if (setup == "open")
            QVERIFY(::mkdir(QFile::encodeName(dir).constData(), 0777) == 0 &&
                    ::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        else {
            QFile f(dir);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY_THROWS_EXCEPTION(Error, privateUserDir());
        QVERIFY(!isPrivateDir(dir));
    }

    void sharedRuntimeFolderNotUsed() {
        // A runtime folder others can write is passed over for the user's cache location.
        QTemporaryDir runtime, home;
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0777) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path()));
        QCOMPARE(privateUserDir(), home.path() + "/kestrane");
    }
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "TestPrivateFiles.moc"
