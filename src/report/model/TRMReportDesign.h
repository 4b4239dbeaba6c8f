#pragma once
// What a report is made of: its settings and events, the design (pages with bands and
// views), its data dictionary and variables, the prepared pages, and the evaluator that
// expands texts against all of them. The layers below the report component (streams,
// preparation, drawing) work on this; TRMReport adds the operations that use those layers.
#include "data/Dataset.h"
#include "report/expressions/TRMEvaluator.h"
#include "report/expressions/TRMVariables.h"
#include "report/model/TRMDataDictionary.h"
#include "report/model/TRMDataset.h"
#include "report/model/TRMObject.h"
#include "report/model/TRMView.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace kestrane::report {

class TRMPage;
class TRMView;
class TRMBandView;
class TRMDataset;
class TRMEMFPages;
class TRMManualBuild;
struct TRMPageSetting;

enum TRMReportType : int { rtSimple = 0, rtMultiple = 1 };
enum TRMPreviewZoom : int { pzDefault = 0, pzPageWidth, pzOnePage, pzTwoPages };

enum TRMPreviewButton : int {
    pbZoom = 0x0001,
    pbLoad = 0x0002,
    pbSave = 0x0004,
    pbPrint = 0x0008,
    pbFind = 0x0010,
    pbPageSetup = 0x0020,
    pbExit = 0x0040,
    pbSaveToXLS = 0x0080,
    pbSuperExp = 0x0100,
    pbDesign = 0x0200,
};

struct TRMSaveReportOptions {
    bool AutoLoadSaveSetting = false;
    bool UseRegistry = false;
    QString IniFileName;
    QString RegistryPath;
};

class TRMReportDesign : public TRMObject {
    Q_OBJECT
public:
    explicit TRMReportDesign(QObject* parent = nullptr);
    ~TRMReportDesign() override;

    // --- published properties -------------------------------------------------------------
    TRMSaveReportOptions SaveReportOptions;
    QString DefaultDictionaryFile;
    QString PreviewInitialDir;
    QPointer<TRMDataset> Dataset;
    int DefaultCopies = 1;
    bool DefaultCollate = true;
    int InitialZoom = pzDefault;
    bool MDIPreview = false;
    bool ModalPreview = true;
    bool ModifyPrepared = false;
    int PreviewButtons = pbZoom | pbLoad | pbSave | pbPrint | pbFind | pbPageSetup | pbExit;
    bool PrintIfEmpty = true;
    int ReportType = rtSimple;
    bool ShowProgress = true;
    bool StoreInDFM = false;
    bool ShowPrintDialog = true;

    // --- events ---------------------------------------------------------------------------
    // Answers a name before every other source; set `handled` to give `value`.
    std::function<void(const QString& name, QVariant& value, bool& handled)> OnGetValue;
    std::function<bool(const QString& name, TRMFunctionArgs& args, QVariant& result)>
        OnUserFunction;
    std::function<void(TRMView* view)> OnBeforePrint;
    std::function<void(TRMView* view)> OnAfterPrint;
    std::function<void()> OnBeginDoc;
    std::function<void()> OnEndDoc;
    // A physical page was added (OnBeginPage) or finished (OnEndPage); numbers from 1.
    std::function<void(int pageNo)> OnBeginPage;
    std::function<void(int pageNo)> OnEndPage;
    // Around every band the preparation prints; OnBeforePrintBand may clear `printBand` to
    // leave the band out.
    std::function<void(TRMBandView* band)> OnBeginBand;
    std::function<void(TRMBandView* band, bool& printBand)> OnBeforePrintBand;
    std::function<void(TRMBandView* band)> OnEndBand;
    // The number of the page being prepared; when set it replaces the progress window.
    std::function<void(int pageNo)> OnProgress;
    // Replaces the data loop of every design page (see TRMManualBuild).
    std::function<void(TRMManualBuild& build)> OnManualBuild;
    std::function<void()> OnLoadReportSetting;
    std::function<void()> OnSaveReportSetting;
    // The preview: a click on a view (when set, the click does not pan the pages) and the
    // mouse over a view, which may choose the cursor.
    std::function<void(TRMView* view)> OnObjectClick;
    std::function<void(TRMView* view, Qt::CursorShape& cursor)> OnMouseOverObject;
    // Called by the preview after its page set-up changed the design pages, before they are
    // prepared again: a report that builds its design in code (the grid report) takes the
    // setting into its own layout and builds the design anew. Empty for reports whose design
    // is their own.
    std::function<void(const TRMPageSetting& setting)> PageSettingHook;

    // --- unpublished state ---------------------------------------------------------------
    TRMDataDictionary Dictionary;
    TRMVariables LocalVariables; // cleared at each preparation
    QStringList ReportInfo;      // five strings; the first is the title
    QString PrinterName = QStringLiteral("Default Printer");
    bool DoublePass = false;
    bool PrintToForm = false; // "taoda": only views marked PrintVisible print
    bool PrintPagePerPage = false;
    bool PrintBackColor = false;
    qint32 PrintOffsetTop = 0;
    qint32 PrintOffsetLeft = 0;
    QString FileName;
    QString Title() const { return ReportInfo.value(0); }

    // --- design pages ---------------------------------------------------------------------
    const QList<TRMPage*>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    TRMPage* page(int index) const;
    // Appends a new page with the default paper and margins.
    TRMPage* addPage();
    void deletePage(int index);
    // Every view of every design page named `name` (letter case ignored), first match.
    TRMView* findView(const QString& name) const;

    TRMEMFPages* EMFPages() const { return m_emfPages; }

    // Deletes all design pages, clears the dictionary, report information and double pass.
    void ClearDesign();

    // --- expressions --------------------------------------------------------------------
    TRMEvaluator& evaluator() { return m_evaluator; }
    // The view being computed: the default format, "VALUE" and property references use it.
    TRMView* CurrentView() const { return m_currentView; }
    void setCurrentView(TRMView* view) {
        if (m_currentView != view)
            m_currentView = view;
    }
    // The view's expanded text (Memo1) with its own format, HideZeros and TextOnly.
    QStringList expandView(TRMView* view);

    // The dataset of the band being printed: field references without components read it.
    QPointer<kestrane::Dataset> DefaultDataset;
    // The format a view prints with: its own, or, for a text-category view bound to a field
    // with a display format, the field's.
    static void effectiveFormat(const TRMView& view, uint32_t& word, QString& formatString);

    // The engine's own variable set (process-wide, distinct from the callers' set).
    static TRMVariables& engineVariables();

protected:
    void describe(QList<Property>& out, QStringList& derived) const override;

private:
    bool propertyReference(const QString& name, QVariant& value);
    bool dictionaryValue(const QString& name, QVariant& value);

    QList<TRMPage*> m_pages;
    TRMEMFPages* m_emfPages;
    TRMEvaluator m_evaluator;
    QPointer<TRMView> m_currentView;
};

} // namespace kestrane::report
