#pragma once
// A page's export records laid out as one table, the way a word processor shows the page as
// printed: a column edge at every left and right edge of a record and a row edge at every top
// and bottom edge (the grid of TRMExportEdges). Each record covers the cells between its
// edges; in every row it is one cell as wide as its columns, and a record taller than a row
// is one cell merged down its rows. The space between records is empty cells.
//
// A record that overlaps one placed before it is not given cells of its own: its text joins
// the text of the first earlier record met in its cells, so nothing printed is lost.
// Records without width or height (a horizontal or vertical line) take no cells.
#include "export/xlsfilter/TRMEFDataRec.h"

#include <QString>
#include <vector>

namespace kestrane::exporting {

struct TRMRtfTableCell {
    int right = 0;       // the cell's right edge, page pixels
    int record = -1;     // the record shown, -1 for an empty cell
    bool first = true;   // the record's first row (its content and top frame go here)
    bool last = true;    // the record's last row (its bottom frame goes here)
    bool merged = false; // the record spans more than one row
};

struct TRMRtfTableRow {
    int top = 0, height = 0; // page pixels
    std::vector<TRMRtfTableCell> cells;
};

class TRMRtfPageTable {
public:
    explicit TRMRtfPageTable(const std::vector<report::TRMEFDataRec>& records);

    bool isEmpty() const { return m_rows.empty(); }
    int left() const { return m_left; } // page pixels of the first column edge
    int top() const { return m_rows.empty() ? 0 : m_rows.front().top; }
    const std::vector<TRMRtfTableRow>& rows() const { return m_rows; }
    // A record's text with the texts of the records that overlapped it.
    const QString& text(int record) const { return m_texts[size_t(record)]; }

private:
    struct Span {
        int c0, c1, r0, r1;
    };
    void build(const std::vector<report::TRMEFDataRec>& records);

    int m_left = 0;
    std::vector<QString> m_texts;
    std::vector<TRMRtfTableRow> m_rows;
};

} // namespace kestrane::exporting
