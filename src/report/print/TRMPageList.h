#pragma once
// The page numbers a user names for printing or exporting: numbers and ranges separated by
// commas, such as "1,3,5-12".
//
//   - an empty or blank text names every page;
//   - blanks anywhere are ignored ("1, 3" is "1,3");
//   - "n" names page n; "a-b" pages a to b (none when a is greater than b); "a-" page a to
//     the last page; "-b" the first page to page b;
//   - pages beyond the report (0, or 12 of a 10-page report) are left out;
//   - a piece of any other form ("x", "1-2-3", "-", "1.5") names no page, and the other pieces
//     still count; so a text that names no page at all (but is not blank) selects nothing.
// The result holds each named page once, in page order, whatever order the text names them in.
#include <QList>
#include <QString>

namespace kestrane::report {

class TRMPageList {
public:
    // Page numbers from 1 of a report of `pageCount` pages.
    static QList<int> parse(const QString& text, int pageCount);
};

} // namespace kestrane::report
