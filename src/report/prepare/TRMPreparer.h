#pragma once
// Preparation: a report design turned into prepared pages (the report's EMFPages), without
// any user interface; the caller shows what the result says.
//
//   1. The report's own variables are cleared and the built-in date and time fixed for the
//      whole preparation.
//   2. The design is saved (TRMDesignSnapshot) and then aligned (baLeft, baRight, baCenter,
//      baWidth). It is saved before it is aligned, unlike the order the alignment was once
//      applied in, so that preparing leaves the design exactly as it was.
//   3. OnBeginDoc, the passes, OnEndDoc; the design is put back. With DoublePass a counting
//      pass forms every page only to count them ([TotalPages#], "FinalPass" false); its pages
//      are dropped and the final pass forms them again. Without it [TotalPages#] reads 0.
//   4. An expression error stops the preparation (Failed, with the composed message); a
//      cancel from the hooks stops it too (Cancelled). Either way the pages are deleted.
//   5. With PrintPagePerPage, pages and at least two design pages, the pages are put in
//      page-per-page order.
//
// Other errors (a dataset adapter that cannot open) delete the pages, put the design back and
// are thrown on. One report prepares at a time: a preparation started from inside another
// fails.
#include "report/prepare/TRMPrepareHooks.h"

#include <QString>

namespace kestrane::report {

class TRMReportDesign;

struct TRMPrepareResult {
    enum Status { Prepared, NoPages, Cancelled, Failed };
    Status status = NoPages;
    // Failed: the message to show with the caption "错误".
    QString message;
};

class TRMPreparer {
public:
    static TRMPrepareResult prepare(TRMReportDesign& report, const TRMPrepareHooks& hooks);
    // "正在准备报表", with " - " and the title when the report has one.
    static QString progressCaption(const TRMReportDesign& report);
    static QString textBusy() { return QStringLiteral("另一个报表正在准备中"); }

private:
    static TRMPrepareResult::Status formPages(TRMReportDesign& report,
                                              const TRMPrepareHooks& hooks);
    static bool runPass(TRMReportDesign& report, const TRMPrepareHooks& hooks, bool counting,
                        int totalPages);
    static void finish(TRMReportDesign& report, TRMPrepareResult& result);
};

} // namespace kestrane::report
