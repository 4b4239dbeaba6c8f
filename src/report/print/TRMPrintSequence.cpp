/*
 * Filters the requested pages by odd or even number and works out each position of the print order
 * arithmetically from that selection, without storing the copies.
 */
#include "report/print/TRMPrintSequence.h"

#include <algorithm>

namespace kestrane::report {

namespace {
bool wanted(int page, TRMOddEven oddEven) {
    switch (oddEven) {
    case oeOdd:
        return page % 2 == 1;
    case oeEven:
        return page % 2 == 0;
    default:
        return true;
    }
}
} // namespace

TRMPrintSequence::TRMPrintSequence(const QList<int>& pages, int copies, bool collate,
                                   TRMOddEven oddEven)
    : m_copies(std::max(copies, 1)), m_collate(collate) {
    for (int page : pages)
        if (wanted(page, oddEven))
            m_selection.append(page);
}

int TRMPrintSequence::pageAt(qint64 i) const {
    const qint64 n = m_selection.size();
    // Precondition i < count(), so the selection is not empty. For selection 1 3 5 with two copies
    // and i = 4, collated gives 4 % 3 = 1, which is page 3; uncollated gives 4 / 2 = 2, which is
    // page 5.
    return m_collate ? m_selection[i % n] : m_selection[i / m_copies];
}

} // namespace kestrane::report
