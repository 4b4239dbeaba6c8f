#pragma once
// The export filters the query screen places, so that its preview offers them.
#include <QList>

class QObject;

namespace kestrane::report {
class TRMExportFilter;
}

namespace kestrane::query {

// Creates, owned by `form`, every placed filter whose class the module holds, in the order
// the preview lists them (PDF, JPEG, BMP, WMF, EMF, HTML, CSV, RTF, text, workbook), each
// with the screen's settings.
QList<report::TRMExportFilter*> placeExportFilters(QObject* form);

} // namespace kestrane::query
