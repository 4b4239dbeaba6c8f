#pragma once
// What the preview asks of the report it shows, beyond its design and prepared pages: the
// operations of the report component (which sits above the preview and opens it).
#include <QString>

namespace kestrane::report {

class TRMReportDesign;

class TRMPreviewHost {
public:
    virtual ~TRMPreviewHost() = default;
    virtual TRMReportDesign& report() = 0;
    // Prepares the pages again (after the page set-up); true when pages were made.
    virtual bool preparePages() = 0;
    // Stores the print offsets, flags and margins with the report settings.
    virtual bool saveReportSettings() = 0;
    // Replaces the prepared pages by a prepared-report file; the report shows what is wrong.
    virtual bool loadPreparedReport(const QString& path) = 0;
    // Shows what went wrong when the file cannot be written.
    virtual bool savePreparedReport(const QString& path) = 0;
};

} // namespace kestrane::report
