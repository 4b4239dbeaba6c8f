/*
 * Keeps the installed printer system as a pointer it does not own, falling back to a Qt system
 * built on first use. Each change makes the printer list read again. The scoped form restores
 * whatever was installed before, including nullptr, so scopes must nest.
 */
#include "report/print/TRMPrinterSystem.h"

#include "report/print/TRMPrinterList.h"
#include "report/print/TRMQtPrinterSystem.h"

namespace kestrane::report {

namespace {
TRMPrinterSystem* installed = nullptr;

TRMPrinterSystem& qtSystem() {
    static TRMQtPrinterSystem system;
    return system;
}
} // namespace

TRMPrinterSystem& printerSystem() {
    return installed ? *installed : qtSystem();
}

void setPrinterSystem(TRMPrinterSystem* system) {
    installed = system;
    TRMPrinterList::instance().refresh();
}

ScopedPrinterSystem::ScopedPrinterSystem(TRMPrinterSystem& system) : m_previous(installed) {
    setPrinterSystem(&system);
}

ScopedPrinterSystem::~ScopedPrinterSystem() {
    setPrinterSystem(m_previous);
}

} // namespace kestrane::report
