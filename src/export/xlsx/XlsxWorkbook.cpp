#include "export/xlsx/XlsxWorkbook.h"

#include "common/Error.h"
#include "export/xls/XlsNumberText.h"
#include "export/xlsx/XlsxFormats.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>

namespace kestrane::xlsx {

namespace {

// In constant memory the library no longer knows the heights of the rows it has written when
// it places pictures at the end: it counts every row at the default height, and a picture's
// end cell follows from its size on that count.
constexpr double kDefaultRowPixels = 20.0;

// A cell line break is a line feed alone; a text is cut at the format's length, never inside
// a surrogate pair.
QByteArray cellText(const QString& value) {
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.size() > XlsxWorkbook::MaxTextLength) {
        qsizetype length = XlsxWorkbook::MaxTextLength;
        if (text.at(length - 1).isHighSurrogate())
            --length;
        text.truncate(length);
    }
    return text.toUtf8();
}

} // namespace

struct XlsxWorkbook::SheetState {
    lxw_worksheet* sheet = nullptr;
    std::vector<int> columnPixels;
    std::vector<lxw_row_t> pageBreaks;
    int mergedAreas = 0;

    int columnPixelsAt(int column) const {
        return size_t(column) < columnPixels.size() ? columnPixels[size_t(column)] : 64;
    }
};

XlsxWorkbook::XlsxWorkbook(const QString& path, const QString& tempFolder)
    : m_tempFolder(tempFolder.toLocal8Bit()), m_path(path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tempFolder.data();
    // Large reports pass the 4 GB a part may otherwise hold.
    options.use_zip64 = LXW_TRUE;
    errno = 0;
    m_workbook = workbook_new_opt(path.toLocal8Bit().constData(), &options);
    if (!m_workbook)
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED, errno);
    m_formats = std::make_unique<XlsxFormats>(m_workbook);
}

XlsxWorkbook::~XlsxWorkbook() {
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

XlsxWorkbook::SheetState& XlsxWorkbook::current() {
    if (m_sheets.empty())
        throw Error(QStringLiteral("工作簿还没有工作表"));
    return *m_sheets.back();
}

void XlsxWorkbook::addSheet(const Sheet& setup) {
    auto state = std::make_unique<SheetState>();
    state->sheet = workbook_add_worksheet(m_workbook, setup.name.toUtf8().constData());
    if (!state->sheet)
        throw Error(QStringLiteral("无法添加工作表“%1”").arg(setup.name));
    lxw_worksheet* sheet = state->sheet;
    // The older workbook format stores a fit of one page by one without switching fitting
    // on, so its sheets print at full size, page by page at the breaks; so do these.
    if (setup.paperCode > 0)
        worksheet_set_paper(sheet, uint8_t(setup.paperCode));
    if (setup.landscape)
        worksheet_set_landscape(sheet);
    worksheet_set_margins(sheet, 0, 0, 0, 0);
    state->columnPixels = setup.columnPixels;
    for (size_t i = 0; i < setup.columnPixels.size(); ++i)
        check(worksheet_set_column_pixels(sheet, lxw_col_t(i), lxw_col_t(i),
                                          uint32_t(setup.columnPixels[i]), nullptr),
              "column width");
    m_sheets.push_back(std::move(state));
}

bool XlsxWorkbook::holds(int firstRow, int rows, int mergedAreas) const {
    const SheetState& sheet = *m_sheets.back();
    return firstRow + rows <= MaxRows && sheet.mergedAreas + mergedAreas <= MaxMergedAreas;
}

struct XlsxWorkbook::PageCells {
    int columns = 0;
    std::vector<int> owner; // by row and column: the index of the area, or -1
    std::vector<char> merged;
    std::vector<lxw_format*> formats;

    int ownerAt(int row, int column) const {
        return owner[size_t(row) * size_t(columns) + size_t(column)];
    }
};

void XlsxWorkbook::addPage(int firstRow, const std::vector<int>& rowPixels,
                           const std::vector<Area>& areas) {
    const int rows = int(rowPixels.size());
    PageCells cells;
    for (const Area& area : areas) {
        cells.columns = std::max(cells.columns, area.right + 1);
        cells.formats.push_back(m_formats->of(area.look));
    }
    // Which area owns each cell of the page: the first that covers it.
    cells.owner.assign(size_t(rows) * size_t(cells.columns), -1);
    cells.merged.assign(areas.size(), 0);
    for (size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        bool whole = true;
        for (int r = a.top; r <= a.bottom; ++r)
            for (int c = a.left; c <= a.right; ++c) {
                int& cell = cells.owner[size_t(r) * size_t(cells.columns) + size_t(c)];
                if (cell < 0)
                    cell = int(i);
                else
                    whole = false;
            }
        cells.merged[i] = whole && (a.left != a.right || a.top != a.bottom);
    }
    for (int r = 0; r < rows; ++r) {
        check(worksheet_set_row_pixels(current().sheet, lxw_row_t(firstRow + r),
                                       uint32_t(rowPixels[size_t(r)]), nullptr),
              "row height");
        writeRow(firstRow + r, r, areas, cells);
    }
}

// One row of a page. A merged area is declared on its last row: the library then writes its
// blank cells of that row, while the rows above it are already written by the page itself
// (the library would refuse them now). The row's own cells follow, so the area's value
// replaces the blank the declaration leaves in its first cell.
void XlsxWorkbook::writeRow(int sheetRow, int pageRow, const std::vector<Area>& areas,
                            const PageCells& cells) {
    SheetState& state = current();
    for (size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        if (!cells.merged[i] || a.bottom != pageRow)
            continue;
        const int top = sheetRow - (a.bottom - a.top);
        check(worksheet_merge_range(state.sheet, lxw_row_t(top), lxw_col_t(a.left),
                                    lxw_row_t(sheetRow), lxw_col_t(a.right), "", cells.formats[i]),
              "merged area");
        ++state.mergedAreas;
    }
    for (int c = 0; c < cells.columns; ++c) {
        const int i = cells.ownerAt(pageRow, c);
        if (i < 0)
            continue;
        const Area& a = areas[size_t(i)];
        if (pageRow == a.top && c == a.left)
            writeValue(sheetRow, c, a.value, cells.formats[size_t(i)]);
        else
            check(worksheet_write_blank(state.sheet, lxw_row_t(sheetRow), lxw_col_t(c),
                                        cells.formats[size_t(i)]),
                  "cell");
    }
}

// A text that reads as a number is stored as the number, as in the older workbook format.
void XlsxWorkbook::writeValue(int row, int column, const QString& value, lxw_format* format) {
    double number = 0;
    lxw_worksheet* sheet = current().sheet;
    if (xls::looksLikeNumber(value, number))
        check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), number, format),
              "cell");
    else
        check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                     cellText(value).constData(), format),
              "cell");
}

void XlsxWorkbook::addPicture(int left, int top, int right, int bottom, const QByteArray& image,
                              QSize size) {
    SheetState& state = current();
    int width = 0;
    for (int c = left; c <= right; ++c)
        width += state.columnPixelsAt(c);
    lxw_image_options options{};
    options.x_scale = double(width) / std::max(1, size.width());
    options.y_scale = kDefaultRowPixels * (bottom - top + 1) / std::max(1, size.height());
    check(worksheet_insert_image_buffer_opt(state.sheet, lxw_row_t(top), lxw_col_t(left),
                                            reinterpret_cast<const unsigned char*>(image.data()),
                                            size_t(image.size()), &options),
          "picture");
}

// A sheet keeps the first breaks the format allows; the pages after them break where the
// spreadsheet's own pagination puts them, as in the older format.
void XlsxWorkbook::addPageBreak(int row) {
    SheetState& state = current();
    if (row > 0 && int(state.pageBreaks.size()) < MaxPageBreaks &&
        std::find(state.pageBreaks.begin(), state.pageBreaks.end(), lxw_row_t(row)) ==
            state.pageBreaks.end())
        state.pageBreaks.push_back(lxw_row_t(row));
}

void XlsxWorkbook::close() {
    for (auto& state : m_sheets) {
        if (state->pageBreaks.empty())
            continue;
        std::vector<lxw_row_t> breaks = state->pageBreaks;
        breaks.push_back(0); // the list's end
        check(worksheet_set_h_pagebreaks(state->sheet, breaks.data()), "page breaks");
    }
    errno = 0;
    const lxw_error error = workbook_close(m_workbook);
    const int systemError = errno;
    m_workbook = nullptr; // closing frees it, whatever the outcome
    if (error != LXW_NO_ERROR)
        fail(error, systemError);
}

void XlsxWorkbook::check(int error, const char* what) const {
    if (error != LXW_NO_ERROR)
        throw Error(QStringLiteral("%1: %2 (%3)")
                        .arg(QString::fromLatin1(what),
                             QString::fromLocal8Bit(lxw_strerror(lxw_error(error))), m_path));
}

void XlsxWorkbook::fail(int error, int systemError) {
    QString cause;
    if (systemError != 0)
        cause = qt_error_string(systemError) + QStringLiteral("；");
    cause += QString::fromLocal8Bit(lxw_strerror(lxw_error(error)));
    throw Error(cause);
}

} // namespace kestrane::xlsx
