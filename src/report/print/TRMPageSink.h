#pragma once
// Where printing sends pages: a printer job, or whatever a test puts in its place. Printing
// decides which pages go in which order; the sink puts each page on paper.
#include <QPointF>
#include <QString>

namespace kestrane::report {

class TRMEMFPages;
class TRMPage;

struct TRMPrintJob {
    QString name;             // the job name the spooler shows
    bool printToForm = false; // only views marked PrintVisible print ("taoda")
    QPointF offsetMm;         // print offsets: left (x) and top (y), in millimetres
};

class TRMPageSink {
public:
    virtual ~TRMPageSink() = default;
    // Starts the job; false (with errorString) when the device refuses it.
    virtual bool begin(const TRMPrintJob& job) = 0;
    // Puts prepared page `index` of `pages` on a sheet; `page` holds its unpacked views.
    virtual bool printPage(const TRMEMFPages& pages, int index, const TRMPage& page) = 0;
    // Ends the job and hands it to the device.
    virtual bool end() = 0;
    // Drops the job (the user cancelled, or a page failed).
    virtual void abort() = 0;
    virtual QString errorString() const = 0;
};

} // namespace kestrane::report
