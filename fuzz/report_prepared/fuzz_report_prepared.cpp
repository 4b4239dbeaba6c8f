// Feeds arbitrary bytes to the prepared-report file reader and unpacks every page it
// accepts, as the preview does.
#include "report/TRMReport.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/streams/TRMPreparedReport.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {
// Points at the function-static runner set up in LLVMFuzzerInitialize; each input clears it first,
// so nothing one input leaves in it reaches the next.
kestrane::ui::ScriptedModalRunner* runner = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // These are function statics: they are built on the first call and live for the whole fuzzing
    // process.
    static QCoreApplication app(*argc, *argv);
    static kestrane::ui::ScriptedModalRunner scripted;
    runner = &scripted;
    kestrane::ui::setModalRunner(runner);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runner->clear();
    kestrane::report::TRMReport report;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Only an accepted file is unpacked page by page and then saved again; a rejected one simply
    // ends the run.
    if (report.LoadPreparedReport(bytes)) {
        for (int i = 0; i < report.EMFPages()->Count(); ++i)
            kestrane::report::TRMPreparedReport::unpackPage(*report.EMFPages(), i);
        report.SavePreparedReport();
    }
    return 0;
}
