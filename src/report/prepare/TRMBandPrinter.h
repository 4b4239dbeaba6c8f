#pragma once
// Printing one band: OnBeginBand, the OnBeforePrintBand veto, the band's views computed
// against its data band's dataset and counters, a Stretched band grown to hold its stretched
// views, the page-fit rule (the page former decides on a new column or page), the views
// written at the band's place, the current position moved down by the band's height, and
// OnEndBand; then its child band and the new page or column an expression asked for.
#include "report/prepare/TRMViewWriter.h"

namespace kestrane::report {

class TRMPrepareContext;
class TRMPageFormer;
struct TRMBandInfo;

class TRMBandPrinter {
public:
    TRMBandPrinter(TRMPrepareContext& ctx, TRMPageFormer& former);

    // At the current position under the page-fit rule; false when the band was left out
    // (vetoed, invisible, or the preparation stopped).
    bool print(TRMBandInfo& band);
    // An empty copy of a data band (AutoAppendBlank): its frames without its texts, except
    // memos marked PrintAtAppendBlank.
    bool printBlank(TRMBandInfo& band);
    // At a fixed top, without the page-fit rule and without moving the current position:
    // the overlay, the page footer, the views in no band.
    void printAt(TRMBandInfo& band, int y);

    // The height the band prints with: its own, or what its stretched views need.
    int heightOf(TRMBandInfo& band, bool blank);
    TRMViewWriter& writer() { return m_writer; }

private:
    bool printFlowing(TRMBandInfo& band, bool blank);
    bool begin(TRMBandInfo& band);
    void end(TRMBandInfo& band);
    void bindState(const TRMBandInfo& band);
    void printChild(TRMBandInfo& band);
    void takeRequests(TRMBandInfo& band);
    int measure(const TRMViewInfo& info) const;

    TRMPrepareContext& m_ctx;
    TRMPageFormer& m_former;
    TRMViewWriter m_writer;
    int m_childDepth = 0;
};

} // namespace kestrane::report
