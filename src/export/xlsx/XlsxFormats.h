#pragma once
// The cell formats of an .xlsx workbook, one per distinct look (TqelXLSStyle: font, frame
// lines, fill, alignment, wrap). A report repeats a handful of looks over every cell, so each
// look is made once and the workbook keeps a fixed number of formats however many rows it has.
#include "export/xls/TqelXLSStyle.h"

#include <unordered_map>

struct lxw_workbook;
struct lxw_format;

namespace kestrane::xlsx {

class XlsxFormats {
public:
    explicit XlsxFormats(lxw_workbook* workbook) : m_workbook(workbook) {}

    // The workbook's format for the look (made on first use; the workbook owns it).
    lxw_format* of(const xls::TqelXLSStyle& look);
    // A 0x00BBGGRR colour (or a system colour) as the 0xRRGGBB value the workbook stores.
    static quint32 rgb(quint32 color);

private:
    lxw_format* make(const xls::TqelXLSStyle& look);

    lxw_workbook* m_workbook;
    std::unordered_map<xls::TqelXLSStyle, lxw_format*, xls::TqelXLSStyleHash> m_formats;
};

} // namespace kestrane::xlsx
