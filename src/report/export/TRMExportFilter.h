#pragma once
// The base of every export filter. The export driver (TRMExportDriver) calls a filter in this
// order: OnBeforeExport (the user's event, which may cancel), ShowModal (the options dialog;
// the export goes on only on OK), then, with the output file open, OnBeginDoc; for each
// prepared page OnBeginPage, OnExportObject for every view of the page, OnText for every text
// line the page's memos draw, OnEndPage; OnEndDoc; and, once the file is complete and in
// place, AfterExport, which raises OnAfterExport.
//
// A filter writes its file through stream() (and further files through createSideFile) before
// OnEndDoc returns; the driver puts the files in place only when everything was written. A
// filter that cannot go on throws kestrane::Error: the export stops, nothing is left on disk
// and the user sees the error with the file's name.
//
// A concrete filter registers itself (registerFilter) in its constructor; see
// TRMExportFilterRegistry.
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSizeF>
#include <QString>
#include <functional>

class QIODevice;
class QPainter;

namespace kestrane::report {

class TRMEMFPages;
class TRMPage;
class TRMView;
struct TRMEMFPage;
struct TRMTextLine;
struct TRMExportRun;

class TRMExportFilter : public QObject {
    Q_OBJECT
public:
    explicit TRMExportFilter(QObject* parent = nullptr);
    // Leaves the registry.
    ~TRMExportFilter() override;

    // --- properties -----------------------------------------------------------------------
    bool ShowDialog = true;
    // The page the preview shows when the export starts (for filters that offer "current
    // page"); 1 outside a preview.
    int CurrentPage = 1;
    // The file a filter's own options dialog chose (the workbook filter asks for one); the
    // preview's workbook button exports to it.
    QString FileName;

    // --- events -----------------------------------------------------------------------------
    // Before anything else; clearing `doExport` cancels the export (no file is made).
    std::function<void(const QString& fileName, bool& doExport)> OnBeforeExport;
    // After the file was written, with its name.
    std::function<void(const QString& fileName)> OnAfterExport;

    // --- registration -----------------------------------------------------------------------
    // The description and file mask ("*.csv") the filter registered with.
    QString description() const { return m_description; }
    QString mask() const { return m_mask; }

    // The options dialog: OK at once without ShowDialog, else the filter's own dialog.
    bool ShowModal();

    // --- the driver's calls -------------------------------------------------------------------
    virtual void OnBeginDoc() {}
    // `index` counts from 0; `record` is the prepared page's paper, margins and geometry.
    virtual void OnBeginPage(int index, const TRMEMFPage& record);
    // A view of the page at its position on the page (design pixels).
    virtual void OnExportObject(const TRMView& view, QPoint position);
    // A line of text a memo of the page draws.
    virtual void OnText(const TRMTextLine& line);
    // False for a filter that never reads text lines: the driver then spares drawing each page
    // to find them.
    virtual bool readsTextLines() const { return true; }
    virtual void OnEndPage() {}
    virtual void OnEndDoc() {}
    // The file is complete and in place: raises OnAfterExport.
    virtual void AfterExport(const QString& fileName);

    // --- what a filter reads while an export runs ---------------------------------------------
    bool exporting() const { return m_run != nullptr; }
    // The output file's device and name.
    QIODevice& stream() const;
    QString fileName() const;
    // The prepared pages, their number, the index of the page being exported and its views.
    const TRMEMFPages& pages() const;
    int pageCount() const;
    int pageIndex() const;
    const TRMPage& page() const;
    // Draws the current page (its background picture, then its views) onto a painter, at
    // `scale` device pixels per design pixel, with the page's corner at the painter's origin.
    void drawPage(QPainter& painter, QSizeF scale) const;
    // The current page drawn onto a white image of `size` pixels, its paper stretched to fill
    // the image.
    QImage pageImage(QSize size) const;
    // The current page drawn over `canvas` the same way, in place when no one else holds it.
    void paintPageImage(QImage& canvas) const;
    // Draws one view of the current page, at its own position on the page.
    void drawView(QPainter& painter, const TRMView& view, QSizeF scale) const;
    // A further output file (a page of its own, say), written like stream(). When the export
    // ends well the further files go in place first, then the main file; an export that
    // fails before that leaves none of them. Throws kestrane::Error when it cannot be made.
    QIODevice& createSideFile(const QString& path);

    // True when what the filter has written so far is worth keeping although the export
    // fails: a filter writing one file per page keeps the pages it finished. The driver then
    // puts the main file in place instead of dropping it.
    virtual bool keepsWrittenFilesOnFailure() const { return false; }

protected:
    // The filter's options dialog; true to go on. Shown only with ShowDialog.
    virtual bool runOptionsDialog() { return true; }
    // Enters the filter in the registry under its class, with the file mask ("*.pdf") and
    // the description the save dialog lists.
    void registerFilter(const QString& description, const QString& mask);

private:
    friend class TRMExportDriver;
    const TRMExportRun& run() const;

    QString m_description;
    QString m_mask;
    TRMExportRun* m_run = nullptr;
};

} // namespace kestrane::report
