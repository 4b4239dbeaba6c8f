#pragma once
// The printer list, one for the process: entry 0 "默认打印机" (the system's default printer),
// entry 1 "虚拟打印机" (a printer with no device: nothing it is given reaches paper), then
// the installed printers. It is read when first used, again whenever the print dialog opens
// and when another printer system is installed.
//
// A report keeps its printer by name: "Default Printer" for entry 0, "Virtual Printer" for
// entry 1, the printer's own name for the others.
#include <QString>
#include <QStringList>

namespace kestrane::report {

class TRMPrinterList {
public:
    static constexpr int kDefault = 0;
    static constexpr int kVirtual = 1;

    static TRMPrinterList& instance();

    // Reads the installed printers again.
    void refresh();

    int count() const;
    bool hasInstalledPrinters() const;
    // What the print dialog lists for the entry.
    QString displayName(int entry) const;
    // The printer the entry prints on: the default printer (else the first installed one)
    // for entry 0, none for entry 1.
    QString deviceName(int entry) const;
    // What a report stores for the entry.
    QString reportName(int entry) const;
    // The entry of a stored name: "Default Printer" or empty is 0, "Virtual Printer" 1, an
    // installed printer's name its entry, any other name 0.
    int indexOf(const QString& reportName) const;

    static QString textDefaultPrinter() { return QStringLiteral("默认打印机"); }
    static QString textVirtualPrinter() { return QStringLiteral("虚拟打印机"); }
    static QString nameDefaultPrinter() { return QStringLiteral("Default Printer"); }
    static QString nameVirtualPrinter() { return QStringLiteral("Virtual Printer"); }

private:
    TRMPrinterList() = default;
    void readIfNeeded() const;

    mutable bool m_read = false;
    mutable QStringList m_installed;
    mutable QString m_default;
};

} // namespace kestrane::report
