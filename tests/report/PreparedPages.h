#pragma once
// Prepared pages made by hand, for printing and export tests.
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/streams/TRMPreparedReport.h"

#include <functional>

namespace kestrane::testing {

// A memo of a prepared page: its printed text is `text`.
inline report::TRMMemoView* preparedMemo(report::TRMPage& page, const QString& name,
                                         const QString& text, QRect rect) {
    auto* memo = new report::TRMMemoView;
    memo->setObjectName(name);
    memo->Left = rect.left();
    memo->Top = rect.top();
    memo->Width = rect.width();
    memo->Height = rect.height();
    memo->Font.Name = QStringLiteral("宋体");
    memo->Font.Size = 12;
    memo->Memo1 = QStringList{text};
    page.addView(memo);
    return memo;
}

// Appends a prepared page of the given paper (thousandths of a millimetre) whose views are
// made by `fill`.
inline void addPreparedPage(report::TRMReportDesign& report,
                            const std::function<void(report::TRMPage&)>& fill,
                            qint32 paperWidth = 210000, qint32 paperHeight = 297000) {
    report::TRMPage design;
    fill(design);
    report::TRMEMFPage record;
    record.PaperWidth = paperWidth;
    record.PaperHeight = paperHeight;
    record.Orientation = paperWidth > paperHeight ? report::poLandscape : report::poPortrait;
    record.LeftMargin = record.RightMargin = 10000;
    record.TopMargin = record.BottomMargin = 15000;
    record.Geometry =
        QRect(0, 0, int(paperWidth * 96.0 / 25400.0), int(paperHeight * 96.0 / 25400.0));
    record.setStream(report::TRMPreparedReport::writePageStream(design.views()));
    report.EMFPages()->append(record);
}

// `count` A4 pages, page n holding the memo "Page n 第n页".
inline void addNumberedPages(report::TRMReportDesign& report, int count) {
    for (int n = 1; n <= count; ++n)
        addPreparedPage(report, [n](report::TRMPage& page) {
            preparedMemo(page, QStringLiteral("Memo1"), QStringLiteral("Page %1 第%1页").arg(n),
                         QRect(100, 100, 300, 30));
        });
}

} // namespace kestrane::testing
