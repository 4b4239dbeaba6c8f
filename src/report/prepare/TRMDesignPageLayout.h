#pragma once
// A design page taken apart for forming: its bands by kind, the views of each band (a view
// belongs to the band whose vertical extent holds its top), the views in no band, the data
// bands of each level in design order with their headers, footers and groups as the binding
// linked them, and the adapter each data band walks.
//
// A data band bound to no adapter walks a counting adapter: as many records as its DataSet
// text says when that is a whole number, else RangeEndCount when its RangeEnd is "count",
// else none.
#include "report/prepare/TRMBandInfo.h"

#include <QHash>
#include <deque>
#include <memory>
#include <vector>

namespace kestrane::report {

class TRMPage;
class TRMDataset;

class TRMDesignPageLayout {
public:
    TRMDesignPageLayout(TRMPage& page, int index);
    ~TRMDesignPageLayout();

    TRMPage& page;
    const int index;

    // The first band of a kind in the page's order; nullptr when there is none.
    TRMBandInfo* band(int kind);
    TRMBandInfo* info(const TRMBandView* band);
    TRMBandInfo* bandNamed(const QString& name);
    TRMBandInfo& noBand() { return m_noBand; }
    // Every band of the page, in the page's order.
    std::deque<TRMBandInfo>& bands() { return m_bands; }
    // The data bands of a level (0 master, 1 detail, 2 subdetail) from top to bottom.
    const QList<TRMBandInfo*>& dataBands(int level) const { return m_levels[level]; }
    TRMBandInfo* firstMaster() const;
    static constexpr int kLevels = 3;

    // Records printed in this page's run ("Current#").
    int recordsPrinted = 0;

private:
    void collectBands();
    void collectViews();
    void linkBands();
    TRMDataset* countingAdapter(const TRMBandView& band);

    std::deque<TRMBandInfo> m_bands;
    QHash<const TRMBandView*, TRMBandInfo*> m_byBand;
    TRMBandInfo m_noBand;
    QList<TRMBandInfo*> m_levels[kLevels];
    std::vector<std::unique_ptr<TRMDataset>> m_countingAdapters;
};

} // namespace kestrane::report
