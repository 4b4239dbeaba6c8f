/*
 * Implements the filter base: registration in the process-wide list, the options step, empty
 * default events, and what a filter reads during an export. Every accessor goes through run(),
 * which is valid only while the driver has m_run set inside exportTo, so a call outside an export
 * throws kestrane::Error. page() and the drawing helpers also need a current page, which exists
 * only from OnBeginPage to OnEndPage.
 */
#include "report/export/TRMExportFilter.h"

#include "common/Error.h"
#include "report/export/TRMExportDriver.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/export/TRMExportRun.h"
#include "report/model/TRMEMFPages.h"
#include "report/render/TRMPageImage.h"
#include "report/render/TRMPageRenderer.h"

namespace kestrane::report {

TRMExportFilter::TRMExportFilter(QObject* parent) : QObject(parent) {}

TRMExportFilter::~TRMExportFilter() {
    // Removing a filter that never registered does nothing.
    TRMExportFilterRegistry::remove(this);
}

void TRMExportFilter::registerFilter(const QString& description, const QString& mask) {
    m_description = description;
    m_mask = mask;
    // metaObject() names the class whose constructor is running, so a base that registers in its
    // constructor is renamed by the derived class's later call.
    TRMExportFilterRegistry::add(this, QString::fromLatin1(metaObject()->className()), description,
                                 mask);
}

bool TRMExportFilter::ShowModal() {
    return !ShowDialog || runOptionsDialog();
}

void TRMExportFilter::OnBeginPage(int, const TRMEMFPage&) {}

void TRMExportFilter::OnExportObject(const TRMView&, QPoint) {}

void TRMExportFilter::OnText(const TRMTextLine&) {}

void TRMExportFilter::AfterExport(const QString& fileName) {
    if (OnAfterExport)
        OnAfterExport(fileName);
}

const TRMExportRun& TRMExportFilter::run() const {
    if (!m_run)
        throw kestrane::Error(QStringLiteral("导出过程之外访问了导出文件"));
    return *m_run;
}

QIODevice& TRMExportFilter::stream() const {
    return *run().file;
}

QString TRMExportFilter::fileName() const {
    return run().file->fileName();
}

const TRMEMFPages& TRMExportFilter::pages() const {
    return *run().pages;
}

int TRMExportFilter::pageCount() const {
    return run().pages->Count();
}

int TRMExportFilter::pageIndex() const {
    return run().pageIndex;
}

const TRMPage& TRMExportFilter::page() const {
    // Null before the first page and after each OnEndPage, as in OnBeginDoc and OnEndDoc.
    if (!run().page)
        throw kestrane::Error(QStringLiteral("导出过程在页面之外访问了页面"));
    return *run().page;
}

void TRMExportFilter::drawPage(QPainter& painter, QSizeF scale) const {
    const TRMExportRun& r = run();
    // The background comes from the prepared page record at the current index, the same one the
    // driver's text pass uses.
    r.renderer->drawPage(painter, page(), r.pages, r.pages->page(r.pageIndex).BackgroundIndex,
                         scale);
}

QImage TRMExportFilter::pageImage(QSize size) const {
    const TRMExportRun& r = run();
    return renderPageImage(*r.renderer, *r.pages, r.pageIndex, page(), size);
}

void TRMExportFilter::paintPageImage(QImage& canvas) const {
    const TRMExportRun& r = run();
    report::paintPageImage(canvas, *r.renderer, *r.pages, r.pageIndex, page());
}

void TRMExportFilter::drawView(QPainter& painter, const TRMView& view, QSizeF scale) const {
    run().renderer->drawView(painter, view, scale);
}

QIODevice& TRMExportFilter::createSideFile(const QString& path) {
    // Tested directly rather than through run(), so that the error names the requested path.
    if (!m_run)
        throw kestrane::Error(TRMExportDriver::textCannotWrite(path, QString()));
    auto file = std::make_unique<TRMExportStream>(path);
    if (!file->create())
        throw kestrane::Error(TRMExportDriver::textCannotWrite(path, file->failure()));
    // The run owns the stream until the driver commits or discards it. unique_ptr keeps its
    // address when the vector grows, so the returned reference stays valid.
    m_run->sideFiles.push_back(std::move(file));
    return *m_run->sideFiles.back();
}

} // namespace kestrane::report
