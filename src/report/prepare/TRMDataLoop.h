#pragma once
// The data bands of a design page, level by level (master, detail, subdetail; at each level
// every data band in design order). For a data band: its adapter run, its header, its groups
// opened (their headers wait for the first record), then for each record until the end or a
// stop: the waiting group headers and the data band, the next level's bands for this record,
// the next record, the group change test (outermost group first: on the first group whose
// Condition changed, the footers of the inner groups and of that group print with the
// previous record's values, FormNewPage of that group starts a new page, and that group and
// the inner ones open again with the new record's values), else NewPageCondition, then the
// line counters and the band's FormNewPage. After the last record: the empty copies of
// AutoAppendBlank, the open groups' footers and the band's footer.
//
// A record whose next-level bands have no records is left out unless the band has
// PrintIfSubsetEmpty; a band without records prints once empty when it has PrintIfEmpty.
#include <QtGlobal>

namespace kestrane::report {

class TRMPrepareContext;
class TRMPageFormer;
class TRMBandPrinter;
class TRMDesignPageLayout;
struct TRMBandInfo;

class TRMDataLoop {
public:
    TRMDataLoop(TRMPrepareContext& ctx, TRMPageFormer& former, TRMDesignPageLayout& layout);
    // The master level (and through it the others).
    void run() { processLevel(0); }

private:
    void processLevel(int level);
    void processBand(TRMBandInfo& data);
    void walkRecords(TRMBandInfo& data);
    void printRecord(TRMBandInfo& data);
    bool subsetsPresent(const TRMBandInfo& data) const;
    void openGroups(TRMBandInfo& data, int from);
    void closeGroups(TRMBandInfo& data, int from);
    bool groupChanged(TRMBandInfo& data);
    void changeGroups(TRMBandInfo& data, int changed);
    void printPendingHeaders(TRMBandInfo& data);
    void testNewPageCondition(TRMBandInfo& data);
    void appendBlanks(TRMBandInfo& data);
    qint64 footersHeight(const TRMBandInfo& data) const;
    void bindDataset(const TRMBandInfo& data);

    TRMPrepareContext& m_ctx;
    TRMPageFormer& m_former;
    TRMBandPrinter& m_printer;
    TRMDesignPageLayout& m_layout;
};

} // namespace kestrane::report
