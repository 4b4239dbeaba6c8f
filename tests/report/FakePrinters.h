#pragma once
// A printer system whose printers the test names and whose jobs it records.
#include "report/model/TRMPage.h"
#include "report/model/TRMView.h"
#include "report/print/TRMPageSink.h"
#include "report/print/TRMPrinterSystem.h"

#include <QSet>
#include <deque>
#include <functional>
#include <memory>

namespace kestrane::testing {

struct RecordedJob {
    QString printer;
    report::TRMPrintJob job;
    QList<int> pages;       // page numbers from 1, in the order they were printed
    QStringList firstTexts; // the printed text of each page's first view
    bool ended = false;
    bool aborted = false;
};

class RecordingSink : public report::TRMPageSink {
public:
    explicit RecordingSink(RecordedJob& job) : m_job(job) {}
    bool begin(const report::TRMPrintJob& job) override {
        m_job.job = job;
        return true;
    }
    bool printPage(const report::TRMEMFPages&, int index, const report::TRMPage& page) override {
        m_job.pages.append(index + 1);
        m_job.firstTexts.append(page.views().isEmpty() ? QString()
                                                       : page.views().first()->Memo1.value(0));
        return m_failAt < 0 || m_job.pages.size() < m_failAt;
    }
    bool end() override {
        m_job.ended = true;
        return true;
    }
    void abort() override { m_job.aborted = true; }
    QString errorString() const override { return QStringLiteral("卡纸"); }

    int m_failAt = -1; // the page count at which printPage fails

private:
    RecordedJob& m_job;
};

class FakePrinterSystem : public report::TRMPrinterSystem {
public:
    QStringList printers;
    QString defaultName;
    QSet<QString> unavailable;
    std::deque<RecordedJob> jobs; // every job opened, in order (kept in place)
    int failAtPage = -1;
    int dotsPerInch = 0; // what every available printer says of its resolution
    // Replaces the recording sink (a real printer on a PDF file, say).
    std::function<std::unique_ptr<report::TRMPageSink>(const QString&)> sinkFactory;

    QStringList installedPrinters() override { return printers; }
    QString defaultPrinter() override { return defaultName; }
    bool isAvailable(const QString& name) override {
        return printers.contains(name) && !unavailable.contains(name);
    }
    report::TRMPrinterDetails details(const QString& name) override {
        return {textIdle(), name + QStringLiteral(" 型号"), QStringLiteral("二楼 ") + name};
    }
    QStringList properties(const QString& name) override {
        return {QStringLiteral("名称: ") + name};
    }
    int resolution(const QString& name) override { return isAvailable(name) ? dotsPerInch : 0; }
    std::unique_ptr<report::TRMPageSink> openPrinter(const QString& name) override {
        if (!isAvailable(name))
            return nullptr;
        if (sinkFactory)
            return sinkFactory(name);
        jobs.push_back(RecordedJob{name, {}, {}, {}, false, false});
        auto sink = std::make_unique<RecordingSink>(jobs.back());
        sink->m_failAt = failAtPage;
        return sink;
    }
};

} // namespace kestrane::testing
