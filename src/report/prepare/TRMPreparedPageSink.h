#pragma once
// Where a preparation pass puts its physical pages: one page record per page in the
// report's prepared pages and, for the page being written, the view stream growing in
// place. Views are written as they are placed; a merged cell is extended afterwards by
// rewriting the height of a view already written. The counting pass of a two-pass
// preparation keeps the page records only (the views are not needed to count pages).
#include "report/streams/TRMStreamWriter.h"

#include <QHash>
#include <QList>
#include <functional>

namespace kestrane::report {

class TRMEMFPages;
class TRMPage;
class TRMView;

class TRMPreparedPageSink {
public:
    TRMPreparedPageSink(TRMEMFPages& pages, bool keepViews);

    // Closes the page being written and adds a page with the paper, margins and background
    // of the design page.
    void addPage(const TRMPage& design, int designIndex);
    // Ends the last page.
    void finish();

    int pageCount() const { return m_count; }
    // Index of the page being written; -1 before the first.
    int currentPage() const { return m_count - 1; }
    // The page the next views go to (the current page unless a footer is being added to an
    // earlier one).
    void setTarget(int index);
    int target() const { return m_target; }

    // Writes a finished view to the target page; returns the position of its geometry in
    // that page's stream, or -1 when views are not kept.
    qsizetype write(const TRMView& view);
    // Rewrites the height of a view written at `geometryAt` on the target page.
    void setHeight(qsizetype geometryAt, int height);

    bool hasFooter(int index) const { return m_footers.value(index); }
    void markFooter(int index) { m_footers[index] = true; }

    // Called with the page number (from 1) when a page is closed.
    std::function<void(int pageNo)> onPageClosed;

private:
    void closeTarget();
    void openTarget(int index);
    int backgroundIndex(const TRMPage& design, int designIndex);

    TRMEMFPages& m_pages;
    bool m_keepViews;
    int m_count = 0;
    int m_target = -1;
    TRMStreamWriter m_writer;
    QHash<int, bool> m_footers;
    qsizetype m_lastPageBytes = 0;
    QHash<int, int> m_backgrounds; // design page index -> background index
};

} // namespace kestrane::report
