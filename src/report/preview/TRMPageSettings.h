#pragma once
// What the page set-up edits: the printer, the paper, the margins, columns and the report's
// flags. It is read from a report (the first prepared page's paper and margins, the first
// design page's columns) and applied back to every design page, whose views move with the
// margins.
#include "report/model/TRMPagePaper.h"
#include "report/model/TRMPageSetting.h"

#include <QString>

namespace kestrane::report {

class TRMReportDesign;

struct TRMPageSettings {
    int printerEntry = 0;
    int paperCode = 9;
    qint32 paperWidth = 210000; // thousandths of a millimetre, as the paper is turned
    qint32 paperHeight = 297000;
    int orientation = 0;
    qint32 paperSource = 0;
    qint32 leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    qint32 columns = 1;
    qint32 columnGap = 0;
    bool printToPrevPage = false;
    bool showBackPicture = true;
    QString title;
    bool doublePass = false;
    bool printBackColor = false;

    static TRMPageSettings read(const TRMReportDesign& report);
    // Margins, paper and columns to every design page; title and flags to the report. The
    // printer is the caller's (selecting one can fail).
    void apply(TRMReportDesign& report) const;
    // The paper, orientation and margins alone.
    TRMPagePaper paper() const;
    // The setting a report that builds its own design takes (millimetres, tenths of a
    // millimetre for the paper as it stands upright), with the printer now selected.
    TRMPageSetting pageSetting(const QString& printerName) const;

    // Whether a margin lies outside the printable area (negative, or margins that leave no
    // room on the paper), and the margins brought back inside it.
    bool marginsOutsidePaper() const;
    void fitMargins();
};

} // namespace kestrane::report
