#pragma once
// One pass of a preparation: the report formed into pages. With ReportType rtMultiple and a
// report Dataset the whole report repeats once per record of that dataset. Each time, every
// report page is bound to its data and, in design-page order, each visible report page is
// formed: skipped when its master data band has no records and the report's PrintIfEmpty is
// off; started on a new page, or on the previous design page's last page with
// PrintToPrevPage; title, page header and column header; the data loop (or the report's
// OnManualBuild); column footer, summary and page footers.
//
// Dialog pages are named only: the engine shows no forms of its own, so none can stop the
// report. Page scripts are not run (the engine has no script interpreter): a script can
// neither hide its page nor change its views before the page is formed.
#include "report/prepare/TRMPageFormer.h"

namespace kestrane::report {

class TRMPrepareContext;
class TRMPage;
class TRMDesignPageLayout;
class TRMFunctionArgs;

class TRMReportFormer {
public:
    explicit TRMReportFormer(TRMPrepareContext& ctx);
    void run();

private:
    void formOnce();
    void bindPages();
    void formDesignPage(TRMPage& page, int index);
    bool skippedAsEmpty(TRMDesignPageLayout& layout) const;
    void formData(TRMDesignPageLayout& layout);
    // The functions expressions call on the running preparation: NewPage, NewColumn,
    // ShowBand, StopReport and Progress.
    bool control(const QString& name, TRMFunctionArgs& args, QVariant& result);
    void showBand(const QString& name);

    TRMPrepareContext& m_ctx;
    TRMPageFormer m_former;
    TRMDesignPageLayout* m_layout = nullptr;
    int m_showBandDepth = 0;
};

} // namespace kestrane::report
