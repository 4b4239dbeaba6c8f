#pragma once
// The option classes of the grid report: what it prints (report options), on which paper
// (page layout), with which header and footer texts, at which scale, and how its data band,
// row numbers and data fonts look.
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMPagePaper.h"
#include "report/model/TRMPageSetting.h"

#include <QString>
#include <QStringList>

namespace kestrane::report {

enum TRMGridReportOption : int {
    rmgoUseColor = 0x001,
    rmgoStretch = 0x002,
    rmgoWordWrap = 0x004,
    rmgoGridLines = 0x008,
    rmgoSelectedRecordsOnly = 0x010,
    rmgoAppendBlank = 0x020,
    rmgoGridNumber = 0x040,
    rmgoDrawBorder = 0x080,
    rmgoDoubleFrame = 0x100,
    rmgoRebuildAfterPageChanged = 0x200,
    rmgoDisableControls = 0x400,
};
constexpr int kDefaultGridReportOptions =
    rmgoStretch | rmgoWordWrap | rmgoGridLines | rmgoRebuildAfterPageChanged | rmgoDisableControls;

// Millimetres to screen pixels at 96 per inch, the way page settings convert: mm × 96 ×
// 0.03937, rounded.
int mmToScreenPixels(double mm);

struct TRMPageLayout {
    int pgSize = kPaperA4;
    int LeftMargin = mmToScreenPixels(10);
    int TopMargin = mmToScreenPixels(10);
    int RightMargin = mmToScreenPixels(10);
    int BottomMargin = mmToScreenPixels(10);
    int Columns = 0;
    int ColumnSpace = 0; // screen pixels
    int Height = 2970;   // tenths of a millimetre
    int Width = 2100;
    int pgOr = poPortrait;
    int pgBin = 0;
    QString PrinterName = textDefaultPrinter();
    bool DoublePass = false;
    bool PrintBackColor = false;
    QString Title;

    // Paper width and height in screen pixels, the orientation applied.
    int pageWidthPixels() const;
    int pageHeightPixels() const;
    // Gives a design page this paper, orientation, bin and margins.
    void applyTo(TRMPage& page) const;
    // The paper code, size, orientation and margins as a design page holds them, and back.
    TRMPagePaper paper() const;
    void setPaper(const TRMPagePaper& paper);

    static QString textDefaultPrinter() { return QStringLiteral("默认打印机"); }
};

// A page header, page footer or column footer text: rich text source lines and a height
// (0 means: as high as the text needs; a negative height is ignored).
class TRMPageHeaderFooter {
public:
    QStringList Caption;
    int Height() const { return m_height; }
    void setHeight(int height) {
        if (height >= 0)
            m_height = height;
    }

private:
    int m_height = 0;
};

enum TRMScaleMode : int { rmsmAdjust = 0, rmsmFit = 1 };

struct TRMScaleOptions {
    bool CenterOnPageH = false;
    bool CenterOnPageV = false;
    bool FitPageWidth = false;
    bool FitPageHeight = false;
    int ScaleMode = rmsmFit;
    int ScaleFactor = 100; // percent
};

struct TRMMasterDataBandOptions {
    int LinesPerPage = 0;
    int Columns = 1;
    int ColumnWidth = 200;
    int ColumnGap = 20;
    bool NewPageAfter = false;
    int Height = -1; // <= 0: the grid's row height
};

struct TRMGridNumOptions {
    QString Text = QStringLiteral("No");
    int Number = 7;
};

struct TRMGridFontOptions {
    bool UseCustomFontSize = false;
    TRMFont Font;
};

struct TRMPageAggr {
    bool AutoTotal = false;
    QString TotalFields;
};

struct TRMGridPageAggrOptions {
    TRMPageAggr PageSum;
    TRMPageAggr PageSumTotal;
};

} // namespace kestrane::report
