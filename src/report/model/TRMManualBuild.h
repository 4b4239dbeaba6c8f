#pragma once
// What a report's OnManualBuild handler is given in place of the engine's data loop: the
// design page being formed and the steps it may take on it. The handler prints bands in its
// own order and, when it wants the page ended the usual way, calls FinishPage (column
// footer, summary and page footers).
namespace kestrane::report {

class TRMPage;
class TRMBandView;

class TRMManualBuild {
public:
    virtual ~TRMManualBuild() = default;
    // The design page being formed.
    virtual TRMPage& Page() = 0;
    // Prints a band of that page at the current position (the page-fit rule applies).
    virtual void ShowBand(TRMBandView* band) = 0;
    // Starts a new page, or the band's next column.
    virtual void NewPage() = 0;
    virtual void NewColumn(TRMBandView* band) = 0;
    // The column footer, the summary and the page footers.
    virtual void FinishPage() = 0;
};

} // namespace kestrane::report
