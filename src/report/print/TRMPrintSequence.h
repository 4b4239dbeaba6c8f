#pragma once
// The order in which printing sends pages: the selected pages, narrowed to odd or even page
// numbers, each copy in turn. With collate the whole selection is sent once per copy
// (1 3 5 1 3 5); without, each page is sent as many times as there are copies before the
// next one (1 1 3 3 5 5). The order is worked out as it is walked, so a large number of copies
// costs no memory.
#include <QList>

namespace kestrane::report {

// Which of the selected pages print ("全部页", "奇数页", "偶数页"): by the page's number.
enum TRMOddEven : int { oeAll = 0, oeOdd = 1, oeEven = 2 };

class TRMPrintSequence {
public:
    // `pages`: page numbers in page order; fewer than one copy counts as one.
    TRMPrintSequence(const QList<int>& pages, int copies, bool collate, TRMOddEven oddEven);

    qint64 count() const { return qint64(m_selection.size()) * m_copies; }
    // The page number sent at position `i` (0 <= i < count()).
    int pageAt(qint64 i) const;
    // Whether the page at `i` is the same as the one before it (so it need not be read again).
    bool repeatsPrevious(qint64 i) const { return i > 0 && pageAt(i) == pageAt(i - 1); }

    const QList<int>& selection() const { return m_selection; }

private:
    QList<int> m_selection;
    int m_copies;
    bool m_collate;
};

} // namespace kestrane::report
