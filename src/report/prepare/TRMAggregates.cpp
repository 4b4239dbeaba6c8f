/*
 * Builds and drives the aggregate entries of one design page. beginDesignPage makes one entry per
 * calculated memo and one per aggregate call in a view's memo lines. Each entry is indexed by the
 * data band that feeds it and by the view that shows it; call entries are also indexed by their
 * key. recordPrinted feeds the entries of the printed data band, and viewPrinted resets those that
 * restart after each print. call and calcMemoText read results back during evaluation. Entries
 * live in a deque, so the pointers the hashes hold stay valid as more are added; all four
 * containers are cleared together.
 */
#include "report/prepare/TRMAggregates.h"

#include "report/expressions/DisplayFormat.h"
#include "report/expressions/ExpressionText.h"
#include "report/expressions/TRMEvaluator.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/prepare/TRMDesignPageLayout.h"
#include "report/prepare/TRMPrepareContext.h"

namespace kestrane::report {

namespace {

// Maps a calculated memo's DBCalcType to an accumulator kind. Any type not listed falls to Sum,
// though rmdcUser entries use their user value instead of the accumulator.
TRMAccumulator::Kind kindOf(int calcType) {
    switch (calcType) {
    case rmdcCount:
        return TRMAccumulator::Count;
    case rmdcAvg:
        return TRMAccumulator::Avg;
    case rmdcMax:
        return TRMAccumulator::Max;
    case rmdcMin:
        return TRMAccumulator::Min;
    default:
        return TRMAccumulator::Sum;
    }
}

// The expression of a bracket without its " #" format suffix.
QString withoutFormat(const QString& expression) {
    // splitFormatSuffix also fills word and format, but only the returned expression is used here.
    uint32_t word = 0;
    QString format;
    return ExpressionText::splitFormatSuffix(expression, word, format);
}

} // namespace

void TRMAggregates::beginDesignPage(TRMDesignPageLayout& layout) {
    m_entries.clear();
    m_byBand.clear();
    m_byView.clear();
    m_byKey.clear();
    auto registerBand = [&](TRMBandInfo& holder) {
        for (const TRMViewInfo& v : holder.views) {
            if (v.calc)
                registerCalc(layout, holder, *v.calc);
            else
                registerCalls(layout, holder, *v.view);
        }
    };
    // The views lying in no band are registered first, then each band in the page's view order.
    registerBand(layout.noBand());
    for (TRMView* view : layout.page.views())
        if (auto* band = qobject_cast<TRMBandView*>(view))
            registerBand(*layout.info(band));
}

// The default is the data band of the band holding the view, else the page's first master band. It
// is nullptr when there is neither.
const TRMBandView* TRMAggregates::defaultBand(TRMDesignPageLayout& layout, TRMBandInfo& holder) {
    if (holder.data)
        return holder.data->band;
    TRMBandInfo* master = layout.firstMaster();
    return master ? master->band : nullptr;
}

void TRMAggregates::registerCalc(TRMDesignPageLayout& layout, TRMBandInfo& holder,
                                 TRMCalcMemoView& calc) {
    Entry e;
    e.view = &calc;
    e.calc = &calc;
    e.expression = withoutFormat(calc.AggregatedExpression);
    e.acc = TRMAccumulator(kindOf(calc.DBCalcType));
    const TRMBandInfo* named = layout.bandNamed(calc.DataBand);
    // A DataBand that names no band, or names a band that is not a data band, gives way to the
    // default band.
    e.band = named && named->isData() ? named->band : defaultBand(layout, holder);
    // With TotalCalc set, the total keeps running across prints even when ResetAfterPrint is set.
    e.resetAfterPrint = calc.ResetAfterPrint && !calc.TotalCalc;
    add(std::move(e));
}

void TRMAggregates::registerCalls(TRMDesignPageLayout& layout, TRMBandInfo& holder,
                                  const TRMView& view) {
    for (const QString& line : view.Memo) {
        for (const TRMAggregateCall& call : TRMAggregateCalls::find(line)) {
            Entry e;
            e.view = &view;
            e.key = call.key();
            const bool count = call.function == u"COUNT";
            // COUNT's only argument is its band, while the others take the value expression first
            // and the band second. For example, SUM(Price,MasterData) is fed by MasterData. A
            // missing argument reads as an empty string.
            const QString bandArg = count ? call.args.value(0) : call.args.value(1);
            const TRMBandInfo* named = layout.bandNamed(bandArg);
            e.band = named && named->isData() ? named->band : defaultBand(layout, holder);
            e.expression = count ? QString() : call.args.value(0);
            e.acc = TRMAccumulator(TRMAccumulator::kindOf(call.function));
            // Calls in a data band's views keep accumulating across records. Calls anywhere else
            // restart after each print of their view.
            e.resetAfterPrint = !holder.isData();
            add(std::move(e));
        }
    }
}

void TRMAggregates::add(Entry entry) {
    // reset runs here, so an rmdcUser entry gets its initial value evaluated when it is
    // registered.
    Entry& e = m_entries.emplace_back(std::move(entry));
    reset(e);
    m_byBand[e.band].append(&e);
    m_byView[e.view].append(&e);
    if (!e.calc)
        m_byKey.insert(e.key, &e);
}

void TRMAggregates::recordPrinted(const TRMBandView* dataBand) {
    auto it = m_byBand.constFind(dataBand);
    if (it == m_byBand.constEnd())
        return;
    for (Entry* e : *it)
        m_ctx.guarded(const_cast<TRMView*>(e->view), [&] {
            if (accepts(*e))
                feed(*e);
        });
}

bool TRMAggregates::accepts(const Entry& e) {
    if (!e.calc)
        return true;
    // A hidden calculated memo still takes records when CalcNoVisible is set.
    if (!e.calc->Visible && !e.calc->CalcNoVisible)
        return false;
    if (!e.calc->CompiledFilter)
        return true;
    // The compiled Filter runs for each record, and a false result leaves that record out of this
    // aggregate.
    return TRMParser::truth(m_ctx.evaluator.parser().run(*e.calc->CompiledFilter));
}

void TRMAggregates::feed(Entry& e) {
    if (e.calc && e.calc->DBCalcType == rmdcUser) {
        // The rule sees its running value as VALUE.
        m_ctx.state.value = e.user;
        e.user = m_ctx.evaluator.evaluate(e.calc->AggregateValue);
        return;
    }
    // COUNT entries have no expression and add an empty value, which only raises the count.
    e.acc.add(e.expression.isEmpty() ? QVariant() : m_ctx.evaluator.evaluate(e.expression));
}

void TRMAggregates::reset(Entry& e) {
    e.acc.reset();
    e.user = QVariant();
    // A blank IntalizeValue leaves the running value empty.
    if (e.calc && e.calc->DBCalcType == rmdcUser && !e.calc->IntalizeValue.trimmed().isEmpty())
        e.user = m_ctx.evaluate(e.calc->IntalizeValue);
}

QVariant TRMAggregates::result(const Entry& e) const {
    return e.calc && e.calc->DBCalcType == rmdcUser ? e.user : e.acc.result();
}

void TRMAggregates::viewPrinted(const TRMView* view) {
    auto it = m_byView.constFind(view);
    if (it == m_byView.constEnd())
        return;
    for (Entry* e : *it)
        if (e->resetAfterPrint)
            reset(*e);
}

bool TRMAggregates::call(const QString& name, TRMFunctionArgs& args, QVariant& result) {
    QStringList texts;
    for (int i = 0; i < args.count(); ++i)
        texts.append(args.text(i));
    const QString key = TRMAggregateCall::key(name, texts);
    const TRMView* view = m_ctx.report.CurrentView();
    // The entries registered for the view being evaluated are tried first, so two views with the
    // same call text keep separate totals.
    for (Entry* e : m_byView.value(view))
        if (!e->calc && e->key == key) {
            result = this->result(*e);
            return true;
        }
    // A call met elsewhere than where it was found (a highlight, a tag) reads the first
    // aggregate of the same text.
    if (Entry* e = m_byKey.value(key)) {
        result = this->result(*e);
        return true;
    }
    // No entry matches the call's key.
    return false;
}

QStringList TRMAggregates::calcMemoText(TRMCalcMemoView& calc) {
    const QList<Entry*> entries = m_byView.value(&calc);
    // A calculated memo's value is its first entry's result. It is also stored as the current
    // value for the memo's own expressions.
    calc.CalcValue = entries.isEmpty() ? QVariant() : result(*entries.first());
    m_ctx.state.value = calc.CalcValue;
    if (calc.Memo.isEmpty())
        return {};
    uint32_t word = 0;
    QString format;
    TRMReportDesign::effectiveFormat(calc, word, format);
    const QString& first = calc.Memo.first();
    const qsizetype open = first.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : ExpressionText::findBracketEnd(first, open);
    QStringList out;
    // With no complete bracket in the first line, the whole memo is expanded in the usual way.
    if (close < 0) {
        out = m_ctx.evaluator.expandMemo({first}, word, format, calc.HideZeros(), calc.TextOnly());
    } else {
        // The bracket's own format suffix applies to the aggregate only; the rest of the memo
        // keeps the memo's word and format.
        uint32_t w = word;
        QString f = format;
        ExpressionText::splitFormatSuffix(first.mid(open + 1, close - open - 1), w, f);
        // With HideZeros, a zero that is not a string prints as nothing.
        const bool hide = calc.HideZeros() && DisplayFormat::isZeroNonString(calc.CalcValue);
        const QString value = hide ? QString() : DisplayFormat::formatValue(calc.CalcValue, w, f);
        const QString tail =
            m_ctx.evaluator.expandLine(first.mid(close + 1), word, format, calc.HideZeros());
        // The text before the bracket is kept as written, not expanded.
        out.append(first.left(open) + value + tail);
    }
    out += m_ctx.evaluator.expandMemo(calc.Memo.mid(1), word, format, calc.HideZeros(),
                                      calc.TextOnly());
    return out;
}

} // namespace kestrane::report
