#pragma once
// An .xlsx workbook written in constant memory: every row goes to the file's temporary parts
// as soon as the next row begins, so memory stays flat however many rows a sheet has. That
// asks for rows in order, and the workbook is fed a page at a time: the page's row heights and
// its areas (a value with its format over one cell or a merged rectangle), which it writes
// row by row.
//
// Areas of one page that overlap keep the cells of the earlier area; an area that gave up a
// cell is not merged, so merged areas never overlap (the format does not allow it).
//
// Every failure of the library (a full disk while the file is assembled, say) is raised as
// kestrane::Error with the system's cause and the library's; the workbook is then dropped.
#include "export/xls/TqelXLSStyle.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace kestrane::xlsx {

class XlsxFormats;

class XlsxWorkbook {
public:
    // Limits of the format, per sheet.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxPageBreaks = 1023;
    static constexpr int MaxMergedAreas = 65535;
    static constexpr int MaxTextLength = 32767;

    struct Sheet {
        QString name;
        int paperCode = 0; // 0: the default paper
        bool landscape = false;
        std::vector<int> columnPixels;
    };
    // Cells from `left`, `top` to `right`, `bottom` inclusive, rows counted from the page's
    // first row.
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
        QString value;
        xls::TqelXLSStyle look;
    };

    // A workbook to be written to `path`, its temporary parts in `tempFolder`.
    XlsxWorkbook(const QString& path, const QString& tempFolder);
    // Drops the workbook without writing it when it was not closed.
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    int sheetCount() const { return int(m_sheets.size()); }
    void addSheet(const Sheet& sheet);
    // True when `rows` more rows from `firstRow` on and `mergedAreas` more merged areas fit
    // on the current sheet.
    bool holds(int firstRow, int rows, int mergedAreas) const;
    // The page's rows from `firstRow` on, with their heights in pixels, and what lies on them.
    void addPage(int firstRow, const std::vector<int>& rowPixels, const std::vector<Area>& areas);
    // A picture (PNG or JPEG bytes of `size` pixels) stretched over the cells from `left`,
    // `top` to `right`, `bottom` inclusive (sheet rows).
    void addPicture(int left, int top, int right, int bottom, const QByteArray& image, QSize size);
    void addPageBreak(int row);
    // Writes the file. Throws kestrane::Error on failure.
    void close();

private:
    struct SheetState;
    SheetState& current();
    struct PageCells; // which area owns each cell of a page, and the areas' formats
    void writeRow(int sheetRow, int pageRow, const std::vector<Area>& areas,
                  const PageCells& cells);
    void writeValue(int row, int column, const QString& value, lxw_format* format);
    void check(int error, const char* what) const;
    [[noreturn]] void fail(int error, int systemError);

    lxw_workbook* m_workbook = nullptr;
    QByteArray m_tempFolder; // the library keeps the pointer
    QString m_path;
    std::unique_ptr<XlsxFormats> m_formats;
    std::vector<std::unique_ptr<SheetState>> m_sheets;
};

} // namespace kestrane::xlsx
