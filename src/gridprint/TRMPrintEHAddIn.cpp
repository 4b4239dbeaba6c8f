/*
 * Keeps the grid report's converter for TAdvDBGridEh registered exactly while at least one add-in
 * object is alive, using one instance count shared by all of them.
 */
#include "gridprint/TRMPrintEHAddIn.h"

#include "grid/TAdvDBGridEh.h"
#include "gridprint/TRMPrintEHGrid.h"
#include "report/gridreport/TRMConverterRegistry.h"

namespace kestrane::gridprint {

int TRMPrintEHAddIn::s_instances = 0;

TRMPrintEHAddIn::TRMPrintEHAddIn(QObject* parent) : QObject(parent) {
    // The old count is compared, so only the first add-in (count 0 to 1) registers the converter;
    // later add-ins only raise the count.
    if (s_instances++ == 0)
        report::TRMConverterRegistry::add(grid::TAdvDBGridEh::staticMetaObject,
                                          [] { return std::make_unique<TRMPrintEHGrid>(); });
}

TRMPrintEHAddIn::~TRMPrintEHAddIn() {
    // Only the last add-in to go removes the converter, so destroying one of two add-ins leaves
    // printing available.
    if (--s_instances == 0)
        report::TRMConverterRegistry::remove(grid::TAdvDBGridEh::staticMetaObject);
}

} // namespace kestrane::gridprint
