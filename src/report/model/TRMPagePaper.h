#pragma once
// The paper of a design page as a page set-up chooses it: size, orientation and margins. Views
// keep page coordinates, so a page given other margins takes its content along: everything
// keeps its place relative to the top-left corner of the printable area.
#include "report/model/TRMPage.h"

namespace kestrane::report {

struct TRMPagePaper {
    int code = kPaperA4;
    qint32 width = 210000; // thousandths of a millimetre, as the paper lies
    qint32 height = 297000;
    int orientation = poPortrait;
    qint32 left = 0, top = 0, right = 0, bottom = 0; // margins, thousandths of a millimetre

    static TRMPagePaper of(const TRMPage& page);
    // Gives the page this paper and moves every view of a report page by the change of the left
    // and top margins.
    void applyTo(TRMPage& page) const;

    bool operator==(const TRMPagePaper&) const = default;
};

// Thousandths of a millimetre to design pixels (96 per inch), rounded: the unit views are
// placed in.
int micrometresToPixels(qint32 micrometres);

} // namespace kestrane::report
