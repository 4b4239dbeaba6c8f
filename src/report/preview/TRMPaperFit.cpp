/*
 * Finds the views on report design pages that reach past the printable width and names them for a
 * warning. viewsOffPaper collects them page by page. columnsOffPaper sorts their names into header
 * or other lists through the band each view belongs to. warnColumnsOffPaper shows the message only
 * when that list is not empty.
 */
#include "report/preview/TRMPaperFit.h"

#include "report/model/TRMBandView.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMPagePaper.h"
#include "report/model/TRMReportDesign.h"
#include "ui/modal/MessageBox.h"

#include <algorithm>

namespace kestrane::report {

namespace {

// Bands whose views title the columns under them.
bool isHeaderKind(int kind) {
    switch (kind) {
    case btPageHeader:
    case btColumnHeader:
    case btMasterHeader:
    case btDetailHeader:
    case btSubDetailHeader:
    case btGroupHeader:
        return true;
    default:
        return false;
    }
}

// Left, right and centre alignment and full width are laid out within the margins when the
// report is prepared, whatever the paper.
bool alignedWithinMargins(const TRMView& view) {
    // Relies on baLeft through baWidth being consecutive values; views with other alignments keep
    // their designed positions and are checked.
    return view.BandAlign >= baLeft && view.BandAlign <= baWidth;
}

QString textOf(const TRMView& view) {
    // Memo lines are joined and whitespace collapsed, so a two-line title reads as one. An empty
    // text falls back to the object name.
    const QString text = view.Memo.join(u' ').simplified();
    return text.isEmpty() ? view.objectName() : text;
}

// The visible views of a page past its printable width, left to right.
QList<const TRMView*> viewsOffPaper(const TRMPage& page) {
    // The edge is paper width minus right margin, both converted from micrometres to pixels, and
    // widened to 64 bits before Left plus Width is compared with it.
    const qint64 edge =
        qint64(micrometresToPixels(page.PaperWidth)) - micrometresToPixels(page.RightMargin);
    QList<const TRMView*> off;
    for (const TRMView* v : page.views())
        if (!qobject_cast<const TRMBandView*>(v) && v->Visible && !alignedWithinMargins(*v) &&
            qint64(v->Left) + v->Width > edge)
            off.append(v);
    // stable_sort keeps the page's own order for views with equal Left.
    std::stable_sort(off.begin(), off.end(),
                     [](const TRMView* a, const TRMView* b) { return a->Left < b->Left; });
    return off;
}

} // namespace

QStringList TRMPaperFit::columnsOffPaper(const TRMReportDesign& report) {
    QStringList headers, others;
    for (const TRMPage* page : report.pages()) {
        // Only report pages are checked; other page types are skipped.
        if (page->Type != ptReport)
            continue;
        for (const TRMView* v : viewsOffPaper(*page)) {
            const TRMBandView* band = TRMDataBinding::bandOf(*page, *v);
            // A view counts as a header only when its band is of a header kind and it has text; a
            // header view without text goes to the other list.
            const bool header = band && isHeaderKind(band->BandType()) && !v->Memo.isEmpty();
            QStringList& names = header ? headers : others;
            const QString name = textOf(*v);
            if (!names.contains(name))
                names.append(name);
        }
    }
    // Header titles win: other names are used only when no header view falls off on any page. A
    // name repeated across pages is listed once.
    return headers.isEmpty() ? others : headers;
}

QString TRMPaperFit::textColumnsOffPaper(const QStringList& names) {
    return QStringLiteral("纸张的可打印宽度放不下以下各列，它们将打印不全或打印不出来：\n") +
           names.join(QStringLiteral("、")) +
           QStringLiteral("\n请改用横向、更大的纸张或更窄的页边距。");
}

bool TRMPaperFit::warnColumnsOffPaper(QWidget* parent, const TRMReportDesign& report) {
    const QStringList names = columnsOffPaper(report);
    if (names.isEmpty())
        return false;
    ui::MessageBox(parent, textColumnsOffPaper(names), ui::kCaptionWarning,
                   ui::MbOk | ui::MbIconWarning);
    return true;
}

} // namespace kestrane::report
