/*
 * Lays a page's records out as a grid. Every distinct left or right edge is a column boundary and
 * every top or bottom edge a row boundary. Each record claims the rectangle of grid cells it
 * covers, and each row is then emitted as a run of cells, one per claiming record or per stretch
 * of unclaimed columns.
 */
#include "export/rtf/TRMRtfPageTable.h"

#include "export/xlsfilter/TRMExportEdges.h"

namespace kestrane::exporting {

using report::TRMEFDataRec;
using report::TRMExportEdges;

namespace {

// A record's lines without the line end that follows each.
QString recordLines(const TRMEFDataRec& rec) {
    QString text = rec.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one trailing line end goes, so a text ending in two keeps one empty last line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

TRMRtfPageTable::TRMRtfPageTable(const std::vector<TRMEFDataRec>& records) {
    build(records);
}

void TRMRtfPageTable::build(const std::vector<TRMEFDataRec>& records) {
    TRMExportEdges columns, rows;
    struct Keys {
        int left, right, top, bottom;
    };
    std::vector<Keys> keys;
    for (const TRMEFDataRec& r : records)
        keys.push_back({columns.edgeAt(r.x), columns.edgeAt(r.x + r.width), rows.edgeAt(r.y),
                        rows.edgeAt(r.y + r.height)});
    columns.sort();
    rows.sort();
    m_texts.resize(records.size());
    // m_texts is sized before this return, so every record has a text entry even when no grid is
    // built.
    if (records.empty() || columns.count() < 2 || rows.count() < 2)
        return;
    m_left = columns.positionAt(0);

    const int columnCount = columns.count() - 1, rowCount = rows.count() - 1;
    std::vector<int> owner(size_t(columnCount) * size_t(rowCount), -1);
    const auto cell = [&](int r, int c) -> int& { return owner[size_t(r) * columnCount + c]; };
    std::vector<Span> spans(records.size(), Span{0, 0, 0, 0});
    for (size_t i = 0; i < records.size(); ++i) {
        const Span s{columns.indexOf(keys[i].left), columns.indexOf(keys[i].right),
                     rows.indexOf(keys[i].top), rows.indexOf(keys[i].bottom)};
        m_texts[i] = recordLines(records[i]);
        if (s.c0 >= s.c1 || s.r0 >= s.r1)
            continue;
        // The first record met in the record's cells, top row first.
        int holder = -1;
        for (int r = s.r0; r < s.r1 && holder < 0; ++r)
            for (int c = s.c0; c < s.c1 && holder < 0; ++c)
                holder = cell(r, c);
        // A record landing on cells already claimed gets no cell: its text joins the holder's
        // after a line break, so a label drawn over a framed box shows inside the box's cell.
        if (holder >= 0) {
            if (!m_texts[i].isEmpty())
                m_texts[size_t(holder)] += u'\n' + m_texts[i];
            continue;
        }
        spans[i] = s;
        for (int r = s.r0; r < s.r1; ++r)
            for (int c = s.c0; c < s.c1; ++c)
                cell(r, c) = int(i);
    }

    for (int r = 0; r < rowCount; ++r) {
        TRMRtfTableRow row;
        row.top = rows.positionAt(r);
        row.height = rows.positionAt(r + 1) - row.top;
        for (int c = 0; c < columnCount;) {
            const int k = cell(r, c);
            TRMRtfTableCell out;
            out.record = k;
            if (k >= 0) {
                const Span& s = spans[size_t(k)];
                // Claimed regions are disjoint rectangles, so the walk meets a record at its
                // span's left column and jumps past its right one; a record spanning several rows
                // repeats in each of them, with first and last marking its top and bottom rows.
                c = s.c1;
                out.first = r == s.r0;
                out.last = r == s.r1 - 1;
                out.merged = s.r1 - s.r0 > 1;
            } else {
                while (c < columnCount && cell(r, c) < 0)
                    ++c;
            }
            out.right = columns.positionAt(c);
            row.cells.push_back(out);
        }
        m_rows.push_back(std::move(row));
    }
}

} // namespace kestrane::exporting
