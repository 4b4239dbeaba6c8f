/*
 * Forwards each preview operation to the held TRMReport (its design, page preparation, saving its
 * print settings, reading or writing a prepared report file) and passes back each call's result.
 */
#include "report/TRMReportPreviewHost.h"

#include "report/TRMReport.h"

namespace kestrane::report {

TRMReportDesign& TRMReportPreviewHost::report() {
    return m_report;
}

bool TRMReportPreviewHost::preparePages() {
    return m_report.PreparePages();
}

bool TRMReportPreviewHost::saveReportSettings() {
    return m_report.SaveReportSettings();
}

bool TRMReportPreviewHost::loadPreparedReport(const QString& path) {
    return m_report.LoadPreparedReportFromFile(path);
}

bool TRMReportPreviewHost::savePreparedReport(const QString& path) {
    return m_report.SavePreparedReportToFile(path);
}

} // namespace kestrane::report
