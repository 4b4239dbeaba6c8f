#include "report/prepare/TRMAdapterRun.h"

#include "report/model/TRMBandView.h"
#include "report/model/TRMDataset.h"

namespace kestrane::report {

TRMAdapterRun::TRMAdapterRun(TRMDataset& adapter, const TRMBandView* band)
    : m_adapter(adapter), m_begin(adapter.RangeBegin), m_end(adapter.RangeEnd),
      m_count(adapter.RangeEndCount) {
    if (band && band->RangeBegin != rbDefault)
        adapter.RangeBegin = band->RangeBegin;
    if (band && band->RangeEnd != reDefault) {
        adapter.RangeEnd = band->RangeEnd;
        adapter.RangeEndCount = band->RangeEndCount;
    }
    adapter.Init();
    m_open = true;
    adapter.First();
}

TRMAdapterRun::~TRMAdapterRun() {
    if (m_open)
        m_adapter.Exit();
    m_adapter.RangeBegin = m_begin;
    m_adapter.RangeEnd = m_end;
    m_adapter.RangeEndCount = m_count;
}

bool TRMAdapterRun::hasRecords(TRMDataset& adapter, const TRMBandView* band) {
    TRMAdapterRun run(adapter, band);
    return !adapter.Eof();
}

} // namespace kestrane::report
