/*
 * Regroups prepared pages into rounds, so the k-th page of every design page comes together, and
 * keeps the background pictures across the clear.
 */
#include "report/prepare/TRMPagePerPageOrder.h"

#include "report/model/TRMEMFPages.h"

#include <QMap>

namespace kestrane::report {

void TRMPagePerPageOrder::apply(TRMEMFPages& pages) {
    // QMap iterates keys in ascending order, so each round visits design pages in design order.
    QMap<int, QList<TRMEMFPage>> byDesign;
    qsizetype longest = 0;
    for (const TRMEMFPage& p : pages.pages()) {
        QList<TRMEMFPage>& list = byDesign[p.DesignPageIndex];
        list.append(p);
        longest = std::max(longest, list.size());
    }
    // Backgrounds are saved around Clear and put back, so each re-appended page's BackgroundIndex
    // still refers to the same list.
    const QList<TRMBackgroundPicture> backgrounds = pages.Backgrounds;
    pages.Clear();
    pages.Backgrounds = backgrounds;
    // A shorter design page drops out of later rounds: with 3 pages from design page 1 and 1 from
    // design page 2 the order becomes 1a 2a 1b 1c.
    for (qsizetype k = 0; k < longest; ++k)
        for (const QList<TRMEMFPage>& list : std::as_const(byDesign))
            if (k < list.size())
                pages.append(list[k]);
}

} // namespace kestrane::report
