// The progress of long runs: when the window shows, what it says, and how a run is stopped.
#include "report/model/TRMReportDesign.h"
#include "report/progress/TRMProgress.h"
#include "report/progress/TRMProgressForm.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace kestrane::report;

class TestProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Tests run on the offscreen platform: no display, so a report run never shows the window.
    void noWindowWithoutDisplay() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QVERIFY(!TRMProgress::displayAvailable());
        TRMReportDesign report;
        QVERIFY(report.ShowProgress);
        QVERIFY(!TRMProgress::windowWanted(report));
        TRMProgress progress(report);
        QVERIFY(!progress.window());
        QVERIFY(progress.page(1));
        QCOMPARE(progress.line(), QStringLiteral("正在处理页:1"));
    }

    void texts_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::newRow("titled") << "月报"
                                << "正在准备报表 - 月报";
        QTest::newRow("untitled") << ""
                                  << "正在准备报表";
    }
    void texts() {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        TRMProgress progress(title, {}, true);
        QVERIFY(progress.window());
        QVERIFY(progress.window()->isVisible());
        QCOMPARE(progress.window()->windowTitle(), caption);
        QVERIFY(progress.firstPass(2));
        QCOMPARE(progress.window()->line(), QStringLiteral("进行第一次处理:2"));
        QVERIFY(progress.page(7));
        QCOMPARE(progress.window()->line(), QStringLiteral("正在处理页:7"));
        auto* cancel = progress.window()->findChild<QPushButton*>("btnCancel");
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
    }

    // The cancel button and Escape set the stop request; the next page answers "stop", and the
    // window stays until the run ends.
    void cancelStops_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("button") << false;
        QTest::newRow("escape") << true;
    }
    void cancelStops() {
        QFETCH(bool, byEscape);
        TRMProgress progress("月报", {}, true);
        QVERIFY(progress.page(1));
        if (byEscape)
            QTest::keyClick(progress.window(), Qt::Key_Escape);
        else
            QTest::mouseClick(progress.window()->findChild<QPushButton*>("btnCancel"),
                              Qt::LeftButton);
        QVERIFY(progress.stopRequested());
        QVERIFY(!progress.page(2));
        QVERIFY(progress.window()->isVisible());
    }

    // With an OnProgress handler the report gets the page numbers instead of a window; it
    // can stop the run through the active progress, with no window anywhere.
    void handlerReplacesWindow() {
        TRMReportDesign report;
        QList<int> seen;
        report.OnProgress = [&seen](int page) {
            seen.append(page);
            if (page == 3)
                TRMProgress::active()->requestStop();
        };
        QVERIFY(!TRMProgress::windowWanted(report));
        QVERIFY(!TRMProgress::active());
        {
            TRMProgress progress(report);
            QCOMPARE(TRMProgress::active(), &progress);
            QVERIFY(!progress.window());
            QVERIFY(progress.page(1));
            QVERIFY(progress.firstPass(2));
            QVERIFY(!progress.page(3));
        }
        QVERIFY(!TRMProgress::active());
        QCOMPARE(seen, (QList<int>{1, 2, 3}));
    }

    void showProgressOff() {
        TRMReportDesign report;
        report.ShowProgress = false;
        QVERIFY(!TRMProgress::windowWanted(report));
    }
};

QTEST_MAIN(TestProgress)
#include "tst_Progress.moc"
