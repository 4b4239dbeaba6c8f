/*
 * Builds the prepared page records and, when views are kept, each page's view stream through a
 * single writer that is reopened on whichever page is the target. Pages are added in order, and
 * onPageClosed is called with the number of each page as it is closed. setTarget can reopen an
 * earlier page so a footer is appended to its stream. Background pictures are stored once per
 * design page and shared by every page made from it.
 */
#include "report/prepare/TRMPreparedPageSink.h"

#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/prepare/TRMPageGeometry.h"
#include "report/streams/TRMPreparedReport.h"
#include "report/streams/TRMViewStream.h"

#include "report/model/TRMView.h"

namespace kestrane::report {

namespace {

// Also caps the background list: indexes 0 to 254 are pictures, and 255 means none.
constexpr int kNoBackground = 255;

// The geometry is the whole paper in design pixels with its origin at 0,0; the margins stay in
// micrometres.
TRMEMFPage pageRecord(const TRMPage& design, int designIndex) {
    TRMEMFPage p;
    p.PaperCode = design.Size;
    p.PaperWidth = design.PaperWidth;
    p.PaperHeight = design.PaperHeight;
    p.Orientation = design.Orientation;
    p.PaperSource = design.PaperSource;
    p.LeftMargin = design.LeftMargin;
    p.TopMargin = design.TopMargin;
    p.RightMargin = design.RightMargin;
    p.BottomMargin = design.BottomMargin;
    const TRMPageGeometry g = TRMPageGeometry::of(design);
    p.Geometry = QRect(0, 0, g.paperWidth, g.paperHeight);
    p.DesignPageIndex = designIndex;
    return p;
}

} // namespace

TRMPreparedPageSink::TRMPreparedPageSink(TRMEMFPages& pages, bool keepViews)
    : m_pages(pages), m_keepViews(keepViews) {}

void TRMPreparedPageSink::addPage(const TRMPage& design, int designIndex) {
    // The page reported as closed is the last one added, not the target, which may be an earlier
    // page receiving a footer.
    const int closing = currentPage();
    closeTarget();
    if (closing >= 0 && onPageClosed)
        onPageClosed(closing + 1);
    TRMEMFPage p = pageRecord(design, designIndex);
    p.BackgroundIndex = backgroundIndex(design, designIndex);
    m_pages.append(p);
    ++m_count;
    // The new page becomes the target whatever page was targeted before.
    openTarget(currentPage());
}

void TRMPreparedPageSink::finish() {
    closeTarget();
    // With no pages nothing is reported.
    if (m_count > 0 && onPageClosed)
        onPageClosed(m_count);
}

int TRMPreparedPageSink::backgroundIndex(const TRMPage& design, int designIndex) {
    if (design.BackPicture.isEmpty() || !design.ShowBackPicture)
        return kNoBackground;
    // Later pages of the same design page reuse its entry: two pages made from design page 0 both
    // get the index stored for it.
    auto it = m_backgrounds.constFind(designIndex);
    if (it != m_backgrounds.constEnd())
        return *it;
    // Once 255 pictures are stored, any further design page gets no background.
    if (m_pages.Backgrounds.size() >= kNoBackground)
        return kNoBackground;
    TRMBackgroundPicture b;
    b.Left = design.BackgroundLeft;
    b.Top = design.BackgroundTop;
    b.Width = design.BackgroundWidth;
    b.Height = design.BackgroundHeight;
    b.Picture = design.BackPicture;
    m_pages.Backgrounds.append(b);
    // insert returns an iterator to the stored value, so this returns the new picture's index, the
    // list size minus one.
    return *m_backgrounds.insert(designIndex, int(m_pages.Backgrounds.size() - 1));
}

void TRMPreparedPageSink::setTarget(int index) {
    // Ignored for out-of-range indexes and for the page already targeted, so setting the same
    // target does not flush and reopen the stream.
    if (index == m_target || index < 0 || index >= m_count)
        return;
    closeTarget();
    openTarget(index);
}

void TRMPreparedPageSink::closeTarget() {
    if (m_target < 0)
        return;
    if (m_keepViews) {
        // The closed page's size is remembered to size the buffer of the next new page.
        m_lastPageBytes = m_writer.pos();
        // The page takes what was written, and the writer starts empty for the next target.
        m_pages.page(m_target).setStream(m_writer.written());
        m_writer.restart();
    }
    m_target = -1;
}

void TRMPreparedPageSink::openTarget(int index) {
    m_target = index;
    if (!m_keepViews)
        return;
    // Views written later to a page continue its stream: positions inside view records
    // count from the stream's first byte, so the stream is continued, never restarted.
    TRMEMFPage& page = m_pages.page(index);
    // A new page's stream begins with the prepared report's version byte; a reopened page's bytes
    // are copied back into the writer, and its own copy is emptied until it is closed again.
    if (!page.hasStream()) {
        // Pages of a report are alike: room for a little more than the last one took.
        m_writer.reserve(m_lastPageBytes + m_lastPageBytes / 8);
        m_writer.u8(uint8_t(TRMPreparedReport::kVersion));
    } else {
        m_writer.bytes(page.stream());
        page.setStream({});
    }
}

qsizetype TRMPreparedPageSink::write(const TRMView& view) {
    // Returns -1 in the counting pass or before the first page, and setHeight then does nothing
    // with it.
    if (!m_keepViews || m_target < 0)
        return -1;
    m_writer.u8(uint8_t(view.viewKind()));
    // Only add-in views carry their class name after the kind byte.
    if (view.viewKind() == gtAddIn)
        m_writer.string(view.rmClassName());
    qsizetype geometryAt = -1;
    TRMViewStream::writeView(m_writer, view, TRMViewStream::Prepared, &geometryAt);
    return geometryAt;
}

void TRMPreparedPageSink::setHeight(qsizetype geometryAt, int height) {
    // Left, Top, Width, Height: the height is the fourth int32.
    if (m_keepViews && geometryAt >= 0)
        m_writer.patchI32(geometryAt + 12, height);
}

} // namespace kestrane::report
