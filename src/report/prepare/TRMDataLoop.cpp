/*
 * Walks the data bands of a design page level by level. processBand runs a band's adapter and
 * prints its header, records and footer. After each printed record it processes the next level's
 * data bands, so details print under each master record. Group bands open with the first record's
 * condition values. After each Next the conditions are compared again, and the groups from the
 * outermost changed one are closed and reopened. Line counters, FormNewPage and the
 * NewPageCondition are applied between records. AutoAppendBlank fills the page with empty copies
 * before the footers print.
 */
#include "report/prepare/TRMDataLoop.h"

#include "report/expressions/TRMEvaluator.h"
#include "report/expressions/TRMParser.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMDataset.h"
#include "report/prepare/TRMAdapterRun.h"
#include "report/prepare/TRMBandPrinter.h"
#include "report/prepare/TRMDesignPageLayout.h"
#include "report/prepare/TRMPageFormer.h"
#include "report/prepare/TRMPrepareContext.h"

namespace kestrane::report {

TRMDataLoop::TRMDataLoop(TRMPrepareContext& ctx, TRMPageFormer& former, TRMDesignPageLayout& layout)
    : m_ctx(ctx), m_former(former), m_printer(former.printer()), m_layout(layout) {}

void TRMDataLoop::bindDataset(const TRMBandInfo& data) {
    m_ctx.useDataset(TRMDataBinding::datasetOf(data.adapter));
}

void TRMDataLoop::processLevel(int level) {
    // kLevels bounds the descent, so no level past the last is walked.
    if (level >= TRMDesignPageLayout::kLevels)
        return;
    for (TRMBandInfo* data : m_layout.dataBands(level)) {
        // A stop between bands leaves the remaining bands of this level unprinted.
        if (m_ctx.stopped())
            return;
        processBand(*data);
    }
}

void TRMDataLoop::processBand(TRMBandInfo& data) {
    // The run lives until the footer has printed, so the adapter keeps the band's range throughout
    // and is exited only then.
    TRMAdapterRun run(*data.adapter, data.band);
    // Both counters restart with each run, so a detail band numbers its records from 1 under every
    // master record.
    data.line = data.lineThrough = 1;
    bindDataset(data);
    const bool any = !data.adapter->Eof();
    if (data.header)
        m_printer.print(*data.header);
    // pushRun and popRun enclose the records, blanks and group footers; the band's header and
    // footer print outside them.
    m_former.pushRun(data);
    if (any) {
        openGroups(data, 0);
        walkRecords(data);
    } else if (data.band->bandFlag(flBandPrintIfEmpty)) {
        m_printer.print(data);
    }
    if (data.band->bandFlag(flBandAutoAppendBlank))
        appendBlanks(data);
    // Groups are closed even when none opened, because closeGroups skips any group that is not
    // open.
    closeGroups(data, 0);
    m_former.popRun();
    if (data.footer)
        m_printer.print(*data.footer);
}

void TRMDataLoop::walkRecords(TRMBandInfo& data) {
    TRMDataset& adapter = *data.adapter;
    // Asked for every record, also those that print nothing, so that a cancel is heard.
    while (!adapter.Eof() && m_ctx.keepGoing()) {
        // A record whose next-level bands are all empty prints nothing, not even its group
        // headers, unless PrintIfSubsetEmpty is set.
        if (subsetsPresent(data)) {
            printPendingHeaders(data);
            printRecord(data);
            processLevel(data.level + 1);
        }
        adapter.Next();
        // Groups are tested on the next record before the counters move. When a group changes, the
        // NewPageCondition is not tested for that record.
        if (!adapter.Eof() && !groupChanged(data))
            testNewPageCondition(data);
        ++data.line;
        ++data.lineThrough;
        // FormNewPage breaks after each record except the last.
        if (data.band->bandFlag(flBandFormNewPage) && !adapter.Eof())
            m_former.newPage(&data);
    }
}

void TRMDataLoop::printRecord(TRMBandInfo& data) {
    m_ctx.state.current = ++m_layout.recordsPrinted;
    m_printer.print(data);
}

bool TRMDataLoop::subsetsPresent(const TRMBandInfo& data) const {
    const int next = data.level + 1;
    // The last level has no subset below it, so its records always print.
    if (data.band->bandFlag(flBandPrintIfSubsetEmpty) || next >= TRMDesignPageLayout::kLevels)
        return true;
    bool bound = false;
    for (const TRMBandInfo* sub : m_layout.dataBands(next)) {
        if (!sub->band->Adapter)
            continue; // a band walking a count of its own has no subset to test
        bound = true;
        if (TRMAdapterRun::hasRecords(*sub->adapter, sub->band))
            return true;
    }
    // When no next-level band is bound to an adapter, there is nothing to test and the record
    // prints.
    return !bound;
}

void TRMDataLoop::openGroups(TRMBandInfo& data, int from) {
    bindDataset(data);
    for (int i = from; i < data.groups.size(); ++i) {
        TRMBandInfo& group = *data.groups[i];
        const QString condition = group.band->Condition();
        // An empty condition stores an empty value, and groupChanged skips such groups, so they
        // stay open for the whole run.
        group.groupValue = condition.trimmed().isEmpty() ? QVariant() : m_ctx.evaluate(condition);
        group.groupOpen = true;
        group.headerPending = true;
    }
}

void TRMDataLoop::closeGroups(TRMBandInfo& data, int from) {
    // Groups close innermost first, so an inner group's footer prints before its outer group's.
    for (int i = int(data.groups.size()) - 1; i >= from; --i) {
        TRMBandInfo& group = *data.groups[i];
        if (!group.groupOpen)
            continue;
        if (group.footer)
            m_printer.print(*group.footer);
        group.groupOpen = false;
        group.headerPending = false;
    }
}

bool TRMDataLoop::groupChanged(TRMBandInfo& data) {
    bindDataset(data);
    for (int i = 0; i < data.groups.size(); ++i) {
        const TRMBandInfo& group = *data.groups[i];
        const QString condition = group.band->Condition();
        if (condition.trimmed().isEmpty())
            continue;
        // Groups are tested outermost first. The first one that changed is closed and reopened
        // together with every group inside it.
        if (TRMParser::compare(m_ctx.evaluate(condition), group.groupValue) != 0) {
            changeGroups(data, i);
            return true;
        }
    }
    return false;
}

void TRMDataLoop::changeGroups(TRMBandInfo& data, int changed) {
    // The footers show the group that ends: they print on the previous record.
    data.adapter->Prior();
    closeGroups(data, changed);
    // Next returns to the new record, so the reopened groups take their values from it.
    data.adapter->Next();
    TRMBandInfo& group = *data.groups[changed];
    if (group.band->bandFlag(flBandFormNewPage))
        m_former.newPage(&group);
    openGroups(data, changed);
    // walkRecords increments line right after this returns, which gives 1 for the group's first
    // record.
    data.line = 0; // the next record is the group's first line
}

void TRMDataLoop::printPendingHeaders(TRMBandInfo& data) {
    for (TRMBandInfo* group : data.groups) {
        if (!group->headerPending)
            continue;
        // The flag is cleared before the header prints, so each opening of the group prints its
        // header once.
        group->headerPending = false;
        m_printer.print(*group);
    }
}

void TRMDataLoop::testNewPageCondition(TRMBandInfo& data) {
    const QString condition = data.band->NewPageCondition();
    if (condition.trimmed().isEmpty())
        return;
    bindDataset(data);
    if (m_ctx.isTrue(condition))
        m_former.newPage(&data);
}

qint64 TRMDataLoop::footersHeight(const TRMBandInfo& data) const {
    // Only the data footer and the footers of open groups are reserved, at their design heights
    // rather than stretched heights.
    qint64 height = data.footer ? data.footer->band->Height : 0;
    for (const TRMBandInfo* group : data.groups)
        if (group->groupOpen && group->footer)
            height += group->footer->band->Height;
    return height;
}

void TRMDataLoop::appendBlanks(TRMBandInfo& data) {
    const int height = data.band->Height;
    const int lines = data.band->LinesPerPage;
    if (height <= 0)
        return;
    const qint64 reserve = footersHeight(data);
    while (!m_ctx.stopped()) {
        // LinesPerPage caps the blanks together with the records already printed on the page.
        if (lines > 0 && data.linesOnPage >= lines)
            return;
        // Blanks stop at the first one that would crowd out the footers, or that does not print
        // (for example a vetoed band), which also ends the loop.
        if (!m_former.fits(height + reserve) || !m_printer.printBlank(data))
            return;
    }
}

} // namespace kestrane::report
