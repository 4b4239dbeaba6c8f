/*
 * Collects what a page's objects look like as TRMEFDataRec records. OnBeginPage empties the list,
 * and OnExportObject appends one record per object, skipping bands, subreports, and lines unless
 * the derived filter exports them. A plain unrotated memo becomes a text record. Any other object
 * becomes a white bitmap with the object painted on it, or a record marked noPicture when images
 * are off. Every memo, text or not, contributes its text, font and alignment, and fill and frame
 * lines are added when frames are exported.
 */
#include "export/xlsfilter/TRMMainExportFilter.h"

#include "export/xlsfilter/TRMAlignmentCode.h"
#include "report/model/TRMMemoView.h"

#include <QPainter>

namespace kestrane::report {

namespace {

bool isPlainMemoClass(const TRMView& view) {
    const QString name = view.rmClassName();
    // Decided by class name, so a class derived from these two under another name is exported as a
    // picture.
    return name == u"TRMMemoView" || name == u"TRMCalcMemoView";
}

// The memo's printed lines, each followed by CR LF, without the byte 0x01 the engine uses as
// an internal marker.
QString recordText(const TRMMemoView& memo) {
    QString text;
    for (const QString& line : memo.Memo1)
        text += line + QStringLiteral("\r\n");
    text.remove(QChar(0x01));
    return text;
}

int recordFontStyle(int memoStyle) {
    int style = 0;
    // The record's style bits differ from the memo's, so each flag is translated one by one.
    if (memoStyle & fsBold)
        style |= TRMEFDataRec::Bold;
    if (memoStyle & fsItalic)
        style |= TRMEFDataRec::Italic;
    if (memoStyle & fsUnderline)
        style |= TRMEFDataRec::Underline;
    if (memoStyle & fsStrikeOut)
        style |= TRMEFDataRec::StrikeOut;
    return style;
}

TRMEFFrameLine recordFrame(const TRMFrameLine& line) {
    return TRMEFFrameLine{line.Visible, line.Style, line.Color, line.Width};
}

} // namespace

TRMMainExportFilter::TRMMainExportFilter(QObject* parent) : TRMExportFilter(parent) {}

void TRMMainExportFilter::OnBeginPage(int, const TRMEMFPage&) {
    m_records.clear();
}

void TRMMainExportFilter::OnExportObject(const TRMView& view, QPoint position) {
    const int kind = view.viewKind();
    if (kind == gtBand || kind == gtSubReport || (kind == gtLine && !exportsLines()))
        return;
    // The drawing lambda runs inside makeRecord while view is still valid; the translation puts
    // the view's top-left corner at the bitmap's origin.
    m_records.push_back(makeRecord(view, position, ExportImages, ExportFrames, [&](QImage& bitmap) {
        QPainter painter(&bitmap);
        painter.translate(-view.Left, -view.Top);
        drawView(painter, view, QSizeF(1, 1));
    }));
}

TRMEFDataRec TRMMainExportFilter::makeRecord(const TRMView& view, QPoint position,
                                             bool exportImages, bool exportFrames,
                                             const std::function<void(QImage&)>& drawn) {
    TRMEFDataRec rec;
    rec.x = position.x();
    rec.y = position.y();
    rec.width = view.Width;
    rec.height = view.Height;
    const auto* memo = qobject_cast<const TRMMemoView*>(&view);
    rec.isText = isPlainMemoClass(view) && memo &&
                 !TRMAlignmentCode::isRotated(TRMAlignmentCode::packedWord(*memo));
    if (!rec.isText) {
        if (exportImages) {
            // One pixel wider and taller than the view, as a memo's frame reaches one pixel past
            // its width.
            QImage bitmap(view.Width + 1, view.Height + 1, QImage::Format_RGB32);
            bitmap.fill(Qt::white);
            if (drawn)
                drawn(bitmap);
            rec.bitmap = std::move(bitmap);
        } else {
            rec.noPicture = true;
        }
    }
    // Rotated memos become pictures yet still carry their text, font and alignment code, and that
    // code is 0 for a rotated word.
    if (memo)
        takeMemo(rec, *memo);
    // Without frames the record keeps its default fill and its invisible frame lines.
    if (exportFrames)
        takeFrames(rec, view);
    return rec;
}

void TRMMainExportFilter::takeMemo(TRMEFDataRec& rec, const TRMMemoView& memo) {
    // A memo's frame reaches one pixel past its width.
    rec.width = memo.Width + 1;
    rec.text = recordText(memo);
    rec.fontName = memo.Font.Name;
    rec.fontSize = memo.Font.Size;
    rec.fontColor = memo.Font.Color;
    rec.fontStyle = recordFontStyle(memo.Font.Style);
    rec.fontCharset = memo.Font.Charset;
    rec.alignment = TRMAlignmentCode::fromWord(TRMAlignmentCode::packedWord(memo));
}

void TRMMainExportFilter::takeFrames(TRMEFDataRec& rec, const TRMView& view) {
    rec.fillColor = view.FillColor;
    rec.frames[TRMEFDataRec::LeftFrame] = recordFrame(view.LeftFrame);
    rec.frames[TRMEFDataRec::TopFrame] = recordFrame(view.TopFrame);
    rec.frames[TRMEFDataRec::RightFrame] = recordFrame(view.RightFrame);
    rec.frames[TRMEFDataRec::BottomFrame] = recordFrame(view.BottomFrame);
}

} // namespace kestrane::report
