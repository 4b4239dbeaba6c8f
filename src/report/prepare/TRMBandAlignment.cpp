/*
 * Positions the non-band views of every report page by their BandAlign value. Centred and
 * full-width views are set directly. Left and right views are collected and then packed. Left
 * packing sorts by Left and puts each view against the last placed view on its line; right packing
 * sorts by right edge, largest first, and mirrors this. Sums are taken in 64 bits and clamped to
 * int.
 */
#include "report/prepare/TRMBandAlignment.h"

#include "report/model/TRMBandView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"
#include "report/prepare/TRMBandPlacement.h"
#include "report/prepare/TRMPageGeometry.h"

#include <algorithm>

namespace kestrane::report {

namespace {

bool sameLine(const TRMView& a, const TRMView& b) {
    if (a.Top == b.Top)
        return true;
    // Equal tops always share a line, which covers zero-height views. Otherwise the vertical spans
    // must overlap: tops 0 and 10 with heights 15 and 5 overlap, since 0 < 15 and 10 < 15.
    return a.Top < qint64(b.Top) + b.Height && b.Top < qint64(a.Top) + a.Height;
}

// Views placed one after another; `placed` holds those already placed (nearest last).
TRMView* nearestPlaced(const QList<TRMView*>& placed, const TRMView& view) {
    for (auto it = placed.crbegin(); it != placed.crend(); ++it)
        if (sameLine(**it, view))
            return *it;
    return nullptr;
}

void alignLefts(QList<TRMView*> views, const TRMPageGeometry& g) {
    // stable_sort keeps the page order for views with equal Left.
    std::stable_sort(views.begin(), views.end(),
                     [](const TRMView* a, const TRMView* b) { return a->Left < b->Left; });
    QList<TRMView*> placed;
    for (TRMView* v : views) {
        const TRMView* before = nearestPlaced(placed, *v);
        v->Left = before ? clampToInt(qint64(before->Left) + before->Width) : g.left;
        if (qint64(v->Left) + v->Width > g.right)
            v->Width = clampToInt(std::max<qint64>(0, qint64(g.right) - v->Left));
        placed.append(v);
    }
}

void alignRights(QList<TRMView*> views, const TRMPageGeometry& g) {
    std::stable_sort(views.begin(), views.end(), [](const TRMView* a, const TRMView* b) {
        return qint64(a->Left) + a->Width > qint64(b->Left) + b->Width;
    });
    QList<TRMView*> placed;
    for (TRMView* v : views) {
        const TRMView* after = nearestPlaced(placed, *v);
        // Right views keep their width: with the right margin at 500 and width 120, Left becomes
        // 380.
        v->Left = clampToInt(qint64(after ? after->Left : g.right) - v->Width);
        placed.append(v);
    }
}

} // namespace

void TRMBandAlignment::alignDesign(TRMReportDesign& report) {
    for (TRMPage* page : report.pages())
        if (page->Type == ptReport)
            alignPage(*page);
}

void TRMBandAlignment::alignPage(TRMPage& page) {
    const TRMPageGeometry g = TRMPageGeometry::of(page);
    QList<TRMView*> lefts, rights;
    for (TRMView* v : page.views()) {
        if (qobject_cast<TRMBandView*>(v))
            continue;
        switch (v->BandAlign) {
        case baLeft:
            lefts.append(v);
            break;
        case baRight:
            rights.append(v);
            break;
        case baCenter:
            // For example, left 40, printable width 500 and view width 100 give Left 40 + 200 =
            // 240.
            v->Left = clampToInt(g.left + (qint64(g.printableWidth()) - v->Width) / 2);
            break;
        case baWidth:
            v->Left = g.left;
            v->Width = g.printableWidth();
            break;
        default:
            break;
        }
    }
    // Packing runs after the loop, so centred and full-width views are never taken as neighbours.
    alignLefts(lefts, g);
    alignRights(rights, g);
}

} // namespace kestrane::report
