#pragma once
// One run of a data band's adapter: the band's own range (RangeBegin, RangeEnd,
// RangeEndCount, unless left at their defaults) put on the adapter, init and first; exit and
// the adapter's own range put back when the run ends, also when an error ends it.
namespace kestrane::report {

class TRMDataset;
class TRMBandView;

class TRMAdapterRun {
public:
    TRMAdapterRun(TRMDataset& adapter, const TRMBandView* band);
    ~TRMAdapterRun();
    TRMAdapterRun(const TRMAdapterRun&) = delete;
    TRMAdapterRun& operator=(const TRMAdapterRun&) = delete;

    // Whether a run of the band's adapter has a record.
    static bool hasRecords(TRMDataset& adapter, const TRMBandView* band);

private:
    // The adapter's own range, put back also when init fails.
    struct OwnRange {
        explicit OwnRange(TRMDataset& adapter);
        ~OwnRange();
        TRMDataset& adapter;
        int begin, end, count;
    };
    OwnRange m_range;
    TRMDataset& m_adapter;
};

} // namespace kestrane::report
