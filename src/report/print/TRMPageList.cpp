#include "report/print/TRMPageList.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace kestrane::report {

namespace {

// A run of digits as a page number; numbers too long for any report read as "beyond it".
bool readNumber(QStringView digits, int& number) {
    if (digits.isEmpty())
        return false;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    number = digits.size() > 9 ? INT_MAX : digits.toInt();
    return true;
}

// The first and last page a piece names; false for a piece of no known form.
bool readPiece(QStringView piece, int pageCount, int& first, int& last) {
    const qsizetype dash = piece.indexOf(u'-');
    if (dash < 0) {
        if (!readNumber(piece, first))
            return false;
        last = first;
        return true;
    }
    const QStringView from = piece.left(dash);
    const QStringView to = piece.mid(dash + 1);
    if (from.isEmpty() && to.isEmpty())
        return false;
    first = 1;
    last = pageCount;
    return (from.isEmpty() || readNumber(from, first)) && (to.isEmpty() || readNumber(to, last));
}

} // namespace

QList<int> TRMPageList::parse(const QString& text, int pageCount) {
    QString compact = text;
    compact.removeIf([](QChar c) { return c.isSpace(); });
    QList<int> pages;
    if (compact.isEmpty()) {
        for (int page = 1; page <= pageCount; ++page)
            pages.append(page);
        return pages;
    }
    std::vector<bool> named(std::max(pageCount, 0) + 1, false);
    for (QStringView piece : QStringView(compact).split(u',', Qt::SkipEmptyParts)) {
        int first = 0, last = 0;
        if (!readPiece(piece, pageCount, first, last))
            continue;
        for (int page = std::max(first, 1); page <= std::min(last, pageCount); ++page)
            named[page] = true;
    }
    for (int page = 1; page <= pageCount; ++page)
        if (named[page])
            pages.append(page);
    return pages;
}

} // namespace kestrane::report
