#pragma once
// The report component as the preview sees it: its design and pages, and the operations the
// preview's commands need (prepare again, store settings, read and write prepared files).
#include "report/preview/TRMPreviewHost.h"

namespace kestrane::report {

class TRMReport;

class TRMReportPreviewHost : public TRMPreviewHost {
public:
    explicit TRMReportPreviewHost(TRMReport& report) : m_report(report) {}

    TRMReportDesign& report() override;
    bool preparePages() override;
    bool saveReportSettings() override;
    bool loadPreparedReport(const QString& path) override;
    bool savePreparedReport(const QString& path) override;

private:
    TRMReport& m_report;
};

} // namespace kestrane::report
