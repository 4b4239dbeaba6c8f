#pragma once
// The grid report of a form: walks the print control and its children, lets a registered
// converter turn each control into views, and lays those views out in bands: the page header
// with its rich text and the grid titles, group bands, the data band, the column footer with
// the closing strips and its rich text, the page footer and the summary with the grid's
// footer cells.
#include "report/gridreport/TRMCustomGridReport.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace kestrane::report {

class TRMFormReportObject;

struct TRMGroupItem {
    QString GroupFieldName;
    bool FormNewPage = false;
};

class TRMFormReport : public TRMCustomGridReport {
    Q_OBJECT
public:
    explicit TRMFormReport(QObject* parent = nullptr);

    QList<TRMGroupItem> Groups;
    QPointer<QWidget> PrintControl;
    int GridFixedCols = 0;
    // Before a control is converted: may mark it handled or supply the converter to use.
    std::function<void(QWidget* control, bool& handled,
                       std::unique_ptr<TRMFormReportObject>& converter)>
        OnPrintObject;
    // After a converter made views for a control.
    std::function<void(QWidget* control)> OnAfterCreateObject;
    // After a grid converter made a data cell for a field.
    std::function<void(TRMFormReport& report, const QString& fieldName, TRMView* view)>
        OnAfterCreateGridObjectEvent;

    // Walks a control at origin (x, y) onto design page `pageIndex` (converters walk their
    // children through this too).
    void convertControl(QWidget* control, int pageIndex, int x, int y);

protected:
    bool buildDesign() override;

private:
    void measurePrintControl();
    int buildHeaderBand(int pageIndex);
    int buildGroupHeaders(int pageIndex, int top, QList<TRMBandView*>& footers);
    int buildDataBand(int pageIndex, int top, QString& dataBandName);
    int buildColumnFooterBand(int pageIndex, int top);
    int buildPageFooterBand(int pageIndex, int top);
    void buildSummaryBand(int pageIndex, int top, const QString& dataBandName);
    // A rich view of a header or footer text placed at `top`, or null when it has no lines.
    TRMView* richText(const TRMPageHeaderFooter& text, int pageIndex, int top);
    TRMBandView* addBand(int pageIndex, int kind, int top);
    // Scales the views of `list` on the page, moves them down by `offset` and grows `band`.
    void placeViews(const QList<TRMView*>& list, int pageIndex, TRMBandView& band, int offset);
    QString groupCondition(const QString& fieldName);
};

} // namespace kestrane::report
