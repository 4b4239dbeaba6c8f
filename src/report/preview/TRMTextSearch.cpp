/*
 * Searches prepared pages one page at a time. Each page is unpacked and drawn at scale 1 onto a
 * null device sized to its paper, so the renderer hands the memo lines to a collector. Those lines
 * are then tested in drawing order. find resumes at a line index, so a hit's nextLine continues
 * the search on the same page.
 */
#include "report/preview/TRMTextSearch.h"

#include "report/export/TRMNullPaintDevice.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMPage.h"
#include "report/render/TRMPageRenderer.h"
#include "report/streams/TRMPreparedReport.h"

#include <QList>
#include <QPainter>
#include <algorithm>

namespace kestrane::report {

namespace {

bool endsWord(QChar next) {
    // Any code point above 0x7F counts as ending a word.
    return next == u' ' || next == u'-' || next == u'\r' || next.unicode() > 0x7F;
}

class LineCollector : public TRMTextLineReceiver {
public:
    void textLine(const TRMTextLine& line) override { lines.append(line); }
    QList<TRMTextLine> lines;
};

QList<TRMTextLine> pageLines(const TRMEMFPages& pages, int index, TRMPageRenderer& renderer) {
    const std::unique_ptr<TRMPage> page = TRMPreparedReport::unpackPage(pages, index);
    TRMNullPaintDevice device(
        QSize(int(page->PaperWidth / 25400.0 * 96) + 1, int(page->PaperHeight / 25400.0 * 96) + 1));
    QPainter painter(&device);
    LineCollector collector;
    renderer.drawPage(painter, *page, &pages, pages.page(index).BackgroundIndex, QSizeF(1, 1),
                      &collector);
    return collector.lines;
}

} // namespace

bool TRMTextSearch::lineMatches(const QString& line, const TRMSearchOptions& options) {
    if (options.text.isEmpty())
        return false;
    // Only the line is upper-cased here; the search text must already be upper case.
    const QString text = options.caseSensitive ? line : line.toUpper();
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(options.text, from);
        if (at < 0)
            return false;
        const qsizetype end = at + options.text.size();
        if (!options.wholeWords || end == text.size() || endsWord(text[end]))
            return true;
        from = end;
    }
}

TRMSearchHit TRMTextSearch::find(const TRMEMFPages& pages, int startPage, int startLine,
                                 const TRMSearchOptions& options) {
    TRMPageRenderer renderer;
    for (int page = std::max(0, startPage); page < pages.Count(); ++page) {
        const QList<TRMTextLine> lines = pageLines(pages, page, renderer);
        for (qsizetype i = page == startPage ? startLine : 0; i < lines.size(); ++i)
            if (lineMatches(lines[i].text, options))
                return TRMSearchHit{page, int(i) + 1, lines[i].rect};
    }
    return {};
}

} // namespace kestrane::report
