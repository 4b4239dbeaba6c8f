#pragma once
// A page set-up as the preview's page set-up dialog confirms it: what a report that builds its
// own design (the grid report) copies into its layout before building again.
#include "report/model/TRMPage.h"

#include <QString>

namespace kestrane::report {

// What the preview's page set-up dialog confirms (margins and gap in millimetres).
struct TRMPageSetting {
    QString Title;
    QString PrinterName;
    bool DoublePass = false;
    int Orientation = poPortrait;
    int Columns = 1;
    double ColumnGap = 0;
    bool PrintBackColor = false;
    double LeftMargin = 10, TopMargin = 10, RightMargin = 10, BottomMargin = 10;
    int Width = 2100, Height = 2970; // tenths of a millimetre, the paper standing upright
    int Bin = 0;
    int PaperSize = kPaperA4;
};

} // namespace kestrane::report
