#pragma once
// Writing the views of a placed band to the prepared page. For each view, in the page's
// order: the report's OnBeforePrint (view scripts are not run: this engine has no script
// interpreter), the text expanded (a calculated memo prints its aggregate, a rich view its
// RTF with the macros expanded, a picture bound to a field that field's picture), invisible
// views left out, Highlight applied, Tag expanded, the band-level BandAlign (baBottom,
// baClient, baHeight, baWidth, baRest) and the cut at the page's bottom limit, Suppress and
// MergeRepeated, then the view record; then OnAfterPrint. The view itself is written with
// its printed geometry, text and looks and put back as it was.
#include "report/prepare/TRMBandPlacement.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

namespace kestrane::report {

class TRMPrepareContext;
struct TRMBandInfo;
struct TRMViewInfo;
class TRMView;
class TRMMemoView;

class TRMViewWriter {
public:
    explicit TRMViewWriter(TRMPrepareContext& ctx) : m_ctx(ctx) {}

    void writeBand(TRMBandInfo& band, const TRMBandPlacement& at);
    // A view's printed text (Memo1) for measuring a stretched band before it is placed.
    void computeText(TRMViewInfo& info, bool blank);
    // The remembered Suppress values of these bands' memos are forgotten (a new page).
    static void forgetSuppressed(const TRMBandInfo& band);

private:
    void writeView(TRMViewInfo& info, const TRMBandPlacement& at);
    std::optional<TRMViewBox> placeView(const TRMViewInfo& info, const TRMBandPlacement& at) const;
    void applySuppress(TRMMemoView& memo);
    bool mergeWithPrevious(const TRMViewInfo& info, const TRMViewBox& box);
    void writeRecord(TRMViewInfo& info, const TRMViewBox& box);

    TRMPrepareContext& m_ctx;
    // The last cell written of each MergeRepeated memo: page, geometry, text.
    struct Cell {
        int page = -1;
        TRMViewBox box;
        QStringList text;
        qsizetype geometryAt = -1;
    };
    QHash<const TRMView*, Cell> m_cells;
    QSet<QString> m_mergedInBand; // names of memos merged in the band being written
};

} // namespace kestrane::report
