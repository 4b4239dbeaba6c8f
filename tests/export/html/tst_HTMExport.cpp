// The HTML export: one file per page named after the chosen file, navigation links between
// them, every printed text as positioned text that an HTML parser reads back exactly (however
// hostile), and pictures as PNG files beside the pages.
#include "../../report/PreparedPages.h"

#include "export/html/HtmlText.h"
#include "export/html/TRMHTMExport.h"
#include "report/TRMReport.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/export/TRMPageText.h"
#include "report/model/TRMPictureView.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QCheckBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::exporting;
using namespace kestrane::report;

namespace {

// Text that would break out of an element, open a script, start an entity or attribute quote, or
// open an unterminated comment if written raw; pagesReadBack expects it back from the parser
// character for character, so every one of these must be escaped.
const QString kHostile = QStringLiteral("</div><script>alert('x')</script> & \"引号\" <!-- a");

// What html_check.py read, by file name.
QJsonObject parsed(const QStringList& files, QString* failure) {
    // Runs the checker script on all files at once and reads a JSON object keyed by the paths it
    // was given; stderr becomes the failure text.
    QProcess check;
    check.start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral(HTML_CHECK_SCRIPT)} + files);
    // A timeout after 60 s or a nonzero exit both give an empty object, which callers treat as
    // failure through QVERIFY2 on the returned object's emptiness.
    if (!check.waitForFinished(60000) || check.exitCode() != 0) {
        *failure = QString::fromUtf8(check.readAllStandardError());
        return {};
    }
    const QJsonObject all = QJsonDocument::fromJson(check.readAllStandardOutput()).object();
    // Keys are cut to bare file names so tests can look up "week.htm" whatever the temporary
    // directory is; two paths with the same name would keep only the later entry.
    QJsonObject byName;
    for (auto it = all.begin(); it != all.end(); ++it)
        byName.insert(QFileInfo(it.key()).fileName(), it.value());
    return byName;
}

// Flattens a JSON array into strings; an entry that is not a string becomes an empty string, so a
// wrong type shows up as a mismatch rather than being skipped.
QStringList strings(const QJsonValue& array) {
    QStringList out;
    for (const QJsonValue& v : array.toArray())
        out << v.toString();
    return out;
}

// The navigation as "text>target" ("text" alone when the entry leads nowhere).
QStringList navigation(const QJsonObject& page) {
    QStringList out;
    for (const QJsonValue& v : page.value("links").toArray()) {
        // Each link is a two-element array of text and target; a null target means the entry is
        // printed without an address, e.g. "上一页" on the first page, while ["下一页","week0002.htm"]
        // gives "下一页>week0002.htm".
        const QJsonArray entry = v.toArray();
        out << (entry.at(1).isNull() ? entry.at(0).toString()
                                     : entry.at(0).toString() + u'>' + entry.at(1).toString());
    }
    return out;
}

} // namespace

// Each test runs with the scripted modal runner installed, so any dialog the filter opens is
// answered by a closure queued with queueDialog instead of blocking.
class tst_HTMExport : public QObject {
    Q_OBJECT

    ui::ScriptedModalRunner runner;
    // Held by pointer so init can build a fresh scope after clearing leftover queued dialogs and
    // cleanup can end it before the next test.
    std::unique_ptr<ui::ScopedModalRunner> scope;

private Q_SLOTS:
    void init() {
        runner.clear();
        scope = std::make_unique<ui::ScopedModalRunner>(runner);
    }
    void cleanup() { scope.reset(); }

    void registersWithDescriptionAndMask() {
        TRMHTMExport filter;
        // The registry lookup by class name must return this very instance, so constructing the
        // filter is what registers it.
        QCOMPARE(TRMExportFilterRegistry::find(
                     QString::fromLatin1(TRMHTMExport::staticMetaObject.className())),
                 &filter);
        QCOMPARE(filter.description(), QStringLiteral("HTML 文件"));
        QCOMPARE(filter.mask(), QStringLiteral("*.htm"));
    }

    void fileNames_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("pictureFile");
        // Page index 0 keeps the chosen name; later pages append the 1-based number padded to four
        // digits (index 1 gives 0002), and index 9999 gives 10000 without truncation.
        QTest::newRow("first page") << 0 << 1 << "/rep/week.htm"
                                    << "/rep/week0001-1.png";
        QTest::newRow("second page") << 1 << 3 << "/rep/week0002.htm"
                                     << "/rep/week0002-3.png";
        QTest::newRow("ten-thousandth page") << 9999 << 12 << "/rep/week10000.htm"
                                             << "/rep/week10000-12.png";
    }
    void fileNames() {
        QFETCH(int, index);
        QFETCH(int, picture);
        QFETCH(QString, page);
        QFETCH(QString, pictureFile);
        const QString chosen = QStringLiteral("/rep/week.htm");
        QCOMPARE(TRMHTMExport::pageFileName(chosen, index), page);
        QCOMPARE(TRMHTMExport::pictureFileName(chosen, index, picture), pictureFile);
    }

    void escaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        // An existing entity is not trusted: its ampersand is escaped again, so "&amp;" becomes
        // "&amp;amp;".
        QTest::newRow("markup") << "<b>&amp;</b>"
                                << "&lt;b&gt;&amp;amp;&lt;/b&gt;";
        QTest::newRow("quotes") << "\"a\" 'b'"
                                << "&quot;a&quot; &#39;b&#39;";
        // Characters below 0x20 and 0x7f are dropped, except tab.
        QTest::newRow("control characters dropped, tab kept") << "a\x01\x1f\tb\x7f"
                                                              << "a\tb";
        QTest::newRow("surrogate pair kept") << "x\U0001F600y"
                                             << "x\U0001F600y";
        // A valid surrogate pair survives while an unpaired high surrogate is removed.
        QTest::newRow("lone surrogate dropped")
            << QStringLiteral("x") + QChar(0xD800) + u'y' << "xy";
        QTest::newRow("Chinese as it is") << "合计：¥12"
                                          << "合计：¥12";
    }
    void escaping() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(htmlEscaped(text), escaped);
    }

    // Three pages: three files and the picture of page 3, nothing else; each page's texts
    // read back as the page printed them; the links lead to the right neighbours.
    void pagesReadBack() {
        TRMReport report;
        report.ShowProgress = false;
        testing::addNumberedPages(report, 2);
        // Pages 1 and 2 come from addNumberedPages; the third holds the hostile memo and one
        // picture, so only page 3 should produce a PNG.
        testing::addPreparedPage(report, [](TRMPage& page) {
            testing::preparedMemo(page, QStringLiteral("hostile"), kHostile, QRect(40, 60, 600, 30))
                ->setFrameTyp(15);
            auto* picture = new TRMPictureView;
            picture->Left = 100;
            picture->Top = 200;
            picture->Width = 80;
            picture->Height = 40;
            // The colour value reads back as pure red at the picture's centre, so its low byte is
            // red.
            picture->FillColor = 0x0000FF;
            page.addView(picture);
        });
        QTemporaryDir dir;
        TRMHTMExport filter;
        filter.ShowDialog = false;
        const QString chosen = dir.filePath(QStringLiteral("week.htm"));
        QVERIFY(report.ExportTo(&filter, chosen));
        // Sorted by name: three pages and one picture, with no stylesheet or other extra file
        // written.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 QStringList({"week.htm", "week0002.htm", "week0003-1.png", "week0003.htm"}));
        const QImage picture(dir.filePath(QStringLiteral("week0003-1.png")));
        QVERIFY(!picture.isNull());
        // (40, 20) is the centre of the 80 × 40 picture.
        QCOMPARE(picture.pixelColor(40, 20), QColor(Qt::red));

        QString failure;
        const QJsonObject pages = parsed({chosen, dir.filePath(QStringLiteral("week0002.htm")),
                                          dir.filePath(QStringLiteral("week0003.htm"))},
                                         &failure);
        QVERIFY2(!pages.isEmpty(), qPrintable(failure));
        const QStringList names{"week.htm", "week0002.htm", "week0003.htm"};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject page = pages.value(names[i]).toObject();
            // Each page's texts must equal, in order, what the prepared page prints, and the title
            // uses the chosen name without extension plus page i+1 of 3.
            QCOMPARE(strings(page.value("texts")), TRMPageText::texts(*report.EMFPages(), i));
            QCOMPARE(page.value("title").toString(), QStringLiteral("week - %1/3").arg(i + 1));
        }
        // On the first page "first" and "previous" lead nowhere, not even to the page itself; on
        // the last page "next" and "last" lead nowhere.
        QCOMPARE(navigation(pages.value("week.htm").toObject()),
                 QStringList({"第一页", "下一页>week0002.htm", "上一页", "最后一页>week0003.htm"}));
        QCOMPARE(navigation(pages.value("week0002.htm").toObject()),
                 QStringList({"第一页>week.htm", "下一页>week0003.htm", "上一页>week.htm",
                              "最后一页>week0003.htm"}));
        QCOMPARE(navigation(pages.value("week0003.htm").toObject()),
                 QStringList({"第一页>week.htm", "下一页", "上一页>week0002.htm", "最后一页"}));
        QCOMPARE(strings(pages.value("week0003.htm").toObject().value("images")),
                 QStringList{"week0003-1.png"});
        QCOMPARE(strings(pages.value("week0003.htm").toObject().value("texts")),
                 QStringList{kHostile});
    }

    // Link texts and pictures follow the options; a name with blanks and "#" still links.
    void optionsAndAwkwardNames() {
        TRMReport report;
        report.ShowProgress = false;
        testing::addNumberedPages(report, 2);
        testing::addPreparedPage(report, [](TRMPage& page) {
            auto* picture = new TRMPictureView;
            picture->Left = picture->Top = 10;
            picture->Width = picture->Height = 20;
            page.addView(picture);
        });
        QTemporaryDir dir;
        TRMHTMExport filter;
        filter.ShowDialog = false;
        // With pictures switched off, page 3 still holds its picture view yet no PNG is written,
        // as the file list below shows.
        filter.ExportImages = false;
        filter.NextText = QStringLiteral("Next <page>");
        const QString chosen = dir.filePath(QStringLiteral("月报 #1.htm"));
        QVERIFY(report.ExportTo(&filter, chosen));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 QStringList({"月报 #1.htm", "月报 #10002.htm", "月报 #10003.htm"}));
        QString failure;
        const QJsonObject pages = parsed({chosen}, &failure);
        QVERIFY2(!pages.isEmpty(), qPrintable(failure));
        const QStringList nav = navigation(pages.value("月报 #1.htm").toObject());
        // The target is UTF-8 percent-encoded with the blank as %20 and "#" as %23, so a browser
        // does not read a fragment; the link text comes back unescaped as "Next <page>".
        QCOMPARE(nav.at(1), QStringLiteral("Next <page>>%E6%9C%88%E6%8A%A5%20%2310002.htm"));
        QVERIFY(QUrl(QStringLiteral("%E6%9C%88%E6%8A%A5%20%2310002.htm")).path() ==
                QStringLiteral("月报 #10002.htm"));
    }

    // The options dialog starts from the filter's options and gives them back only on "确认";
    // an emptied link text keeps the one it had.
    void optionsDialog_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirm") << true;
        QTest::newRow("cancel") << false;
    }
    void optionsDialog() {
        QFETCH(bool, confirm);
        TRMReport report;
        report.ShowProgress = false;
        testing::addNumberedPages(report, 1);
        TRMHTMExport filter;
        QString caption;
        QStringList preset;
        // The closure records the title and the four link presets, then sets next to "后页", last to
        // blanks only, unticks pictures and presses OK or Cancel.
        runner.queueDialog([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            for (const char* name : {"edFirst", "edNext", "edPrev", "edLast"})
                preset << dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
            dialog.findChild<QLineEdit*>(QStringLiteral("edNext"))->setText(QStringLiteral("后页"));
            dialog.findChild<QLineEdit*>(QStringLiteral("edLast"))->setText(QStringLiteral("  "));
            dialog.findChild<QCheckBox*>(QStringLiteral("chkExportImages"))->setChecked(false);
            QTest::mouseClick(dialog.findChild<QPushButton*>(confirm ? QStringLiteral("btnOK")
                                                                     : QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dialog.htm"));
        // Cancelling makes ExportTo return false and write no file.
        QCOMPARE(report.ExportTo(&filter, file), confirm);
        QCOMPARE(QFile::exists(file), confirm);
        QCOMPARE(caption, QStringLiteral("HTML 导出选项"));
        QCOMPARE(preset, QStringList({"第一页", "下一页", "上一页", "最后一页"}));
        QCOMPARE(filter.NextText, confirm ? QStringLiteral("后页") : QStringLiteral("下一页"));
        // Blanks-only input is refused on confirm too, so LastText keeps "最后一页" in both rows.
        QCOMPARE(filter.LastText, QStringLiteral("最后一页"));
        // ExportImages changes only when the dialog is confirmed.
        QCOMPARE(filter.ExportImages, !confirm);
    }
};

QTEST_MAIN(tst_HTMExport)
#include "tst_HTMExport.moc"
