#pragma once
// The converter of the product's grid: turns the visible columns of a TAdvDBGridEh into views
// of the grid report's design: one title cell per column (or a tree of title cells for titles
// "Group|Sub"), one data cell per column bound to the column's field, the footer cells (sums
// and counts as calculated memos), the double frame's closing strips, and continuation design
// pages when the columns do not fit the page width (the first GridFixedCols columns repeated on
// each). It also writes the side file of the data conversion.
#include "report/gridreport/TRMFormReportObject.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace kestrane::grid {
class TAdvDBGridEh;
class TColumnEh;
} // namespace kestrane::grid

namespace kestrane::report {
class TRMView;
class TRMMemoView;
struct TRMFont;
} // namespace kestrane::report

namespace kestrane::gridprint {

class TRMPrintEHGrid : public report::TRMFormReportObject {
public:
    bool OnGenerate_Object(report::TRMFormReport& report, int pageIndex, int x, int y,
                           QWidget* control) override;

private:
    enum class Walk { AddPages, ExistingPages };
    using MakeCell = std::function<void(grid::TColumnEh* column, int x, int page, bool first)>;

    // Walks the visible columns from the grid's left edge, splitting onto continuation pages
    // and repeating the fixed columns; `make` creates the cell of a column at (x, page).
    // Returns the x reached.
    int walkColumns(Walk walk, const MakeCell& make);
    void makeTitles();
    void makeTitleCell(grid::TColumnEh* column, int x, int page, bool first);
    void makeGroupCells(grid::TColumnEh* column, int x, int page);
    void makeDataRow();
    void makeDataCell(grid::TColumnEh* column, int x, int page, bool first);
    void makeClosingStrip(const report::TRMView& cell, int page);
    void makeFooterRow(int row);
    void makeFooterCell(grid::TColumnEh* column, int row, int x, int page);
    void writeSideFile();

    // Memo defaults shared by every cell: frame, vertical centring, the font colour rule.
    void setCellFrame(report::TRMView& view) const;
    void applyFont(report::TRMMemoView& memo, const report::TRMFont& font) const;
    report::TRMFont titleFont() const;
    report::TRMFont columnFont() const;
    int columnAlignment(const grid::TColumnEh* column) const;
    QString fieldExpression(const QString& fieldName) const;
    void setFieldFormat(report::TRMView& view, const QString& fieldName,
                        const grid::TColumnEh* column) const;
    int titleHeight() const;

    report::TRMFormReport* m_report = nullptr;
    grid::TAdvDBGridEh* m_grid = nullptr;
    QList<grid::TColumnEh*> m_columns; // visible, in column order
    int m_left = 0;                    // origin x + grid left
    int m_gridTop = 0;
    bool m_doubleFrame = false;
    int m_rowHeight = 0;
    int m_titleLevels = 1;
    // Multi-level titles: the group cells open at the current x, outermost first.
    struct OpenGroup {
        QStringList path;
        int page = -1;
        report::TRMView* cell = nullptr;
    };
    QList<OpenGroup> m_openGroups;
};

} // namespace kestrane::gridprint
