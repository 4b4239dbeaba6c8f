/*
 * Takes a design page apart in three passes that the constructor runs in order. First the bands
 * are collected and sorted per level, then views are attached to their band, then bands are linked
 * to headers, footers, groups and adapters. The later passes find bands through the map filled by
 * the first. Band infos live in a deque, and appending to its end leaves existing elements in
 * place. So the pointers held in the map, the level lists and the links stay valid while the
 * collection grows.
 */
#include "report/prepare/TRMDesignPageLayout.h"

#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMDataset.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMPictureView.h"
#include "report/model/TRMRichView.h"

#include <algorithm>

namespace kestrane::report {

int TRMBandInfo::kind() const {
    return band ? band->BandType() : btNone;
}

namespace {

// Only the three data kinds get a level; any other kind gives -1 and stays out of the level lists.
int levelOf(int kind) {
    switch (kind) {
    case btMasterData:
        return 0;
    case btDetailData:
        return 1;
    case btSubDetailData:
        return 2;
    default:
        return -1;
    }
}

// dy is the view's offset from its band's top, so the view moves with the band wherever the band
// is placed. Views in no band pass 0 and keep their page position.
TRMViewInfo viewInfo(TRMView* view, int bandTop) {
    TRMViewInfo info;
    info.view = view;
    info.memo = qobject_cast<TRMMemoView*>(view);
    info.calc = qobject_cast<TRMCalcMemoView*>(view);
    info.rich = qobject_cast<TRMRichView*>(view);
    info.picture = qobject_cast<TRMPictureView*>(view);
    info.dy = view->Top - bandTop;
    return info;
}

} // namespace

TRMDesignPageLayout::TRMDesignPageLayout(TRMPage& p, int i) : page(p), index(i) {
    collectBands();
    collectViews();
    linkBands();
}

TRMDesignPageLayout::~TRMDesignPageLayout() = default;

void TRMDesignPageLayout::collectBands() {
    for (TRMView* v : page.views()) {
        auto* b = qobject_cast<TRMBandView*>(v);
        if (!b)
            continue;
        TRMBandInfo& info = m_bands.emplace_back();
        info.band = b;
        info.level = levelOf(b->BandType());
        m_byBand.insert(b, &info);
        if (info.level >= 0)
            m_levels[info.level].append(&info);
    }
    for (QList<TRMBandInfo*>& level : m_levels)
        std::stable_sort(level.begin(), level.end(), [](TRMBandInfo* a, TRMBandInfo* b) {
            return a->band->Top < b->band->Top;
        });
}

void TRMDesignPageLayout::collectViews() {
    for (TRMView* v : page.views()) {
        if (qobject_cast<TRMBandView*>(v))
            continue;
        TRMBandView* band = TRMDataBinding::bandOf(page, *v);
        if (band)
            m_byBand.value(band)->views.append(viewInfo(v, band->Top));
        else
            m_noBand.views.append(viewInfo(v, 0));
    }
}

void TRMDesignPageLayout::linkBands() {
    for (TRMBandInfo& info : m_bands) {
        const TRMBandView* b = info.band;
        // A data band is its own data. Any other band points to the data band it serves; info()
        // gives nullptr when none is set.
        if (info.isData()) {
            info.data = &info;
            info.adapter = b->Adapter ? b->Adapter.data() : countingAdapter(*b);
            info.header = this->info(b->HeaderBand);
            info.footer = this->info(b->FooterBand);
            // Groups whose band has no info are dropped, so the list holds only groups found on
            // this page.
            for (const auto& g : b->Groups)
                if (TRMBandInfo* group = this->info(g))
                    info.groups.append(group);
        } else {
            info.data = this->info(b->DataBand);
            info.footer = this->info(b->FooterBand);
        }
    }
}

TRMDataset* TRMDesignPageLayout::countingAdapter(const TRMBandView& band) {
    bool isNumber = false;
    // Example: DataSet " 5 " gives 5 records. "abc" with RangeEnd count and RangeEndCount 3 gives
    // 3, and anything else gives 0. A negative count is raised to 0 below.
    int count = band.DataSet().trimmed().toInt(&isNumber);
    if (!isNumber)
        count = band.RangeEnd == reCount ? band.RangeEndCount : 0;
    auto adapter = std::make_unique<TRMDataset>();
    adapter->RangeEnd = reCountRecords;
    adapter->RangeEndCount = std::max(count, 0);
    // The layout owns these adapters, so the returned pointer lives as long as the layout.
    m_countingAdapters.push_back(std::move(adapter));
    return m_countingAdapters.back().get();
}

TRMBandInfo* TRMDesignPageLayout::band(int kind) {
    for (TRMBandInfo& info : m_bands)
        if (info.kind() == kind)
            return &info;
    return nullptr;
}

TRMBandInfo* TRMDesignPageLayout::info(const TRMBandView* band) {
    return band ? m_byBand.value(band) : nullptr;
}

TRMBandInfo* TRMDesignPageLayout::bandNamed(const QString& name) {
    for (TRMBandInfo& info : m_bands)
        if (info.band->objectName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

TRMBandInfo* TRMDesignPageLayout::firstMaster() const {
    return m_levels[0].isEmpty() ? nullptr : m_levels[0].first();
}

} // namespace kestrane::report
