#pragma once
// Exports a report's prepared pages through a filter into a file: the user's OnBeforeExport,
// the filter's options dialog, the output file, then the document, page by page (every view
// as an object at its position, every text line the page's memos draw), and OnAfterExport
// once the file is in place. The total page count is set before the first page; the progress
// of the report (window or OnProgress) follows the pages and may stop the export.
//
// The file is written beside its name and put in place only when complete: an export that is
// cancelled, or that fails, leaves nothing behind and never answers success. A failure shows
// an error naming the file and the system's cause, with the caption "错误".
#include <QString>

namespace kestrane::report {

class TRMExportFilter;
class TRMReportDesign;

class TRMExportDriver {
public:
    struct Options {
        // Off when the caller has shown the filter's options already (the workbook button).
        bool showOptionsDialog = true;
    };

    // True when the file was written.
    static bool exportTo(TRMReportDesign& report, TRMExportFilter& filter, const QString& fileName,
                         Options options);
    static bool exportTo(TRMReportDesign& report, TRMExportFilter& filter,
                         const QString& fileName) {
        return exportTo(report, filter, fileName, Options{});
    }

    // "无法写入文件 " + the file + "：" + the cause.
    static QString textCannotWrite(const QString& fileName, const QString& cause);
};

} // namespace kestrane::report
