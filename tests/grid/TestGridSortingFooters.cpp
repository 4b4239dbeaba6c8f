/*
 * Tests sorting by title clicks, footer sums and record counts, the filter dialog and the text
 * that describes query and filter conditions. Every test starts from the same four receipt rows,
 * one of which has a null amount, bound to a grid through a `RecordsetDataset` or a `MemTable`.
 * Plain clicks sort the dataset at once, while Ctrl-clicks only collect markers and build one
 * multi-field index when Ctrl is released. Footers are recalculated whenever the dataset's rows or
 * filter change. Dialog tests queue scripts on a `ScriptedModalRunner`, which drives the dialog
 * widgets by object name.
 */
#include "data/MemTable.h"
#include "data/Recordset.h"
#include "data/RecordsetDataset.h"
#include "grid/TAdvDBGridEh.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <QHeaderView>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::grid;
using conditions::ConditionRow;

namespace {

// The amount field is a float formatted as `####0.00`, but display text drops trailing zeros,
// which gives strings such as "10.5" and "200".
QList<FieldDef> receiptFields() {
    return {FieldDef("f_Bmbm", "部门编码"), FieldDef("f_Bmmc", "部门名称"),
            FieldDef("f_Gjje", "购进金额", FieldType::Float, 0, true, 0, "####0.00")};
}

// The amounts sum to 10.5 + 200 + 3.25 = 213.75; the last row's amount is null, so it adds nothing
// and displays as an empty string.
std::shared_ptr<Recordset> receipts() {
    auto rows = std::make_shared<Recordset>(receiptFields());
    rows->appendRow({"02", "总店一", 10.5});
    rows->appendRow({"01", "分店", 200.0});
    rows->appendRow({"02", "总店二", 3.25});
    rows->appendRow({"01", "总店三", QVariant()});
    return rows;
}

void addColumns(TAdvDBGridEh& grid) {
    for (const FieldDef& f : receiptFields())
        grid.addColumn(f.name, f.displayLabel, 80);
}

// Reads the display text of one field in the dataset's current order, which reflects any sort or
// filter.
QStringList column(const Dataset& ds, int field) {
    QStringList values;
    for (int r = 0; r < ds.recordCount(); ++r)
        values << ds.displayText(r, field);
    return values;
}

// Clicks a title the way a user does, on the title row.
void clickTitle(TAdvDBGridEh& grid, int columnIndex, Qt::KeyboardModifiers modifiers = {}) {
    QHeaderView* header = grid.horizontalHeader();
    // `sectionViewportPosition` already allows for horizontal scrolling, so the point lands on the
    // section's middle in viewport coordinates.
    const QPoint centre(header->sectionViewportPosition(columnIndex) +
                            header->sectionSize(columnIndex) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, centre);
}

} // namespace

class TestGridSortingFooters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The grid must be shown and sized so that the header sections have real geometry for the
    // clicks to hit.
    void plainClicksCycleDownUpDown() {
        TAdvDBGridEh grid;
        grid.AutoSorted = true;
        addColumns(grid);
        RecordsetDataset ds;
        ds.setRecordset(receipts());
        grid.setDataSet(&ds);
        grid.resize(400, 300);
        grid.show();

        clickTitle(grid, 2); // first click: descending
        QCOMPARE(grid.column(2)->Title.SortMarker, smDownEh);
        QCOMPARE(ds.sort(), QString("f_Gjje DESC"));
        QCOMPARE(column(ds, 2).first(), QString("200"));
        clickTitle(grid, 2); // second: ascending (the null sorts first)
        QCOMPARE(grid.column(2)->Title.SortMarker, smUpEh);
        QCOMPARE(ds.sort(), QString("f_Gjje ASC"));
        // An ascending sort puts the null amount first.
        QCOMPARE(column(ds, 2), QStringList({"", "3.25", "10.5", "200"}));
        clickTitle(grid, 2); // third: descending again
        QCOMPARE(grid.column(2)->Title.SortMarker, smDownEh);
        clickTitle(grid, 0); // a plain click elsewhere clears the other marker
        QCOMPARE(grid.column(2)->Title.SortMarker, smNoneEh);
        QCOMPARE(grid.sortMarkedColumns().size(), 1);
    }

    // Ctrl-clicks change only the markers; the dataset's `changed` signal counts how often the
    // table really re-sorts.
    void ctrlClicksSortOnceOnRelease() {
        TAdvDBGridEh grid;
        grid.AutoSorted = true;
        addColumns(grid);
        MemTable table;
        table.setData(receipts()->table());
        grid.setDataSet(&table);
        grid.resize(400, 300);
        grid.show();
        QSignalSpy changes(&table, &Dataset::changed);

        clickTitle(grid, 0, Qt::ControlModifier);
        clickTitle(grid, 0, Qt::ControlModifier); // down -> up
        clickTitle(grid, 2, Qt::ControlModifier);
        QCOMPARE(changes.size(), 0); // nothing sorted while Ctrl is held
        // Releasing Ctrl turns all markers into one index named `customindex` with one sort per
        // release: `f_Bmbm` ascending (marked up) and then `f_Gjje` descending.
        QTest::keyRelease(&grid, Qt::Key_Control);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(table.indexName(), QString("customindex"));
        const MemTable::IndexDef index = table.indexDefs().constLast();
        QCOMPARE(index.fields, QString("f_Bmbm;f_Gjje"));
        QCOMPARE(index.descendingFields, QString("f_Gjje"));
        QVERIFY(index.caseInsensitive);
        // Sorting by code "01" first gives 200 and the null amount (null last when descending),
        // followed by the "02" rows, 10.5 and 3.25.
        QCOMPARE(column(table, 2), QStringList({"200", "", "10.5", "3.25"}));

        // Ctrl on a marked-up column removes it and renumbers the rest; the order changes
        // only on release.
        clickTitle(grid, 0, Qt::ControlModifier);
        QCOMPARE(grid.column(0)->Title.SortMarker, smNoneEh);
        QCOMPARE(grid.column(2)->Title.SortIndex, 1);
        QCOMPARE(table.indexDefs().constLast().fields, QString("f_Bmbm;f_Gjje"));
        QTest::keyRelease(&grid, Qt::Key_Control);
        // The new index replaces the old one rather than being added to it, so one definition
        // remains, on `f_Gjje` only.
        QCOMPARE(table.indexDefs().size(), 1);
        QCOMPARE(table.indexDefs().constLast().fields, QString("f_Gjje"));
    }

    // Without AutoSorted a title click only reports the marker change through
    // `OnSortMarkingChanged` and leaves the dataset's sort empty.
    void withoutAutoSortTheChangeIsReported() {
        TAdvDBGridEh grid;
        addColumns(grid);
        RecordsetDataset ds;
        ds.setRecordset(receipts());
        grid.setDataSet(&ds);
        QSignalSpy reported(&grid, &TAdvDBGridEh::OnSortMarkingChanged);
        grid.titleClick(1, {});
        QCOMPARE(reported.size(), 1);
        QCOMPARE(ds.sort(), QString()); // not sorted by the grid itself
    }

    // Clicking a title on a dataset with no rows sets no sort, and setting a new recordset clears
    // the markers, so `ApplySorting` afterwards has nothing to sort by.
    void emptyDatasetAndNoMarkerLeaveTheOrder() {
        TAdvDBGridEh grid;
        grid.AutoSorted = true;
        addColumns(grid);
        RecordsetDataset ds;
        ds.setRecordset(std::make_shared<Recordset>(receiptFields()));
        grid.setDataSet(&ds);
        grid.titleClick(0, {});
        QCOMPARE(ds.sort(), QString());

        ds.setRecordset(receipts());
        grid.ApplySorting(); // markers were cleared by the new data: nothing to sort by
        QCOMPARE(ds.sort(), QString());
    }

    void newDataClearsMarkers() {
        TAdvDBGridEh grid;
        grid.AutoSorted = true;
        addColumns(grid);
        RecordsetDataset ds;
        ds.setRecordset(receipts());
        grid.setDataSet(&ds);
        grid.titleClick(0, {});
        QCOMPARE(grid.sortMarkedColumns().size(), 1);
        ds.setRecordset(receipts());
        QVERIFY(grid.sortMarkedColumns().isEmpty());
    }

    // The sum footer updates on each filter change. The pattern matches the three rows whose names
    // contain 总店, whose amounts add up to 10.5 + 3.25 + null = 13.75.
    void sumFootersFollowTheFilter() {
        TAdvDBGridEh grid;
        addColumns(grid);
        grid.column(2)->Footer.ValueType = fvtSum;
        RecordsetDataset ds;
        ds.setRecordset(receipts());
        grid.setDataSet(&ds);
        QCOMPARE(grid.column(2)->Footer.Value, QString("213.75"));
        ds.setFilterText("f_Bmmc LIKE '%总店%'");
        ds.setFiltered(true);
        QCOMPARE(grid.column(2)->Footer.Value, QString("13.75"));
        ds.setFiltered(false);
        QCOMPARE(grid.column(2)->Footer.Value, QString("213.75"));
    }

    void recordCountFooter() {
        TAdvDBGridEh grid;
        addColumns(grid);
        grid.column(1)->Footer.ValueType = fvtStaticText;
        grid.column(1)->Footer.Value = "合计:9条";
        RecordsetDataset ds;
        ds.setRecordset(receipts());
        grid.setDataSet(&ds);
        // The count goes to the first visible column as static text, and the count text left on
        // the next column is cleared; four rows give "合计:4条".
        grid.ShowRecordCount();
        QCOMPARE(grid.column(0)->Footer.ValueType, fvtStaticText);
        QCOMPARE(grid.column(0)->Footer.Value, QString("合计:4条"));
        QCOMPARE(grid.column(1)->Footer.Value, QString()); // the old count text is cleared

        // A first column that shows a sum keeps it.
        grid.column(0)->setVisible(false);
        grid.column(1)->Footer.ValueType = fvtSum;
        grid.column(2)->Footer.ValueType = fvtSum;
        grid.recalcFooters();
        grid.ShowRecordCount();
        QCOMPARE(grid.column(1)->Footer.ValueType, fvtSum);
        QCOMPARE(grid.column(2)->Footer.Value, QString("213.75"));

        // An empty result counts 0.
        TAdvDBGridEh empty;
        empty.ShowSumCount = true;
        addColumns(empty);
        RecordsetDataset none;
        none.setRecordset(std::make_shared<Recordset>(receiptFields()));
        empty.setDataSet(&none);
        QCOMPARE(empty.column(0)->Footer.Value, QString("合计:0条"));
    }

    void filterWithPartNotEqual() {
        TAdvDBGridEh grid;
        addColumns(grid);
        RecordsetDataset ds;
        std::shared_ptr<Recordset> rows = receipts();
        // This extra row repeats the name 总店一, so the test can check that each value is written
        // only once in the NOT IN list.
        rows->appendRow({"03", "总店一", 1.0}); // a value carried by two rows
        ds.setRecordset(rows);
        grid.setDataSet(&ds);
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner scope(runner);
        // The user adds 部门名称 部分不等于 总店 and confirms.
        runner.queueDialog([](QDialog& dialog) {
            auto* field = dialog.findChild<QComboBox*>("cbxField");
            auto* factor = dialog.findChild<QComboBox*>("cbxFactor");
            field->setCurrentIndex(field->findText("部门名称"));
            // `setCurrentIndex` does not emit `activated`, so the script emits it to make the
            // dialog react as it would to a user's choice.
            Q_EMIT field->activated(field->currentIndex());
            factor->setCurrentIndex(factor->findText("部分不等于"));
            Q_EMIT factor->activated(factor->currentIndex());
            dialog.findChild<QLineEdit*>("editValue")->setText("总店");
            QTest::mouseClick(dialog.findChild<QWidget*>("btnAddLogic"), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QWidget*>("btnOK"), Qt::LeftButton);
        });
        // A partial not-equal condition becomes a NOT IN over the distinct values that match the
        // pattern, joined to the existing filter with "and".
        QVERIFY(grid.FilterDialog("已勾兑验收单明细查询过滤", QString(), false));
        // The rows matching the pattern are excluded by value, each value named once.
        QVERIFY2(ds.filterText().endsWith(" and (f_Bmmc NOT IN ('总店一', '总店二', '总店三'))"),
                 qPrintable(ds.filterText()));
        QVERIFY(ds.isFiltered());
        // Only the 分店 row survives, and no sum footer was set up, so the footer stays empty.
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.fieldText(u"f_Bmmc"), QString("分店"));
        QCOMPARE(grid.FilterConditions.size(), 1);
        QCOMPARE(grid.column(2)->Footer.Value, QString()); // no sum footer was asked for

        // Confirming an emptied list removes the filter.
        runner.queueDialog([](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QWidget*>("btnClearLogic"), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QWidget*>("btnOK"), Qt::LeftButton);
        });
        QVERIFY(grid.FilterDialog("已勾兑验收单明细查询过滤", QString(), false));
        QCOMPARE(ds.recordCount(), 5);

        // A filter the data cannot take is reported in an error box and answers false.
        RecordsetDataset none;
        TAdvDBGridEh unbound;
        runner.queueDialog([](QDialog& dialog) { dialog.accept(); });
        // A grid with no dataset cannot apply the confirmed filter; it shows a box captioned "错误"
        // and returns false.
        QVERIFY(!unbound.FilterDialog("已勾兑验收单明细查询过滤", QString(), false));
        QCOMPARE(runner.messages().constLast().caption, QString("错误"));
    }

    // Each row gives the query rows, the filter rows, the extra text and the exact text
    // `ConditionText` must return.
    void conditionText_data() {
        QTest::addColumn<QList<ConditionRow>>("query");
        QTest::addColumn<QList<ConditionRow>>("filter");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("expected");
        const QList<ConditionRow> twoRows{
            ConditionRow::condition("部门编码", "等于", "0101"), ConditionRow::logic("并且"),
            ConditionRow::condition("供应商名称", "部分等于", "食品")};
        // Each line is indented four spaces and has the form label, colon, operator, value; a
        // logic row's word is appended to the end of the line before it.
        QTest::newRow("query rows") << twoRows << QList<ConditionRow>{} << ""
                                    << "查询条件:\r\n    部门编码:等于0101并且\r\n"
                                       "    供应商名称:部分等于食品\r\n";
        QTest::newRow("nothing") << QList<ConditionRow>{} << QList<ConditionRow>{} << ""
                                 << "";
        QTest::newRow("extra only") << QList<ConditionRow>{} << QList<ConditionRow>{} << "X"
                                    << "查询条件:\r\n    X\r\n";
        // Extra text comes first and is joined to the query rows with 并且; filter rows follow under
        // their own heading, and the filter section's last line has no trailing line break.
        QTest::newRow("extra and filter")
            << QList<ConditionRow>{ConditionRow::condition("部门编码", "等于", "01")}
            << QList<ConditionRow>{ConditionRow::condition("部门名称", "部分不等于", "总店")} << "X"
            << "查询条件:\r\n    X并且\r\n    部门编码:等于01\r\n过滤条件:\r\n"
               "    部门名称:部分不等于总店";
    }
    // `ConditionText` is called on an unbound grid, so the text depends only on the condition
    // lists and the extra text.
    void conditionText() {
        QFETCH(QList<ConditionRow>, query);
        QFETCH(QList<ConditionRow>, filter);
        QFETCH(QString, extra);
        QFETCH(QString, expected);
        TAdvDBGridEh grid;
        grid.QueryConditions = query;
        grid.FilterConditions = filter;
        QCOMPARE(grid.ConditionText(extra), expected);
    }
};

QTEST_MAIN(TestGridSortingFooters)
#include "TestGridSortingFooters.moc"
