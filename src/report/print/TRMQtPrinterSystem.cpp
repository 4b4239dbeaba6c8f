/*
 * Answers the printer-system questions from QPrinterInfo, looking each printer up by name on every
 * call. A printer that is not found gives empty details, no properties, no sink and resolution 0.
 * Jobs are opened as high-resolution QPrinters wrapped in the page sink.
 */
#include "report/print/TRMQtPrinterSystem.h"

#include "report/print/TRMPrinterPageSink.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace kestrane::report {

namespace {

// Error, and any value the switch does not list, falls through to the error text.
QString statusText(QPrinter::PrinterState state) {
    switch (state) {
    case QPrinter::Idle:
        return TRMPrinterSystem::textIdle();
    case QPrinter::Active:
        return TRMPrinterSystem::textActive();
    case QPrinter::Aborted:
        return TRMPrinterSystem::textAborted();
    case QPrinter::Error:
        break;
    }
    return TRMPrinterSystem::textError();
}

QString supported(bool yes) {
    return yes ? QStringLiteral("支持") : QStringLiteral("不支持");
}

} // namespace

QStringList TRMQtPrinterSystem::installedPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

QString TRMQtPrinterSystem::defaultPrinter() {
    return QPrinterInfo::defaultPrinterName();
}

bool TRMQtPrinterSystem::isAvailable(const QString& name) {
    return !QPrinterInfo::printerInfo(name).isNull();
}

TRMPrinterDetails TRMQtPrinterSystem::details(const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return {};
    return {statusText(info.state()), info.makeAndModel(), info.location()};
}

QStringList TRMQtPrinterSystem::properties(const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return {};
    // details looks the printer up again to get the type, location and status lines.
    const TRMPrinterDetails d = details(name);
    // Duplex counts as supported when more than one duplex mode is listed; colour counts when the
    // colour mode is among those listed.
    return {
        QStringLiteral("名称: ") + info.printerName(),
        QStringLiteral("描述: ") + info.description(),
        QStringLiteral("类型: ") + d.type,
        QStringLiteral("位置: ") + d.location,
        QStringLiteral("状态: ") + d.status,
        QStringLiteral("默认纸张: ") + info.defaultPageSize().name(),
        QStringLiteral("双面打印: ") + supported(info.supportedDuplexModes().size() > 1),
        QStringLiteral("彩色打印: ") +
            supported(info.supportedColorModes().contains(QPrinter::Color)),
    };
}

std::unique_ptr<TRMPageSink> TRMQtPrinterSystem::openPrinter(const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    return std::make_unique<TRMPrinterPageSink>(
        std::make_unique<QPrinter>(info, QPrinter::HighResolution));
}

int TRMQtPrinterSystem::resolution(const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return 0;
    // A temporary printer is built only to read its resolution; an invalid one gives 0.
    const QPrinter printer(info, QPrinter::HighResolution);
    return printer.isValid() ? printer.resolution() : 0;
}

} // namespace kestrane::report
