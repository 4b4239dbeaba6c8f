/*
 * Turns an ExportPages text into a flag for each page, checking the text's form before
 * TRMPageList::parse reads it.
 */
#include "export/xlsfilter/TRMExportPageList.h"

#include "common/Error.h"
#include "report/print/TRMPageList.h"

#include <QRegularExpression>

namespace kestrane::report {

TRMExportPageList::TRMExportPageList(const QString& text, int currentPage, int pageCount)
    : m_pages(size_t(std::max(pageCount, 0)) + 1, false) {
    QString compact = text;
    compact.remove(u' ');
    // Blanks are removed first, so " CURPAGE " also counts; a current page outside 1..pageCount
    // selects nothing.
    if (compact == textCurrentPage()) {
        if (currentPage >= 1 && currentPage <= pageCount)
            m_pages[size_t(currentPage)] = true;
        return;
    }
    check(compact, text);
    for (int page : TRMPageList::parse(compact, pageCount))
        m_pages[size_t(page)] = true;
}

bool TRMExportPageList::contains(int pageNumber) const {
    return pageNumber >= 1 && size_t(pageNumber) < m_pages.size() && m_pages[size_t(pageNumber)];
}

void TRMExportPageList::check(const QString& compact, const QString& text) {
    // Pieces: "n", "a-b", "a-", "-b"; empty pieces (as in "1,,3" or a trailing comma) are
    // harmless.
    static const QRegularExpression form(
        QStringLiteral("^(\\d*|\\d+-\\d*|-\\d+)(,(\\d*|\\d+-\\d*|-\\d+))*$"));
    // For example "5-,7" passes, while "1-2-3" or "a" is refused before any parsing.
    if (!form.match(compact).hasMatch())
        throw Error(QStringLiteral("页范围“%1”无效：只能是页号或页范围，以逗号分隔，例如 1,3,5-12")
                        .arg(text));
}

} // namespace kestrane::report
