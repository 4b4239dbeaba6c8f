#pragma once
// The text of a prepared page as its views draw it: every line the page renderer reports to
// its text-line receiver, in drawing order. What a reader (a test, the batch driver, a find)
// sees of a page without looking at its pixels.
#include <QList>
#include <QStringList>

namespace kestrane::report {

class TRMEMFPages;
struct TRMTextLine;

class TRMPageText {
public:
    // The lines of prepared page `index` (from 0); empty for an index out of range.
    static QList<TRMTextLine> lines(const TRMEMFPages& pages, int index);
    static QStringList texts(const TRMEMFPages& pages, int index);
};

} // namespace kestrane::report
