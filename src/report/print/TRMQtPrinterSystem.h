#pragma once
// The printers Qt's printer support knows (CUPS on Linux); jobs go through QPrinter.
#include "report/print/TRMPrinterSystem.h"

namespace kestrane::report {

class TRMQtPrinterSystem : public TRMPrinterSystem {
public:
    QStringList installedPrinters() override;
    QString defaultPrinter() override;
    bool isAvailable(const QString& name) override;
    TRMPrinterDetails details(const QString& name) override;
    QStringList properties(const QString& name) override;
    std::unique_ptr<TRMPageSink> openPrinter(const QString& name) override;
    int resolution(const QString& name) override;
};

} // namespace kestrane::report
