#pragma once
// The pages an export filter writes, from its ExportPages text: empty for every page,
// "CURPAGE" for the page the preview shows, otherwise numbers and ranges such as "1,3,5-12"
// (blanks ignored, "4-" up to the last page, "7-5" no page), read as the print dialog reads
// them.
//
// A text holding anything but digits, commas, hyphens and blanks, or a piece that is not a
// number or a range of two numbers, is refused with an error naming the text: exporting
// some other set of pages than the user asked for would be worse than exporting none.
#include <QString>

#include <vector>

namespace kestrane::report {

class TRMExportPageList {
public:
    static QString textCurrentPage() { return QStringLiteral("CURPAGE"); }

    // Throws kestrane::Error for a text of any other form.
    TRMExportPageList(const QString& text, int currentPage, int pageCount);

    // Page numbers count from 1.
    bool contains(int pageNumber) const;

private:
    static void check(const QString& compact, const QString& text);

    std::vector<bool> m_pages; // by page number
};

} // namespace kestrane::report
