#pragma once
// The report component: a report design with the operations that load and save it, prepare
// it into pages, and show, print or export those pages.
#include "report/model/TRMReportDesign.h"
#include "report/prepare/TRMPrepareHooks.h"
#include "report/print/TRMPrintSequence.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

namespace kestrane::report {

class TRMExportFilter;
class TRMPreview;
class TRMPreviewForm;
class TRMReportPreviewHost;

class TRMReport : public TRMReportDesign {
    Q_OBJECT
public:
    explicit TRMReport(QObject* parent = nullptr);
    ~TRMReport() override;

    // --- templates (see TRMTemplateStream) ----------------------------------------------
    // Decodes the hexadecimal template text and loads it. Messages go through the modal
    // seam; returns true when a design was loaded.
    bool LoadTemplateText(const QString& text);
    bool ReadTemplate(const QByteArray& bytes);
    QByteArray WriteTemplate() const;
    // The template as hexadecimal text ending with "#" (what tbReport stores).
    QString TemplateText() const;

    // --- prepared reports (see TRMPreparedReport) ----------------------------------------
    QByteArray SavePreparedReport() const;
    // Replaces the prepared pages, selects the stored printer and sets the print-to-form
    // flag; a wrong signature, a too new version or damage is shown and loads nothing.
    bool LoadPreparedReport(const QByteArray& bytes);
    // Shows a file that cannot be written ("无法写入文件 " + path + the system's cause).
    bool SavePreparedReportToFile(const QString& path) const;
    bool LoadPreparedReportFromFile(const QString& path);

    // Texts of the messages the loaders show.
    static QString textNotReportFile() { return QStringLiteral("不是VidavuDidoroz报表文件！"); }
    static QString textNotPreparedFile() { return QStringLiteral("不是VidavuDidoroz报表文件!"); }
    static QString textUnsupportedFormat() { return QStringLiteral("不支持的rmf格式"); }
    static QString textMissingClasses(const QStringList& classes);
    // The reason of the last load failure ("template offset 1834: ..."), for logs and tests.
    QString lastLoadError() const { return m_lastLoadError; }

    // --- preparation and preview (see TRMPreparer) -------------------------------------------
    // Forms the prepared pages; true when pages were made. An expression error is shown
    // (the composed message, caption "错误") and, like a cancel, leaves no pages. Errors of
    // another kind (a dataset that cannot open) are thrown on.
    bool PreparePages();
    // PreparePages, then OpenPreview; an error on the way is shown as "异常错误,原因:" and
    // its text.
    void PreviewReport();
    // Shows the prepared pages: through PreviewOpener when set (the batch driver), else in the
    // embedded preview control when Preview is assigned, else in a preview window, modal when
    // ModalPreview is set and MDIPreview is not. With MDIPreview the window is a child of the
    // application's document area when its main window has one. Nothing without a widget
    // application.
    void OpenPreview();
    // An embedded preview control that shows the pages instead of the preview window.
    QPointer<TRMPreview> Preview;
    static QString textUnexpectedError() { return QStringLiteral("异常错误,原因:"); }

    // Filled by the layers above the engine core:
    // - the height a stretched view needs (empty: measured by the page renderer);
    std::function<int(const TRMView& view, int width)> MeasureView;
    // - the progress window: fills the progress, page and cancel hooks of a preparation
    //   (the window lives as long as the hooks hold it). Not used when ShowProgress is off
    //   or OnProgress is set;
    std::function<void(TRMReport& report, TRMPrepareHooks& hooks)> ProgressWindow;
    // - a replacement of the preview window.
    std::function<void(TRMReport& report)> PreviewOpener;

    // --- printing (see TRMReportPrinter) ---------------------------------------------------
    // Prepares the pages and prints them: through the print dialog when ShowPrintDialog is
    // set, else all pages once. Nothing happens without pages or without an installed printer.
    bool RunPrint();
    // Prints prepared pages: a page list ("1,3,5-12", empty for all), copies, collate, and
    // all, odd or even pages.
    bool PrintPages(const QString& pages, int copies, bool collate, TRMOddEven oddEven = oeAll);
    // Selects a printer list entry by name ("Default Printer", "Virtual Printer" or a
    // printer's name); a printer that cannot be used shows "所选打印机错误" and keeps the
    // previous one.
    bool SelectPrinter(const QString& name);

    // --- export (see TRMExportDriver) ------------------------------------------------------
    // Writes the prepared pages through an export filter; true when the file was written.
    bool ExportTo(TRMExportFilter* filter, const QString& fileName);

    // --- report settings (see TRMReportSettings.cpp) ---------------------------------------
    // Writes the print offsets, flags and page margins to the settings store of
    // SaveReportOptions, under the report's title (else its file name), when
    // AutoLoadSaveSetting is set; an OnSaveReportSetting handler replaces this. Called after a
    // print dialog changed the offsets and after the page set-up is confirmed. A store that
    // cannot be read or written is left as it was, shown as an error, and gives false.
    bool SaveReportSettings();
    static QString textSettingsNotSaved(const QString& path);
    // The user's own settings file, which stands in for the registry (UseRegistry).
    static QString userSettingsFile();

private:
    TRMPrepareHooks prepareHooks();
    static std::function<int(const TRMView&, int)> measureWithRenderer();
    void resetToOneEmptyPage();
    void loadReportSettings();

    TRMReportPreviewHost& previewHost();
    void closePreviewWindow();

    QString m_lastLoadError;
    std::unique_ptr<TRMReportPreviewHost> m_previewHost;
    QPointer<TRMPreviewForm> m_previewForm; // a modeless preview window, closed with the report
};

} // namespace kestrane::report
