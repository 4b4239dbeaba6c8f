#pragma once
// The aggregates of a design page while it is formed: every calculated memo (DBCalcType over
// the records of its DataBand, skipping records its Filter rejects) and every SUM, COUNT,
// AVG, MAX and MIN call in a view's text (over the data band named by its last argument, else
// the data band of the band that holds the view). Each record a data band prints feeds the
// aggregates over that band; a view printed outside the data bands resets its aggregates
// after printing (a calculated memo only with ResetAfterPrint and without TotalCalc, which
// keeps a running total).
#include "report/prepare/TRMAccumulator.h"
#include "report/prepare/TRMAggregateCalls.h"

#include <QHash>
#include <QStringList>
#include <deque>

namespace kestrane::report {

class TRMPrepareContext;
class TRMDesignPageLayout;
struct TRMBandInfo;
class TRMView;
class TRMBandView;
class TRMCalcMemoView;
class TRMFunctionArgs;

class TRMAggregates {
public:
    explicit TRMAggregates(TRMPrepareContext& ctx) : m_ctx(ctx) {}

    // Forgets the previous page's aggregates and registers this page's.
    void beginDesignPage(TRMDesignPageLayout& layout);
    // A record of the data band is printed: its aggregates take it.
    void recordPrinted(const TRMBandView* dataBand);
    // A view was written to a page.
    void viewPrinted(const TRMView* view);
    // A calculated memo's printed text: its first bracketed expression replaced by the
    // aggregate (kept in CalcValue), formatted like the memo's other values.
    QStringList calcMemoText(TRMCalcMemoView& calc);
    // The evaluator's hook for the aggregate functions.
    bool call(const QString& name, TRMFunctionArgs& args, QVariant& result);

private:
    struct Entry {
        const TRMView* view = nullptr;
        TRMCalcMemoView* calc = nullptr; // nullptr for a function call
        QString key;                     // function calls: TRMAggregateCall::key
        QString expression;              // empty: nothing to evaluate (COUNT)
        const TRMBandView* band = nullptr;
        TRMAccumulator acc;
        QVariant user; // rmdcUser: the running value
        bool resetAfterPrint = true;
    };
    void registerCalc(TRMDesignPageLayout& layout, TRMBandInfo& holder, TRMCalcMemoView& calc);
    void registerCalls(TRMDesignPageLayout& layout, TRMBandInfo& holder, const TRMView& view);
    void add(Entry entry);
    void feed(Entry& e);
    bool accepts(const Entry& e);
    void reset(Entry& e);
    QVariant result(const Entry& e) const;
    static const TRMBandView* defaultBand(TRMDesignPageLayout& layout, TRMBandInfo& holder);

    TRMPrepareContext& m_ctx;
    std::deque<Entry> m_entries;
    QHash<const TRMBandView*, QList<Entry*>> m_byBand;
    QHash<const TRMView*, QList<Entry*>> m_byView;
    QHash<QString, Entry*> m_byKey;
};

} // namespace kestrane::report
