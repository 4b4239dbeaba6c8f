#include "export/xlsx/XlsxFormats.h"

#include "ui/TColor.h"

#include <xlsxwriter.h>

namespace kestrane::xlsx {

namespace {

// The workbook reads a colour of 0 as "none": black has a value of its own.
lxw_color_t colour(quint32 color) {
    const quint32 value = XlsxFormats::rgb(color);
    return value == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(value);
}

// Cell alignments of the look (0 general, 1 left, 2 centre, 3 right; 0 top, 1 centre,
// 2 bottom, 3 justify) as the workbook's alignment values.
uint8_t horizontal(quint8 alignment) {
    switch (alignment) {
    case 1:
        return LXW_ALIGN_LEFT;
    case 2:
        return LXW_ALIGN_CENTER;
    case 3:
        return LXW_ALIGN_RIGHT;
    default:
        return LXW_ALIGN_NONE;
    }
}

uint8_t vertical(quint8 alignment) {
    switch (alignment) {
    case 0:
        return LXW_ALIGN_VERTICAL_TOP;
    case 1:
        return LXW_ALIGN_VERTICAL_CENTER;
    case 3:
        return LXW_ALIGN_VERTICAL_JUSTIFY;
    default:
        return LXW_ALIGN_VERTICAL_BOTTOM;
    }
}

void setFont(lxw_format* format, const xls::TqelXLSFont& font) {
    format_set_font_name(format, font.name.toUtf8().constData());
    format_set_font_size(format, font.size);
    format_set_font_color(format, colour(font.color));
    format_set_font_charset(format, font.charset);
    if (font.style & xls::TqelXLSFont::Bold)
        format_set_bold(format);
    if (font.style & xls::TqelXLSFont::Italic)
        format_set_italic(format);
    if (font.style & xls::TqelXLSFont::Underline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (font.style & xls::TqelXLSFont::StrikeOut)
        format_set_font_strikeout(format);
}

// The look's line style codes (1 thin, 3 dashed, 4 dotted, 9 dash-dot, 11 dash-dot-dot) are
// the workbook's border styles of the same numbers.
void setBorders(lxw_format* format, const xls::TqelXLSBorders& borders) {
    using B = xls::TqelXLSBorders;
    const struct {
        int slot;
        void (*style)(lxw_format*, uint8_t);
        void (*color)(lxw_format*, lxw_color_t);
    } sides[] = {{B::Left, format_set_left, format_set_left_color},
                 {B::Top, format_set_top, format_set_top_color},
                 {B::Right, format_set_right, format_set_right_color},
                 {B::Bottom, format_set_bottom, format_set_bottom_color}};
    for (const auto& side : sides) {
        const xls::TqelXLSBorder& border = borders[side.slot];
        if (!border.lineStyle)
            continue;
        side.style(format, border.lineStyle);
        side.color(format, colour(border.color));
    }
}

} // namespace

quint32 XlsxFormats::rgb(quint32 color) {
    return ui::toQColor(ui::TColor(color)).rgb() & 0xFFFFFF;
}

lxw_format* XlsxFormats::of(const xls::TqelXLSStyle& look) {
    const auto found = m_formats.find(look);
    if (found != m_formats.end())
        return found->second;
    lxw_format* format = make(look);
    m_formats.emplace(look, format);
    return format;
}

lxw_format* XlsxFormats::make(const xls::TqelXLSStyle& look) {
    lxw_format* format = workbook_add_format(m_workbook);
    setFont(format, look.font);
    setBorders(format, look.borders);
    if (const uint8_t h = horizontal(look.horizontalAlignment))
        format_set_align(format, h);
    format_set_align(format, vertical(look.verticalAlignment));
    if (look.wrap)
        format_set_text_wrap(format);
    if (look.fillPattern == xls::TqelXLSStyle::PatternSolid) {
        // With a solid pattern the workbook takes the background colour as the cell's colour.
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, colour(look.fillForeground));
    }
    return format;
}

} // namespace kestrane::xlsx
