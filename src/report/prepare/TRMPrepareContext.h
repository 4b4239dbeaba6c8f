#pragma once
// What every part of one preparation pass shares: the report and its evaluator, the hooks,
// the page sink, the aggregates, the pass (counting or final) and the stop requests, and the
// guard that turns an expression error into the preparation's failure message.
#include "common/Error.h"
#include "report/prepare/TRMAggregates.h"
#include "report/prepare/TRMPrepareFailure.h"
#include "report/prepare/TRMPrepareHooks.h"
#include "report/prepare/TRMPreparedPageSink.h"

#include <QVariant>

namespace kestrane {
class Dataset;
}

namespace kestrane::report {

class TRMReportDesign;
class TRMEvaluator;
struct TRMPrepareState;
class TRMView;

class TRMPrepareContext {
public:
    TRMPrepareContext(TRMReportDesign& report, const TRMPrepareHooks& hooks, bool countingPass);

    TRMReportDesign& report;
    const TRMPrepareHooks& hooks;
    TRMEvaluator& evaluator;
    TRMPrepareState& state;
    const bool countingPass;
    TRMPreparedPageSink sink;
    TRMAggregates aggregates;

    // Stops forming pages: `cancelled` (the user's cancel, the pages are deleted) or a stop
    // the report asked for (StopReport: the pages made so far are kept).
    bool stopped() const { return m_stopped; }
    bool cancelled() const { return m_cancelled; }
    void cancel();
    void stopReport() { m_stopped = true; }
    // Requests from expressions (NewPage(), NewColumn()), taken after the band that made them.
    bool newPageRequested = false;
    bool newColumnRequested = false;

    // Tells the progress hooks and OnProgress that page `pageNo` starts.
    void reportPage(int pageNo);
    // Asks the cancel hook between bands; false once stopped.
    bool keepGoing();

    // The view whose text is being computed: an error message names it.
    TRMView* view = nullptr;
    // Evaluates an expression; an error becomes the preparation's failure.
    QVariant evaluate(const QString& text);
    bool isTrue(const QString& text);
    // Runs `work`; an expression error inside becomes a TRMPrepareFailure naming `view`.
    template <class Work> void guarded(TRMView* about, Work&& work);
    [[noreturn]] void fail(const Error& error, const TRMView* about) const;

    // The dataset that field references without components read.
    void useDataset(kestrane::Dataset* dataset);

private:
    bool m_stopped = false;
    bool m_cancelled = false;
};

template <class Work> void TRMPrepareContext::guarded(TRMView* about, Work&& work) {
    TRMView* saved = view;
    view = about;
    try {
        work();
    } catch (const TRMPrepareFailure&) {
        throw;
    } catch (const Error& e) {
        fail(e, about);
    }
    view = saved;
}

} // namespace kestrane::report
