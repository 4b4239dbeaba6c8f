#include "report/export/TRMExportDriver.h"

#include "common/Error.h"
#include "report/export/TRMExportFilter.h"
#include "report/export/TRMExportRun.h"
#include "report/export/TRMNullPaintDevice.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/model/TRMView.h"
#include "report/progress/TRMProgress.h"
#include "report/render/TRMPageImage.h"
#include "report/render/TRMPageRenderer.h"
#include "report/streams/TRMPreparedReport.h"
#include "ui/modal/MessageBox.h"

#include <QPainter>
#include <algorithm>

namespace kestrane::report {

namespace {

// Hands each text line the renderer reports to the filter.
class TextLinesToFilter : public TRMTextLineReceiver {
public:
    explicit TextLinesToFilter(TRMExportFilter& filter) : m_filter(filter) {}
    void textLine(const TRMTextLine& line) override { m_filter.OnText(line); }

private:
    TRMExportFilter& m_filter;
};

// The page's text lines: the page drawn once onto a device that keeps nothing.
void reportTextLines(TRMExportRun& run, TRMExportFilter& filter) {
    const TRMEMFPage& record = run.pages->page(run.pageIndex);
    TRMNullPaintDevice device(pagePixels(record, 96.0));
    QPainter painter(&device);
    TextLinesToFilter receiver(filter);
    run.renderer->drawPage(painter, *run.page, run.pages, record.BackgroundIndex, QSizeF(1, 1),
                           &receiver);
}

bool showFailure(const QString& fileName, const QString& cause) {
    ui::MessageBox(nullptr, TRMExportDriver::textCannotWrite(fileName, cause), ui::kCaptionError,
                   ui::MbOk | ui::MbIconError);
    return false;
}

void dropAll(TRMExportRun& run) {
    run.file->discard();
    for (auto& side : run.sideFiles)
        side->discard();
}

// After a failure: the files are dropped, unless the filter keeps what it finished.
void endFailedRun(TRMExportRun& run, const TRMExportFilter& filter) {
    if (!filter.keepsWrittenFilesOnFailure()) {
        dropAll(run);
        return;
    }
    for (auto& side : run.sideFiles)
        side->commit();
    run.file->commit();
}

// Puts the side files and then the main file in place; the first that fails stops it and
// names itself. The file the user chose is written out first, so that when it cannot be
// written, the message names it rather than a page beside it.
const TRMExportStream* commitAll(TRMExportRun& run) {
    if (!run.file->flushBuffered()) {
        dropAll(run);
        return run.file;
    }
    for (auto& side : run.sideFiles) {
        if (!side->commit()) {
            dropAll(run);
            return side.get();
        }
    }
    return run.file->commit() ? nullptr : run.file;
}

} // namespace

QString TRMExportDriver::textCannotWrite(const QString& fileName, const QString& cause) {
    QString text = QStringLiteral("无法写入文件 ") + fileName;
    if (!cause.isEmpty())
        text += QStringLiteral("：") + cause;
    return text;
}

bool TRMExportDriver::exportTo(TRMReportDesign& report, TRMExportFilter& filter,
                               const QString& fileName, Options options) {
    if (filter.OnBeforeExport) {
        bool doExport = true;
        filter.OnBeforeExport(fileName, doExport);
        if (!doExport)
            return false;
    }
    if (options.showOptionsDialog && !filter.ShowModal())
        return false;

    const TRMEMFPages& pages = *report.EMFPages();
    report.evaluator().state.totalPages = pages.Count();
    TRMExportStream file(fileName);
    if (!file.create())
        return showFailure(fileName, file.failure());

    TRMPageRenderer renderer;
    TRMExportRun run;
    run.file = &file;
    run.pages = &pages;
    run.renderer = &renderer;
    // The filter sees the run only while it lasts, whichever way it ends.
    struct Attachment {
        TRMExportFilter& filter;
        ~Attachment() { filter.m_run = nullptr; }
    } attachment{filter};
    filter.m_run = &run;

    TRMProgress progress(report);
    try {
        filter.OnBeginDoc();
        for (int i = 0; i < pages.Count(); ++i) {
            if (!progress.page(i + 1)) {
                dropAll(run);
                return false;
            }
            const std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(pages, i);
            run.pageIndex = i;
            run.page = page.get();
            filter.OnBeginPage(i, pages.page(i));
            for (const TRMView* view : page->views())
                filter.OnExportObject(*view, QPoint(view->Left, view->Top));
            if (filter.readsTextLines())
                reportTextLines(run, filter);
            filter.OnEndPage();
            run.page = nullptr;
        }
        filter.OnEndDoc();
    } catch (const kestrane::Error& e) {
        endFailedRun(run, filter);
        return showFailure(fileName, e.message());
    } catch (const std::exception& e) {
        endFailedRun(run, filter);
        return showFailure(fileName, QString::fromLocal8Bit(e.what()));
    }
    if (const TRMExportStream* failed = commitAll(run))
        return showFailure(failed->fileName(), failed->failure());
    filter.m_run = nullptr;
    filter.AfterExport(fileName);
    return true;
}

} // namespace kestrane::report
