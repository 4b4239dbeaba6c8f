#pragma once
// What the system says about its printers, and the way to print on one. The engine asks only
// through this seam; the default answers come from Qt's printer support (CUPS on Linux), and
// tests or the batch driver install their own printers.
#include <QString>
#include <QStringList>
#include <memory>

namespace kestrane::report {

class TRMPageSink;

// What the print dialog shows of a printer.
struct TRMPrinterDetails {
    QString status; // "就绪", "正在打印", "已中止", "错误"
    QString type;   // make and model
    QString location;
};

class TRMPrinterSystem {
public:
    virtual ~TRMPrinterSystem() = default;
    // The installed printers, in the system's order.
    virtual QStringList installedPrinters() = 0;
    // The system's default printer; empty when it names none.
    virtual QString defaultPrinter() = 0;
    // Whether the printer is there to print on now.
    virtual bool isAvailable(const QString& name) = 0;
    virtual TRMPrinterDetails details(const QString& name) = 0;
    // The printer's properties as lines of text ("属性").
    virtual QStringList properties(const QString& name) = 0;
    // A job on the printer; null when it cannot be opened.
    virtual std::unique_ptr<TRMPageSink> openPrinter(const QString& name) = 0;
    // The printer's dots per inch; 0 when it is not there or says nothing.
    virtual int resolution(const QString& /*name*/) { return 0; }

    // Status texts.
    static QString textIdle() { return QStringLiteral("就绪"); }
    static QString textActive() { return QStringLiteral("正在打印"); }
    static QString textAborted() { return QStringLiteral("已中止"); }
    static QString textError() { return QStringLiteral("错误"); }
};

// The system in use: Qt's printers unless a test installed another.
TRMPrinterSystem& printerSystem();
// Installs a system (not owned); nullptr restores Qt's. The printer list is read again.
void setPrinterSystem(TRMPrinterSystem* system);

// Installs a system for the lifetime of the object.
class ScopedPrinterSystem {
public:
    explicit ScopedPrinterSystem(TRMPrinterSystem& system);
    ~ScopedPrinterSystem();
    ScopedPrinterSystem(const ScopedPrinterSystem&) = delete;
    ScopedPrinterSystem& operator=(const ScopedPrinterSystem&) = delete;

private:
    TRMPrinterSystem* m_previous;
};

} // namespace kestrane::report
