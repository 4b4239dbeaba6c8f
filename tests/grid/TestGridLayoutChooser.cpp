/*
 * Tests how the column grid saves and reloads its per-column layout in INI files and how the
 * column chooser dialog changes the grid. The layout tests write a `[section]` with one
 * `field=visible,width` line per column, in GBK encoding, into a temporary folder, then check what
 * `LoadColumnLayout` makes of each entry. The chooser tests install a `ScriptedModalRunner` so
 * that `ChooseColumns` runs a queued script against the dialog instead of waiting for a user, and
 * they record every message box it raises. The colour test writes the shared user INI file before
 * building the chooser, because the chooser reads its colours when it is constructed.
 */
#include "common/Gbk.h"
#include "common/IniProfile.h"
#include "grid/TAdvDBGridEh.h"
#include "grid/TFrmChooseDBFields.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ScriptedModalRunner.h"
#include "ui/widgets/TFlatButton.h"
#include "ui/widgets/TShape.h"

#include <QHeaderView>
#include <QListWidget>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::grid;

namespace {

// Gives every test the same three columns at design widths 70, 90 and 80, so a width of 90 on
// column 1 means the loaded entry was ignored.
void addColumns(TAdvDBGridEh& grid) {
    grid.addColumn("f_Bmbm", "部门编码", 70);
    grid.addColumn("f_Bmmc", "部门名称", 90);
    grid.addColumn("f_Gjje", "购进金额", 80);
}

} // namespace

class TestGridLayoutChooser : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Appends a separator so that a file name can be concatenated directly;
    // `saveWritesEveryColumnInOrder` passes the bare path instead, to check that the grid adds one
    // itself.
    QString folder() const { return m_dir.path() + u'/'; }

private Q_SLOTS:
    // A missing layout file is not an error: loading it resets each column to visible at its
    // design width, even one hidden just before.
    void noFileShowsEverythingAtDesignWidths() {
        TAdvDBGridEh grid;
        addColumns(grid);
        grid.column(1)->setVisible(false);
        grid.LoadColumnLayout("none.ini", "FrmKestrane0", folder());
        QVERIFY(grid.column(1)->Visible());
        QCOMPARE(grid.column(1)->Width(), 90);
    }

    // Each row puts one `f_Bmmc` entry under the section and gives the column's Tag before
    // loading; visible and width are what the loader must end with.
    void entries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("width");
        QTest::newRow("hidden, width 120") << "0,120" << 0 << false << 120;
        QTest::newRow("width not a number") << "1,abc" << 0 << true << 90;
        QTest::newRow("width 0 keeps") << "1,0" << 0 << true << 90;
        // An entry without a comma leaves the column hidden with width 1.
        QTest::newRow("no comma") << "1" << 0 << false << 1;
        // A `$` prefix is read as hexadecimal, so `$40` gives 64.
        QTest::newRow("hex width") << "1,$40" << 0 << true << 64;
        QTest::newRow("width with leading space") << "1, 50" << 0 << true << 50;
        QTest::newRow("negative width ignored") << "1,-5" << 0 << true << 90;
        // Tag 1 hides the column whatever the entry says, while tag 2 takes the visibility from
        // the entry; the width comes from the entry in both cases.
        QTest::newRow("tag 1 always hidden") << "1,150" << 1 << false << 150;
        QTest::newRow("tag 2 follows the entry") << "1,150" << 2 << true << 150;
        // Widths above the cap come back as 1000, both for a value that fits in an int (5000) and
        // for one that does not (99999999999).
        QTest::newRow("slip of the keyboard") << "1,99999999999" << 0 << true << 1000;
        QTest::newRow("wider than a screen") << "1,5000" << 0 << true << 1000;
    }
    void entries() {
        QFETCH(QString, entry);
        QFETCH(int, tag);
        QFETCH(bool, visible);
        QFETCH(int, width);
        QFile file(folder() + "layout.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The entry is encoded as GBK with CRLF line ends, the same form `SaveColumnLayout`
        // writes.
        file.write(gbk::encode(QString(u"[FrmKestrane2]\r\nf_Bmmc=" + entry + u"\r\n")));
        file.close();
        TAdvDBGridEh grid;
        addColumns(grid);
        grid.column(1)->Tag = tag;
        grid.LoadColumnLayout("layout.ini", "FrmKestrane2", folder());
        QCOMPARE(grid.column(1)->Visible(), visible);
        QCOMPARE(grid.column(1)->Width(), width);
    }

    void saveWritesEveryColumnInOrder() {
        TAdvDBGridEh grid;
        addColumns(grid);
        grid.column(0)->setWidth(55);
        grid.column(2)->setVisible(false);
        grid.SaveColumnLayout("save.ini", "FrmKestrane5", m_dir.path()); // no trailing separator
        QFile file(folder() + "save.ini");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Latin-1 decoding is enough here because the saved text holds only ASCII; each column
        // gets one line, in column order, as its visibility flag (1 or 0) followed by its width.
        QCOMPARE(QString::fromLatin1(file.readAll()),
                 QString("[FrmKestrane5]\r\nf_Bmbm=1,55\r\nf_Bmmc=1,90\r\nf_Gjje=0,80\r\n"));

        // And it comes back on another grid.
        TAdvDBGridEh again;
        addColumns(again);
        again.LoadColumnLayout("save.ini", "FrmKestrane5", folder());
        QCOMPARE(again.column(0)->Width(), 55);
        QVERIFY(!again.column(2)->Visible());
        QCOMPARE(again.column(2)->Width(), 80);
    }

    void emptyDirectoryMeansTheUsersFile() {
        // Test mode points QStandardPaths at test locations, so the user's real INI files are not
        // touched; the process id keeps parallel runs from sharing a file.
        QStandardPaths::setTestModeEnabled(true);
        const QString name =
            QStringLiteral("test_grid_%1.ini").arg(QCoreApplication::applicationPid());
        TAdvDBGridEh grid;
        addColumns(grid);
        grid.SaveColumnLayout(name, "S", "");
        QCOMPARE(ReadIniValue(name, "S", "f_Bmmc", "", ""), QString("1,90"));
        // An empty directory means the user's INI file, read back through `ReadIniValue` with an
        // empty directory; the administrator copy must not be created.
        QVERIFY(!QFile::exists(AdministratorIniFilePath(name)));
        QVERIFY(QFile::remove(IniFilePath(name, "")));
    }

    // Column 2 has Tag 2, so the list offers only two columns; with one frozen column, OK is
    // refused until at least two are checked.
    void chooserKeepsMoreThanTheFrozenColumns() {
        TAdvDBGridEh grid;
        addColumns(grid);
        grid.column(2)->Tag = 2; // not offered
        grid.setFrozenCols(1);
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner scope(runner);
        runner.queueDialog([](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>("ltvChoose");
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->item(1)->text(), QString("部门名称"));
            // `btnno` is expected to clear every check, so that after item 0 is checked exactly
            // one column is selected.
            QTest::mouseClick(dialog.findChild<QAbstractButton*>("btnno"), Qt::LeftButton);
            list->item(0)->setCheckState(Qt::Checked);
            QTest::mouseClick(dialog.findChild<QAbstractButton*>("btnok"), Qt::LeftButton);
            QVERIFY(dialog.isVisible());           // one column is not more than one frozen column
            QTest::keyClick(list, Qt::Key_Escape); // Escape inside the list does not close
            QVERIFY(dialog.isVisible());
            list->item(1)->setCheckState(Qt::Unchecked);
            // `btnAll` checks both items again, and unchecking item 0 brings the count back to
            // one, so the second OK also raises the warning.
            QTest::mouseClick(dialog.findChild<QAbstractButton*>("btnAll"), Qt::LeftButton);
            list->item(0)->setCheckState(Qt::Unchecked);
            QTest::mouseClick(dialog.findChild<QAbstractButton*>("btnok"), Qt::LeftButton);
            QVERIFY(dialog.isVisible()); // still one
        });
        grid.ChooseColumns();
        // Exactly two warnings, one for each refused OK; the grid's columns stay as they were.
        QCOMPARE(runner.messages().size(), 2);
        QCOMPARE(runner.messages()[0].text, QString("所选列数必须大于固定列数!"));
        QCOMPARE(runner.messages()[0].caption, QString("警告"));
        QCOMPARE(runner.messages()[0].flags, ui::MbOk | ui::MbIconWarning);
        QVERIFY(grid.column(0)->Visible() && grid.column(1)->Visible()); // nothing changed

        grid.setFrozenCols(0); // after a query: one column suffices
        runner.clear();
        runner.queueDialog([](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>("ltvChoose");
            list->item(0)->setCheckState(Qt::Unchecked);
            QTest::mouseClick(dialog.findChild<QAbstractButton*>("btnok"), Qt::LeftButton);
        });
        grid.ChooseColumns();
        QVERIFY(runner.messages().isEmpty());
        QVERIFY(!grid.column(0)->Visible());
        QVERIFY(grid.column(1)->Visible());
        QVERIFY(grid.column(2)->Visible()); // not offered, untouched

        // Cancel discards the unchecked item, so column 1 stays visible.
        runner.queueDialog([](QDialog& dialog) {
            dialog.findChild<QListWidget*>("ltvChoose")->item(1)->setCheckState(Qt::Unchecked);
            QTest::mouseClick(dialog.findChild<QAbstractButton*>("btncancel"), Qt::LeftButton);
        });
        grid.ChooseColumns();
        QVERIFY(grid.column(1)->Visible());
    }

    // "恢复默认列" shows every offered column again with the width that fits its title.
    void chooserRestoresTheDesignedColumns() {
        TAdvDBGridEh grid;
        addColumns(grid);
        grid.column(0)->setVisible(false);
        grid.column(1)->setWidth(700);
        grid.column(2)->setWidth(3);
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner scope(runner);
        int result = 0;
        // The result is captured inside the script because the dialog is gone once `ChooseColumns`
        // returns; the default button must close it with `IdYes`.
        runner.queueDialog([&result](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QAbstractButton*>("btnDefault"), Qt::LeftButton);
            result = dialog.result();
        });
        grid.ChooseColumns();
        QCOMPARE(result, int(ui::IdYes));
        // Each restored width must be at least the header font's advance for the caption and less
        // than 60 pixels beyond it, which covers both the 700 and the 3 set above.
        const QFontMetrics titles(grid.horizontalHeader()->font());
        for (int c = 0; c < grid.columnCount(); ++c) {
            QVERIFY(grid.column(c)->Visible());
            const int title = titles.horizontalAdvance(grid.column(c)->caption());
            QVERIFY2(grid.column(c)->Width() >= title && grid.column(c)->Width() < title + 60,
                     qPrintable(QString::number(grid.column(c)->Width())));
        }
    }

    // Each row gives the `[ColorOption]` lines of the user INI file and the background and line
    // colours the chooser must show.
    void chooserColours_data() {
        QTest::addColumn<QString>("ini"); // [ColorOption] lines, empty for no file
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("line");
        QTest::newRow("defaults") << "" << 15528176 << 12349763;
        QTest::newRow("user colours") << "backcolor=255\r\nlinecolor=65280\r\n" << 255 << 65280;
        // With `colorstyle=0` the chooser keeps its design colours and ignores the `backcolor`
        // line.
        QTest::newRow("style 0 keeps the design") << "colorstyle=0\r\nbackcolor=255\r\n"
                                                  << int(ui::kDesignYellow) << int(ui::clGreen);
    }
    void chooserColours() {
        QFETCH(QString, ini);
        QFETCH(int, back);
        QFETCH(int, line);
        const QString path = IniFilePath(kUserIniFile, QString());
        QFile::remove(path);
        // The QFile goes out of scope at the end of this block, which closes it and flushes the
        // text before the chooser reads the file.
        if (!ini.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(gbk::encode(QString(u"[ColorOption]\r\n" + ini)));
        }
        // The guard removes the file even when a QCOMPARE fails and returns early, so a later row
        // never sees a stale file.
        auto cleanUp = qScopeGuard([&] { QFile::remove(path); });
        TAdvDBGridEh grid;
        addColumns(grid);
        // The list and the OK button take the background colour, while the button border and the
        // shape's pen take the line colour.
        TFrmChooseDBFields chooser(&grid, &grid);
        QCOMPARE(chooser.ltvChoose->color(), back);
        QCOMPARE(chooser.btnok->color(), back);
        QCOMPARE(chooser.btnok->colorBorder(), line);
        QCOMPARE(chooser.zvxShape->penColor(), line);
    }
};

QTEST_MAIN(TestGridLayoutChooser)
#include "TestGridLayoutChooser.moc"
