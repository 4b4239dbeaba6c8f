/*
 * Implements the scoped adapter run. OwnRange is the first member, so it saves the adapter's own
 * range before the band's range overwrites it. It is destroyed after the destructor body has
 * called Exit, so the saved range goes back last.
 */
#include "report/prepare/TRMAdapterRun.h"

#include "report/model/TRMBandView.h"
#include "report/model/TRMDataset.h"

namespace kestrane::report {

TRMAdapterRun::OwnRange::OwnRange(TRMDataset& a)
    : adapter(a), begin(a.RangeBegin), end(a.RangeEnd), count(a.RangeEndCount) {}

TRMAdapterRun::OwnRange::~OwnRange() {
    adapter.RangeBegin = begin;
    adapter.RangeEnd = end;
    adapter.RangeEndCount = count;
}

TRMAdapterRun::TRMAdapterRun(TRMDataset& adapter, const TRMBandView* band)
    : m_range(adapter), m_adapter(adapter) {
    if (band && band->RangeBegin != rbDefault)
        adapter.RangeBegin = band->RangeBegin;
    if (band && band->RangeEnd != reDefault) {
        adapter.RangeEnd = band->RangeEnd;
        adapter.RangeEndCount = band->RangeEndCount;
    }
    adapter.Init();
    adapter.First();
}

TRMAdapterRun::~TRMAdapterRun() {
    m_adapter.Exit();
}

bool TRMAdapterRun::hasRecords(TRMDataset& adapter, const TRMBandView* band) {
    TRMAdapterRun run(adapter, band);
    // When this returns, the run's destructor calls Exit and restores the range, after Eof has
    // already been read.
    return !adapter.Eof();
}

} // namespace kestrane::report
