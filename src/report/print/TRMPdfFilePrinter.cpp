/*
 * Acts as a single printer named PDF whose pages go through a printer sink into the file given at
 * construction. openPrinter makes a new high-resolution Qt printer with PDF output for each job.
 */
#include "report/print/TRMPdfFilePrinter.h"

#include "report/print/TRMPrinterPageSink.h"

#include <QPrinter>

namespace kestrane::report {

bool TRMPdfFilePrinter::parse(const QString& name, QString& fileName) {
    // The prefix is matched in any case and a bare "pdf:" is refused, so "PDF:out.pdf" yields
    // out.pdf.
    if (!name.startsWith(QStringLiteral("pdf:"), Qt::CaseInsensitive) || name.size() <= 4)
        return false;
    fileName = name.mid(4);
    return true;
}

TRMPrinterDetails TRMPdfFilePrinter::details(const QString&) {
    return {textIdle(), QStringLiteral("PDF"), m_fileName};
}

QStringList TRMPdfFilePrinter::properties(const QString&) {
    return {QStringLiteral("PDF: ") + m_fileName};
}

std::unique_ptr<TRMPageSink> TRMPdfFilePrinter::openPrinter(const QString& name) {
    if (name != printerName())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_fileName);
    return std::make_unique<TRMPrinterPageSink>(std::move(printer));
}

} // namespace kestrane::report
