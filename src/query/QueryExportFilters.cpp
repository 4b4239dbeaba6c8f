/*
 * Creates the query screen's export filters from two tables. One table maps a filter class name to
 * a factory that makes the filter with the screen's settings. The other lists object name and
 * class name in preview order. placeExportFilters walks the second table, looks each class up in
 * the first, calls the factory with the form as owner, names the result and collects it. Both
 * tables are function-local statics built once, on first use.
 */
#include "query/QueryExportFilters.h"

#include "export/csv/TRMCSVExport.h"
#include "export/graphic/TRMBMPExport.h"
#include "export/graphic/TRMEMFExport.h"
#include "export/graphic/TRMJPEGExport.h"
#include "export/graphic/TRMWMFExport.h"
#include "export/html/TRMHTMExport.h"
#include "export/pdf/TRMPDFExport.h"
#include "export/rtf/TRMRTFExport.h"
#include "export/xlsfilter/TRMXLSExport.h"
#include "export/xlsx/TRMXLSXExport.h"
#include "report/export/TRMExportFilter.h"

#include <QHash>
#include <QObject>
#include <functional>

namespace kestrane::query {

using report::TRMExportFilter;

namespace {

using Factory = std::function<TRMExportFilter*(QObject* owner)>;

// The filter classes the module is built with, by class name, each created with the settings
// the screen gives it. A filter joins the screen's preview with one entry here.
const QHash<QString, Factory>& builtFilters() {
    // Each factory captures nothing and makes a new filter on every call. It passes owner to the
    // filter's constructor and sets the filter's properties before returning it; naming is left to
    // the caller.
    static const QHash<QString, Factory> filters{
        {QStringLiteral("TRMPDFExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* pdf = new exporting::TRMPDFExport(owner);
             pdf->PixelFormat = exporting::pf8bit;
             pdf->setExportImageFormat(exporting::ifJPG);
             return pdf;
         }},
        {QStringLiteral("TRMJPEGExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* jpeg = new exporting::TRMJPEGExport(owner);
             jpeg->ScaleX = 1.0;
             jpeg->ScaleY = 1.0;
             return jpeg;
         }},
        {QStringLiteral("TRMBMPExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* bmp = new exporting::TRMBMPExport(owner);
             bmp->ScaleX = 1.0;
             bmp->ScaleY = 1.0;
             return bmp;
         }},
        {QStringLiteral("TRMWMFExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* wmf = new exporting::TRMWMFExport(owner);
             wmf->ScaleX = 1.0;
             wmf->ScaleY = 1.0;
             return wmf;
         }},
        {QStringLiteral("TRMEMFExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* emf = new exporting::TRMEMFExport(owner);
             emf->ScaleX = 1.0;
             emf->ScaleY = 1.0;
             return emf;
         }},
        {QStringLiteral("TRMHTMExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* htm = new exporting::TRMHTMExport(owner);
             // The page-link labels are Chinese for first page, next page, previous page and last
             // page.
             htm->FirstText = QStringLiteral("第一页");
             htm->NextText = QStringLiteral("下一页");
             htm->PrevText = QStringLiteral("上一页");
             htm->LastText = QStringLiteral("最后一页");
             htm->LinkFontName = QStringLiteral("MS Sans Serif");
             htm->LinkFontColor = 0xFF0000; // blue
             htm->LinkFontHeight = -24;
             return htm;
         }},
        {QStringLiteral("TRMCSVExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* csv = new report::TRMCSVExport(owner);
             csv->ScaleX = 1.0;
             csv->ScaleY = 1.0;
             // The CSV fields are separated by semicolons, so a row of three values reads a;b;c.
             csv->Delimiter = u';';
             return csv;
         }},
        {QStringLiteral("TRMTextExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* text = new report::TRMTextExport(owner);
             text->ScaleX = 1.0;
             text->ScaleY = 1.0;
             return text;
         }},
        {QStringLiteral("TRMRTFExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* rtf = new exporting::TRMRTFExport(owner);
             rtf->ImageFormat = exporting::rifJPG;
             return rtf;
         }},
        {QStringLiteral("TRMXLSExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* xls = new report::TRMXLSExport(owner);
             // These settings match the XLSX factory below line for line, so the two workbook
             // filters behave alike.
             xls->ShowExcel = true;
             xls->ShowAfterExport = true;
             xls->MultiSheet = false;
             return xls;
         }},
        // The Excel 2007+ workbook, with the same settings as the older workbook's.
        {QStringLiteral("TRMXLSXExport"),
         [](QObject* owner) -> TRMExportFilter* {
             auto* xlsx = new report::TRMXLSXExport(owner);
             xlsx->ShowExcel = true;
             xlsx->ShowAfterExport = true;
             xlsx->MultiSheet = false;
             return xlsx;
         }},
    };
    return filters;
}

struct Placement {
    const char* objectName;
    const char* className;
};

// The screen's filters in the order the preview lists them; the Excel 2007+ workbook comes
// after the older one.
const QList<Placement>& placements() {
    // Each object name is the class name without its leading T plus a 1. The list order is the
    // order in which placeExportFilters returns the filters.
    static const QList<Placement> list{
        {"RMPDFExport1", "TRMPDFExport"},   {"RMJPEGExport1", "TRMJPEGExport"},
        {"RMBMPExport1", "TRMBMPExport"},   {"RMWMFExport1", "TRMWMFExport"},
        {"RMEMFExport1", "TRMEMFExport"},   {"RMHTMExport1", "TRMHTMExport"},
        {"RMCSVExport1", "TRMCSVExport"},   {"RMRTFExport1", "TRMRTFExport"},
        {"RMTextExport1", "TRMTextExport"}, {"RMXLSExport1", "TRMXLSExport"},
        {"RMXLSXExport1", "TRMXLSXExport"},
    };
    return list;
}

} // namespace

// Returns the filters in placements() order. With the two tables as they stand, every placement
// has a factory, so eleven filters come back.
QList<TRMExportFilter*> placeExportFilters(QObject* form) {
    QList<TRMExportFilter*> made;
    for (const Placement& p : placements()) {
        // Class names are stored as Latin-1 C strings and are turned into QString for the hash
        // lookup.
        const auto factory = builtFilters().constFind(QString::fromLatin1(p.className));
        // A placement whose class has no factory is skipped rather than failing, and it leaves no
        // gap in the returned list.
        if (factory == builtFilters().cend())
            continue;
        TRMExportFilter* filter = (*factory)(form);
        // The object name is set after construction, since the factories receive only the owner.
        filter->setObjectName(QString::fromLatin1(p.objectName));
        made.append(filter);
    }
    return made;
}

} // namespace kestrane::query
