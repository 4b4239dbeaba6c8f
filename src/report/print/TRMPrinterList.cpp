/*
 * Holds the process-wide printer list, read lazily from the current printer system and cached
 * until refresh clears the flag. Entries 0 and 1 are fixed, so installed printer k sits at entry k
 * + 2 in every lookup.
 */
#include "report/print/TRMPrinterList.h"

#include "report/print/TRMPrinterSystem.h"

namespace kestrane::report {

TRMPrinterList& TRMPrinterList::instance() {
    static TRMPrinterList list;
    return list;
}

void TRMPrinterList::refresh() {
    m_read = false;
}

void TRMPrinterList::readIfNeeded() const {
    if (m_read)
        return;
    m_installed = printerSystem().installedPrinters();
    m_default = printerSystem().defaultPrinter();
    // A default that is not among the installed printers gives way to the first installed one, or
    // to an empty name when none is installed.
    if (!m_installed.contains(m_default))
        m_default = m_installed.value(0);
    m_read = true;
}

int TRMPrinterList::count() const {
    readIfNeeded();
    return int(m_installed.size()) + 2;
}

bool TRMPrinterList::hasInstalledPrinters() const {
    readIfNeeded();
    return !m_installed.isEmpty();
}

QString TRMPrinterList::displayName(int entry) const {
    readIfNeeded();
    switch (entry) {
    case kDefault:
        return textDefaultPrinter();
    case kVirtual:
        return textVirtualPrinter();
    default:
        // value() returns an empty string for an entry beyond the list instead of failing.
        return m_installed.value(entry - 2);
    }
}

QString TRMPrinterList::deviceName(int entry) const {
    readIfNeeded();
    switch (entry) {
    case kDefault:
        return m_default;
    case kVirtual:
        return QString();
    default:
        return m_installed.value(entry - 2);
    }
}

// Reads the list only through deviceName, for installed entries; the two fixed entries need no
// read.
QString TRMPrinterList::reportName(int entry) const {
    switch (entry) {
    case kDefault:
        return nameDefaultPrinter();
    case kVirtual:
        return nameVirtualPrinter();
    default:
        return deviceName(entry);
    }
}

int TRMPrinterList::indexOf(const QString& reportName) const {
    readIfNeeded();
    if (reportName.isEmpty() || reportName == nameDefaultPrinter())
        return kDefault;
    if (reportName == nameVirtualPrinter())
        return kVirtual;
    const qsizetype i = m_installed.indexOf(reportName);
    // An unknown stored name, such as a printer no longer installed, falls back to the default
    // entry.
    return i < 0 ? kDefault : int(i) + 2;
}

} // namespace kestrane::report
