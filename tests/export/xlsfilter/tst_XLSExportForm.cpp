// The options dialog of the workbook export, driven through its widgets.
#include "export/xlsfilter/TRMExportPageList.h"
#include "export/xlsfilter/TRMXLSExport.h"
#include "export/xlsfilter/TRMXLSExportForm.h"
#include "export/xlsx/TRMXLSXExport.h"
#include "ui/TColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

namespace {

// Looks up a descendant widget of the given type by its object name and stops the whole test run
// with qFatal when none matches, so callers can use the returned pointer directly without a null
// check.
template <typename T> T* child(QWidget& form, const char* name) {
    T* widget = form.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Reads the Base role of the control's palette, the colour the form uses to show an edit or list
// as usable or not.
QColor baseOf(QWidget* control) {
    return control->palette().color(QPalette::Base);
}

// The system colour of inactive borders (read once the application's palette exists).
QColor inactiveBorderColour() {
    return ui::toQColor(ui::TColor(0xFF00000B));
}

} // namespace

// Each slot builds its own filter and form, so no state carries over between tests.
class TestXLSExportForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the captions and font of every control, then checks that the form's starting values
    // come from the filter it was built with. The form starts on "全部(&A)" even though the filter's
    // ExportPages holds "2-3".
    void showsItsTextsAndStartsFromTheFilter() {
        TRMXLSExport filter;
        filter.FileName = QStringLiteral("/tmp/a.xls");
        filter.ExportPages = QStringLiteral("2-3");
        filter.MultiSheet = true;
        filter.ShowAfterExport = false;
        filter.JPEGQuality = 40;
        filter.PixelFormat = TRMPixelFormat::Bit8;
        TRMXLSExportForm form(filter);
        QCOMPARE(form.windowTitle(), QStringLiteral("XLS 导出选项"));
        QCOMPARE(form.font().family(), QStringLiteral("宋体"));
        QCOMPARE(child<QLabel>(form, "lblFileName")->text(), QStringLiteral("文件:"));
        QCOMPARE(child<QGroupBox>(form, "grpPages")->title(), QStringLiteral("页范围"));
        QCOMPARE(child<QRadioButton>(form, "rbdAllPages")->text(), QStringLiteral("全部(&A)"));
        QCOMPARE(child<QRadioButton>(form, "rbdCurPage")->text(), QStringLiteral("当前页(&g)"));
        QCOMPARE(child<QRadioButton>(form, "rbdPages")->text(), QStringLiteral("页(&P):"));
        QCOMPARE(child<QLabel>(form, "lblPagesHint")->text(),
                 QStringLiteral("输入页号或页范围,逗号分隔.例如: 1,3,5-12"));
        QCOMPARE(child<QGroupBox>(form, "grpOptions")->title(), QStringLiteral("选项"));
        QCOMPARE(child<QCheckBox>(form, "chkExportImages")->text(), QStringLiteral("导出图片(&p)"));
        QCOMPARE(child<QCheckBox>(form, "chkMultiSheet")->text(), QStringLiteral("多工作表"));
        QCOMPARE(child<QCheckBox>(form, "chkShowAfterExport")->text(),
                 QStringLiteral("导出完成后显示Excel"));
        QCOMPARE(child<QCheckBox>(form, "chkShowExcel")->text(), QStringLiteral("显示导出过程"));
        QCOMPARE(child<QLabel>(form, "lblQuality")->text(), QStringLiteral("质量"));
        QCOMPARE(child<QLabel>(form, "lblPixelFormat")->text(), QStringLiteral("分辨率:"));
        QCOMPARE(child<QPushButton>(form, "btnOK")->text(), QStringLiteral("确认"));
        QCOMPARE(child<QPushButton>(form, "btnCancel")->text(), QStringLiteral("取消"));
        auto* formats = child<QComboBox>(form, "cmbPixelFormat");
        // The pixel format list has 8 entries, and TRMPixelFormat::Bit8 shows as "8 bit".
        QCOMPARE(formats->count(), 8);
        QCOMPARE(formats->currentText(), QStringLiteral("8 bit"));

        QCOMPARE(child<QLineEdit>(form, "edtFileName")->text(), filter.FileName);
        QVERIFY(child<QRadioButton>(form, "rbdAllPages")->isChecked());
        QVERIFY(child<QCheckBox>(form, "chkMultiSheet")->isChecked());
        QVERIFY(!child<QCheckBox>(form, "chkShowAfterExport")->isChecked());
        QCOMPARE(child<QSpinBox>(form, "edtQuality")->value(), 40);
    }

    // The picture controls follow "导出图片": usable edits and lists have the window colour,
    // the others the inactive-border colour; the quality only for JPEG pictures.
    void pictureControlsFollowTheirSwitches() {
        TRMXLSExport filter;
        TRMXLSExportForm form(filter);
        auto* images = child<QCheckBox>(form, "chkExportImages");
        auto* format = child<QComboBox>(form, "cmbImageFormat");
        auto* quality = child<QSpinBox>(form, "edtQuality");
        auto* pixels = child<QComboBox>(form, "cmbPixelFormat");
        auto* showExcel = child<QCheckBox>(form, "chkShowExcel");
        const QColor window = ui::toQColor(ui::clWindow);
        const QColor inactiveBorder = inactiveBorderColour();
        // The colour checks below can only tell the two states apart if the two colours differ.
        QVERIFY(window != inactiveBorder);

        // A default filter starts with pictures exported and JPEG as the image format, so every
        // picture control starts usable.
        QVERIFY(quality->isEnabled() && pixels->isEnabled() && showExcel->isEnabled());
        QCOMPARE(baseOf(quality), window);
        // The first click clears "导出图片", and the second one sets it again.
        images->click();
        QVERIFY(!quality->isEnabled() && !pixels->isEnabled() && !format->isEnabled());
        QVERIFY(!showExcel->isEnabled() && !child<QLabel>(form, "lblQuality")->isEnabled());
        QCOMPARE(baseOf(pixels), inactiveBorder);
        QCOMPARE(baseOf(quality), inactiveBorder);
        images->click();
        QVERIFY(pixels->isEnabled() && quality->isEnabled());
        QCOMPARE(baseOf(pixels), window);
        // Moving off the first format disables the quality spin box but leaves the pixel format
        // list usable. Moving back re-enables the quality spin box.
        format->setCurrentIndex(1); // BMP
        QVERIFY(!quality->isEnabled() && pixels->isEnabled());
        QCOMPARE(baseOf(quality), inactiveBorder);
        format->setCurrentIndex(0);
        QVERIFY(quality->isEnabled());
    }

    // Types "4x-2." into the spin box's own line edit. Only the digits are accepted, so the value
    // becomes 42.
    void qualityTakesDigitsOnly() {
        TRMXLSExport filter;
        TRMXLSExportForm form(filter);
        auto* quality = child<QSpinBox>(form, "edtQuality");
        auto* edit = quality->findChild<QLineEdit*>();
        QVERIFY(edit);
        // Selecting all first makes the typed keys replace the starting value instead of adding to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("4x-2."));
        QCOMPARE(edit->text(), QStringLiteral("42"));
        QCOMPARE(quality->value(), 42);
    }

    // With an empty file name, OK leaves the dialog open and its result stays Rejected. Once a
    // name is entered, OK accepts and hides the dialog.
    void okNeedsAFileName() {
        TRMXLSExport filter;
        TRMXLSExportForm form(filter);
        // The dialog has to be shown, or isVisible would be false before any click.
        form.show();
        auto* ok = child<QPushButton>(form, "btnOK");
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        child<QLineEdit>(form, "edtFileName")->setText(QStringLiteral("/tmp/out.xls"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    // Both workbook exports use this dialog, captioned after their format; the file chosen in
    // it is the one the preview's workbook button exports to, which reads it through the
    // filter base.
    void chosenFileReachesThePreview_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("caption");
        QTest::newRow("xls") << "xls"
                             << "XLS 导出选项";
        QTest::newRow("xlsx") << "xlsx"
                              << "XLSX 导出选项";
    }
    void chosenFileReachesThePreview() {
        QFETCH(QString, format);
        QFETCH(QString, caption);
        TRMXLSExport xls;
        TRMXLSXExport xlsx;
        // The cast gives both branches of the conditional a common type, so one base reference can
        // hold either exporter and be passed to the same form constructor.
        TRMGridExport& filter = format == u"xls" ? static_cast<TRMGridExport&>(xls) : xlsx;
        TRMXLSExportForm form(filter);
        QCOMPARE(form.windowTitle(), caption);
        const QString chosen = QStringLiteral("/tmp/book.") + format;
        child<QLineEdit>(form, "edtFileName")->setText(chosen);
        // apply copies the widgets' values back into the filter. Before this call, FileName still
        // holds its old value.
        form.apply(filter);
        // Reading through the base reference checks the field that is seen as a TRMExportFilter.
        const TRMExportFilter& asThePreviewSeesIt = filter;
        QCOMPARE(asThePreviewSeesIt.FileName, chosen);
    }

    void pageChoiceGoesIntoExportPages_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("pages");
        QTest::newRow("all") << "rbdAllPages"
                             << "";
        // The "all" row expects an empty ExportPages. The "current" row expects the marker text
        // that TRMExportPageList gives for the current page.
        QTest::newRow("current") << "rbdCurPage" << TRMExportPageList::textCurrentPage();
        QTest::newRow("typed") << "edtPages"
                               << "1,3,5-12";
    }
    void pageChoiceGoesIntoExportPages() {
        QFETCH(QString, choice);
        QFETCH(QString, pages);
        TRMXLSExport filter;
        // Starting from "9" means every row can only pass if apply overwrites ExportPages.
        filter.ExportPages = QStringLiteral("9");
        TRMXLSExportForm form(filter);
        form.show();
        if (choice == u"edtPages") {
            // Typing page numbers chooses "页(&P):".
            auto* edit = child<QLineEdit>(form, "edtPages");
            edit->setFocus();
            QTest::keyClicks(edit, pages);
            QVERIFY(child<QRadioButton>(form, "rbdPages")->isChecked());
        } else {
            // qPrintable turns the row's choice into the name of the radio button to click.
            child<QRadioButton>(form, qPrintable(choice))->click();
        }
        // This click clears the default picture switch, so ExportImages becomes false. Format
        // index 1 then becomes ifBMP, and pixel index 2 becomes Bit4.
        child<QCheckBox>(form, "chkExportImages")->click();
        child<QComboBox>(form, "cmbImageFormat")->setCurrentIndex(1);
        child<QComboBox>(form, "cmbPixelFormat")->setCurrentIndex(2);
        form.apply(filter);
        QCOMPARE(filter.ExportPages, pages);
        QVERIFY(!filter.ExportImages);
        QCOMPARE(filter.ExportImageFormat, TRMImageFormat::ifBMP);
        QCOMPARE(filter.PixelFormat, TRMPixelFormat::Bit4);
    }

    void choosingPagesLeadsToTheEdit() {
        TRMXLSExport filter;
        TRMXLSExportForm form(filter);
        form.show();
        // Focus can only be checked once the window is really active, so this waits for it.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        child<QRadioButton>(form, "rbdPages")->click();
        // Clicking "页(&P):" moves focus to the page edit, ready for typing.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(form, "edtPages"));
    }
};

// Provides the test's main function with a full application object, which the widgets and palettes
// need.
QTEST_MAIN(TestXLSExportForm)
#include "tst_XLSExportForm.moc"
