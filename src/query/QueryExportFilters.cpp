#include "query/QueryExportFilters.h"

#include "report/export/TRMExportFilter.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <functional>

namespace kestrane::query {

using report::TRMExportFilter;

namespace {

using Factory = std::function<TRMExportFilter*(QObject* owner)>;

template <typename Filter> Factory make() {
    return [](QObject* owner) { return new Filter(owner); };
}

// The filter classes the module is built with, by class name. A filter joins the screen's
// preview with one line here, e.g. {"TRMCSVExport", make<export_::TRMCSVExport>()}.
const QHash<QString, Factory>& builtFilters() {
    static const QHash<QString, Factory> filters{};
    return filters;
}

struct Placement {
    const char* objectName;
    const char* className;
    QVariantMap settings; // property name -> value, set on the filter after creation
};

// The screen's filters in the order the preview lists them, with their settings.
const QList<Placement>& placements() {
    static const QList<Placement> list{
        {"RMPDFExport1", "TRMPDFExport", {{"PixelFormat", 8}, {"ExportImageFormat", "JPEG"}}},
        {"RMJPEGExport1", "TRMJPEGExport", {}},
        {"RMBMPExport1", "TRMBMPExport", {}},
        {"RMWMFExport1", "TRMWMFExport", {{"ScaleX", 1.0}, {"ScaleY", 1.0}}},
        {"RMEMFExport1", "TRMEMFExport", {{"ScaleX", 1.0}, {"ScaleY", 1.0}}},
        {"RMHTMExport1",
         "TRMHTMExport",
         {{"LinkTextFirst", QStringLiteral("第一页")},
          {"LinkTextNext", QStringLiteral("下一页")},
          {"LinkTextPrev", QStringLiteral("上一页")},
          {"LinkTextLast", QStringLiteral("最后一页")},
          {"LinkFontName", QStringLiteral("MS Sans Serif")},
          {"LinkFontColor", 0xFF0000},
          {"LinkFontHeight", -24},
          {"SingleFile", false}}},
        {"RMCSVExport1", "TRMCSVExport", {{"ScaleX", 1.0}, {"ScaleY", 1.0}, {"Delimiter", ";"}}},
        {"RMRTFExport1", "TRMRTFExport", {{"ExportImageFormat", "JPEG"}}},
        {"RMTextExport1", "TRMTextExport", {{"ScaleX", 1.0}, {"ScaleY", 1.0}}},
        {"RMXLSExport1",
         "TRMXLSExport",
         {{"ShowExcel", true}, {"ShowAfterExport", true}, {"MultiSheet", false}}},
    };
    return list;
}

} // namespace

QList<TRMExportFilter*> placeExportFilters(QObject* form) {
    QList<TRMExportFilter*> made;
    for (const Placement& p : placements()) {
        const auto factory = builtFilters().constFind(QString::fromLatin1(p.className));
        if (factory == builtFilters().cend())
            continue;
        TRMExportFilter* filter = (*factory)(form);
        filter->setObjectName(QString::fromLatin1(p.objectName));
        for (auto it = p.settings.cbegin(); it != p.settings.cend(); ++it)
            filter->setProperty(it.key().toLatin1().constData(), it.value());
        made.append(filter);
    }
    return made;
}

} // namespace kestrane::query
