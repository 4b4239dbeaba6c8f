#pragma once
// Finding text in prepared pages. Each page is drawn once onto a device that keeps nothing and
// the page renderer reports the lines its memos draw; a match lies within one line. Without
// case sensitivity both sides are compared in upper case. With whole words a match counts only
// when the character after it is a blank, a hyphen, a carriage return or a double-byte
// character, or when it ends the line (the character before it is not looked at); a match that
// does not count lets the search go on after it in the same line.
#include <QRectF>
#include <QString>

namespace kestrane::report {

class TRMEMFPages;

struct TRMSearchOptions {
    QString text; // upper-cased already when not case-sensitive
    bool caseSensitive = false;
    bool wholeWords = false;
};

struct TRMSearchHit {
    int page = -1;    // from 0; -1: nothing found
    int nextLine = 0; // the line after the hit: where the next search on this page begins
    QRectF rect;      // the line's bounds, design pixels of the page
    bool found() const { return page >= 0; }
};

class TRMTextSearch {
public:
    // Whether `line` holds the search text under the options.
    static bool lineMatches(const QString& line, const TRMSearchOptions& options);
    // Searches from line `startLine` of page `startPage` to the end of the last page.
    static TRMSearchHit find(const TRMEMFPages& pages, int startPage, int startLine,
                             const TRMSearchOptions& options);
};

} // namespace kestrane::report
