#pragma once
// Printing a report's prepared pages: choosing the printer, the print dialog, and sending the
// chosen pages, copies and all, to the printer's job.
#include "report/print/TRMPrintSequence.h"

#include <QString>
#include <functional>

namespace kestrane::report {

class TRMReportDesign;

class TRMReportPrinter {
public:
    // `storeSettings` keeps the print offsets when the print dialog changed them.
    explicit TRMReportPrinter(TRMReportDesign& report, std::function<void()> storeSettings = {})
        : m_report(report), m_storeSettings(std::move(storeSettings)) {}

    // Selects a printer list entry by name ("Default Printer" or empty: entry 0; "Virtual
    // Printer": entry 1; an installed printer's name: its entry; any other name: entry 0).
    // A printer that cannot be used now shows "所选打印机错误" and keeps the previous one.
    bool selectPrinter(const QString& name);

    // Prints prepared pages: `pages` is a page list ("1,3,5-12", empty for all), each copy of
    // each page in turn, or the whole selection once per copy with `collate`. Nothing happens
    // without prepared pages, without an installed printer, on the virtual printer, or when
    // the list names no page. A printer that fails shows the error; true when the job went.
    bool printPages(const QString& pages, int copies, bool collate, TRMOddEven oddEven);

    // Prints the prepared pages the way the report asks: through the print dialog when
    // ShowPrintDialog is set (starting from `currentPage` when a preview shows one), else all
    // pages once. Nothing happens without prepared pages or without an installed printer.
    bool print(int currentPage = 0);

    // The job name: the report's title, else its file name, else "Untitled".
    QString jobName() const;

    static QString textPrinterError() { return QStringLiteral("所选打印机错误"); }
    static QString textUntitled() { return QStringLiteral("Untitled"); }
    static QString textPrintFailed(const QString& printer, const QString& cause);

private:
    bool printThroughDialog(int currentPage);
    bool canPrint() const;

    TRMReportDesign& m_report;
    std::function<void()> m_storeSettings;
};

} // namespace kestrane::report
