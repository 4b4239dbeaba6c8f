/*
 * Captures a page through the export callbacks and writes it as plain text. OnBeginPage clears the
 * page state, and OnExportObject records the frame sides of each object. OnText files each drawn
 * text line under its page line in x order. OnEndPage then lays frames and texts onto a
 * TRMTextPageGrid through characterRows and writes the rows. TRMCSVExport reads the same captured
 * lines and replaces OnEndPage.
 */
#include "export/csv/TRMTextExport.h"

#include "export/csv/TRMTextExportForm.h"
#include "export/csv/TRMTextPageGrid.h"
#include "export/xlsfilter/TRMAlignmentCode.h"
#include "report/model/TRMMemoView.h"
#include "report/render/TRMTextLine.h"
#include "ui/modal/ModalRunner.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace kestrane::report {

namespace {
// Right-justified, top-aligned, not rotated: such texts line up by their right edge.
constexpr qint32 kRightTop = 1;

// The horizontal alignment of a packed alignment word (bits 0-1: left, right, centre,
// justify); a rotated text is placed from its x.
TRMTextPageGrid::Align textAlign(qint32 alignment) {
    // The rotation bit wins over the horizontal alignment bits.
    if (alignment & 4)
        return TRMTextPageGrid::Align::Left;
    switch (alignment & 3) {
    case 1:
        return TRMTextPageGrid::Align::Right;
    case 2:
        return TRMTextPageGrid::Align::Centre;
    default:
        return TRMTextPageGrid::Align::Left;
    }
}
} // namespace

TRMTextExport::TRMTextExport(QObject* parent) : TRMExportFilter(parent) {
    registerFilter(textDescription(), textMask());
}

TRMTextExport::TRMTextExport(QObject* parent, Unregistered) : TRMExportFilter(parent) {}

bool TRMTextExport::runOptionsDialog() {
    TRMTextExportForm form(*this);
    if (ui::execDialog(form) != QDialog::Accepted)
        return false;
    form.apply(*this);
    return true;
}

void TRMTextExport::OnBeginPage(int, const TRMEMFPage&) {
    // Both collections accumulate across callbacks, so they must be emptied before each page or
    // the previous page's texts and frames would reappear.
    m_lines.clear();
    m_frames.clear();
}

void TRMTextExport::OnExportObject(const TRMView& view, QPoint position) {
    const int kind = view.viewKind();
    if (kind == gtBand || kind == gtSubReport)
        return;
    TRMTextFrame frame;
    frame.rect = QRect(position, QSize(view.Width, view.Height));
    // A line object with zero height gets only a top side, and one with zero width only a left
    // side. A line with both sizes non-zero has neither side and is not kept.
    if (kind == gtLine) {
        // A line object: a horizontal or a vertical frame line of its own.
        frame.top = view.Height == 0;
        frame.left = view.Width == 0;
    } else {
        frame.left = view.LeftFrame.Visible;
        frame.top = view.TopFrame.Visible;
        frame.right = view.RightFrame.Visible;
        frame.bottom = view.BottomFrame.Visible;
    }
    if (frame.left || frame.top || frame.right || frame.bottom)
        m_frames.push_back(frame);
}

QStringList TRMTextExport::characterRows() const {
    // The grid's pixels per line follow the capture's line pitch, so with ScaleY 2 a grid line is
    // 7 pixels, matching lineNumber.
    TRMTextPageGrid grid(ScaleX, PixelsPerLine / ScaleY);
    for (const TRMTextFrame& f : m_frames)
        grid.addFrame(f.rect, f.left, f.top, f.right, f.bottom);
    // Passing rect.left() - 1 undoes the one-pixel shift makeRecord applies, giving the view's own
    // left edge.
    for (const auto& [line, records] : m_lines)
        for (const TRMTextRecord& rec : records)
            grid.addText(line, rec.originX, rec.text, textAlign(rec.alignment), rec.rect.left() - 1,
                         rec.rect.right());
    return grid.lines(KillEmptyLines);
}

void TRMTextExport::OnEndPage() {
    QByteArray bytes;
    // A form feed goes before every page except the first.
    if (pageIndex() > 0)
        bytes += '\f';
    for (const QString& line : characterRows())
        bytes += line.toUtf8() + QByteArrayLiteral("\r\n");
    stream().write(bytes);
}

int TRMTextExport::lineNumber(double y) const {
    return int(std::nearbyint(y / (PixelsPerLine / ScaleY)));
}

void TRMTextExport::OnText(const TRMTextLine& line) {
    if (!line.view)
        return;
    TRMTextRecord rec = makeRecord(line);
    // Records stay sorted by x. A new one goes before the first record with an equal or larger x,
    // so of two texts at the same x the later one comes first.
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
    rec.originX = rec.x;
    rec.text = line.text;
    if (const auto* memo = qobject_cast<const TRMMemoView*>(&view)) {
        rec.fontName = memo->Font.Name;
        rec.fontSize = memo->Font.Size;
        rec.fontStyle = memo->Font.Style;
        rec.fontColor = memo->Font.Color;
        rec.fontCharset = memo->Font.Charset;
        rec.alignment = TRMAlignmentCode::packedWord(*memo);
        // Only this exact alignment word moves x to the view's right edge; originX keeps the
        // drawing origin.
        if (rec.alignment == kRightTop)
            rec.x = drawn.x() + drawn.width();
    }
    rec.rect = QRect(QPoint(drawn.left() + 1, drawn.top()),
                     QPoint(drawn.x() + drawn.width(), drawn.y() + drawn.height()));
    return rec;
}

} // namespace kestrane::report
