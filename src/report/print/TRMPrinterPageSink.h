#pragma once
// Pages onto a QPrinter: a real printer through the spooler, or a PDF file when the printer's
// output format says so. Each page takes its prepared paper size, orientation and margins;
// the renderer draws it at the printer's resolution, moved by the print offsets.
#include "report/print/TRMPageSink.h"
#include "report/render/TRMPageRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <memory>

class QPrinter;

namespace kestrane::report {

struct TRMEMFPage;

class TRMPrinterPageSink : public TRMPageSink {
public:
    explicit TRMPrinterPageSink(std::unique_ptr<QPrinter> printer);
    ~TRMPrinterPageSink() override;

    bool begin(const TRMPrintJob& job) override;
    bool printPage(const TRMEMFPages& pages, int index, const TRMPage& page) override;
    bool end() override;
    void abort() override;
    QString errorString() const override { return m_error; }

    QPrinter& printer() { return *m_printer; }

    // The sheet a prepared page asks for: its paper, the orientation its width and height
    // give, its margins; the painter's origin is the paper's corner.
    static QPageLayout pageLayout(const TRMEMFPage& record);

private:
    bool startSheet(const TRMEMFPage& record);
    bool fail(const QString& what);

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    TRMPageRenderer m_renderer;
    TRMPrintJob m_job;
    QString m_error;
};

} // namespace kestrane::report
