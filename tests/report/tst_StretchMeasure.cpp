// A stretched memo prepared by the report component is exactly as tall as the page renderer,
// which draws it, says its text needs: the band is never cut and never has a gap.
#include "data/MemTable.h"
#include "report/TRMReport.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "report/prepare/TRMDefaultMeasure.h"
#include "report/render/TRMPageRenderer.h"
#include "report/streams/TRMPreparedReport.h"

#include <QWidget>
#include <QtTest>

using namespace kestrane;
using namespace kestrane::report;

class TestStretchMeasure : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two rows, one of Latin words and one of CJK characters, each long enough to wrap inside a
    // memo 130 wide.
    void stretchedMemoHasTheDrawnHeight_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin words") << "Invoices reconciled against the receipts of March, "
                                        "with the amounts of every supplier listed in full";
        QTest::newRow("chinese")
            << "已勾兑验收单明细查询：供应商名称、部门名称、商品名称与金额逐行列出";
    }
    void stretchedMemoHasTheDrawnHeight() {
        QFETCH(QString, text);
        QWidget form;
        auto* table = new MemTable(&form);
        table->setObjectName(QStringLiteral("cdsText"));
        table->setFieldDefs({{QStringLiteral("f_Text"), QString(), FieldType::String, 200}});
        table->createDataSet();
        table->appendRecord({text});
        auto* adapter = new TRMDBDataSet(&form);
        adapter->setObjectName(QStringLiteral("TextAdapter"));
        adapter->setDataSet(table);
        auto* report = new TRMReport(&form);
        report->ShowProgress = false;
        TRMPage* page = report->addPage();
        page->LeftMargin = page->TopMargin = page->RightMargin = page->BottomMargin = 0;
        auto* band = new TRMBandView;
        band->setObjectName(QStringLiteral("MasterData1"));
        band->setBandType(btMasterData);
        // The band finds its data by the adapter's object name set above, so the two strings must
        // match.
        band->setDataSet(QStringLiteral("TextAdapter"));
        band->Top = 100;
        band->Height = 20;
        band->Width = 700;
        // Both the band and the memo stretch, so the memo can grow past its 20 and the band grows
        // with it.
        band->setStretched(true);
        page->addView(band);
        auto* memo = new TRMMemoView;
        memo->setObjectName(QStringLiteral("Text"));
        memo->Left = 10;
        memo->Top = 100;
        memo->Width = 130;
        memo->Height = 20;
        // The measured heights depend on this font and size; the 11 in the wrap check below is
        // this same size.
        memo->Font.Name = QStringLiteral("宋体");
        memo->Font.Size = 11;
        memo->setFlag(flWordWrap, true);
        memo->setStretched(true);
        memo->Memo = {QStringLiteral("[f_Text]")};
        page->addView(memo);

        QVERIFY(report->PreparePages());
        // PreparePages fills the prepared pages; page 0 is unpacked to read the memo as it was
        // laid out.
        const std::unique_ptr<TRMPage> printed =
            TRMPreparedReport::unpackPage(*report->EMFPages(), 0);
        const auto* out = qobject_cast<const TRMMemoView*>(printed->findView("Text"));
        QVERIFY(out);
        QCOMPARE(out->Memo1.join(QString()), text);
        TRMPageRenderer renderer;
        const int drawn = renderer.measureMemoHeight(*out);
        QVERIFY2(drawn > 3 * 11, "the text should wrap to several lines");
        // The estimate used where there is no renderer would give another height.
        QVERIFY(TRMDefaultMeasure::height(*out, out->Width) != drawn);
        QCOMPARE(out->Height, drawn);
    }
};

// QTEST_MAIN gives the test a GUI application, which the QWidget form needs.
QTEST_MAIN(TestStretchMeasure)
#include "tst_StretchMeasure.moc"
