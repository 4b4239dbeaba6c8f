#pragma once
// A printer that prints into a PDF file through Qt's PDF output: for printing without a
// printer (the batch driver's "--print pdf:FILE") and for checking printed pages with PDF
// tools. Installing it makes it the only printer and the default one.
#include "report/print/TRMPrinterSystem.h"

namespace kestrane::report {

class TRMPdfFilePrinter : public TRMPrinterSystem {
public:
    explicit TRMPdfFilePrinter(const QString& fileName) : m_fileName(fileName) {}

    // The printer's name in the list.
    static QString printerName() { return QStringLiteral("PDF"); }
    // "pdf:FILE" names this printer with its file; false for any other name.
    static bool parse(const QString& name, QString& fileName);

    QStringList installedPrinters() override { return {printerName()}; }
    QString defaultPrinter() override { return printerName(); }
    bool isAvailable(const QString& name) override { return name == printerName(); }
    TRMPrinterDetails details(const QString& name) override;
    QStringList properties(const QString& name) override;
    std::unique_ptr<TRMPageSink> openPrinter(const QString& name) override;

private:
    QString m_fileName;
};

} // namespace kestrane::report
