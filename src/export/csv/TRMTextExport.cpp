#include "export/csv/TRMTextExport.h"

#include "export/xlsfilter/TRMAlignmentCode.h"
#include "report/model/TRMMemoView.h"
#include "report/render/TRMTextLine.h"

#include <algorithm>
#include <cmath>

namespace kestrane::report {

namespace {
// Right-justified, top-aligned, not rotated: such texts line up by their right edge.
constexpr qint32 kRightTop = 1;
} // namespace

TRMTextExport::TRMTextExport(QObject* parent) : TRMExportFilter(parent) {}

void TRMTextExport::OnBeginPage(int, const TRMEMFPage&) {
    m_lines.clear();
}

int TRMTextExport::lineNumber(double y) const {
    return int(std::nearbyint(y / (PixelsPerLine / ScaleY)));
}

void TRMTextExport::OnText(const TRMTextLine& line) {
    if (!line.view)
        return;
    TRMTextRecord rec = makeRecord(line);
    std::vector<TRMTextRecord>& slot = m_lines[lineNumber(std::round(line.rect.top()))];
    const auto at = std::find_if(slot.begin(), slot.end(),
                                 [&](const TRMTextRecord& r) { return r.x >= rec.x; });
    slot.insert(at, std::move(rec));
}

TRMTextRecord TRMTextExport::makeRecord(const TRMTextLine& line) {
    const TRMView& view = *line.view;
    // The drawing rectangle is the view's own on the page, whatever part of it the line
    // covers: texts of one column share its edges.
    const QRect drawn(view.Left, view.Top, view.Width, view.Height);
    TRMTextRecord rec;
    rec.x = int(std::round(line.origin.x()));
    rec.text = line.text;
    if (const auto* memo = qobject_cast<const TRMMemoView*>(&view)) {
        rec.fontName = memo->Font.Name;
        rec.fontSize = memo->Font.Size;
        rec.fontStyle = memo->Font.Style;
        rec.fontColor = memo->Font.Color;
        rec.fontCharset = memo->Font.Charset;
        rec.alignment = TRMAlignmentCode::packedWord(*memo);
        if (rec.alignment == kRightTop)
            rec.x = drawn.x() + drawn.width();
    }
    rec.rect = QRect(QPoint(drawn.left() + 1, drawn.top()),
                     QPoint(drawn.x() + drawn.width(), drawn.y() + drawn.height()));
    return rec;
}

} // namespace kestrane::report
