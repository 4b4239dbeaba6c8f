/*
 * Reads and writes one view record as a common part followed by a class part. readView runs
 * readCommon, which picks the field layout from the stream version v and, from version 29 on, a
 * record version (r1) and class version (r2). It returns these as Versions, and readClassPart uses
 * them to choose the class part's fields. writeView writes the same two parts, always in the
 * newest layout, stamping kRecordVersion and classVersionOf. Readers and writers must list fields
 * in the same order, because nothing in a record marks where one field ends.
 */
#include "report/streams/TRMViewStream.h"

#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMCheckBoxView.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPictureView.h"
#include "report/model/TRMRichView.h"
#include "report/model/TRMShapeView.h"
#include "report/model/TRMSubReportView.h"
#include "report/streams/TRMStreamReader.h"
#include "report/streams/TRMStreamWriter.h"

#include <cmath>
#include <limits>

namespace kestrane::report {

namespace {

// The frame width of the old frame layout: a 4-byte real before version 30, a text holding a
// real from then on. A width that is no number reads as 1; one beyond what the current layout
// keeps (thousandths in 32 bits) is damage.
double readOldFrameWidth(TRMStreamReader& r) {
    // The position is kept before the field is read, so a range failure is reported at the width's
    // first byte.
    const qsizetype at = r.pos();
    double width = 1.0;
    if (r.version() < 30) {
        width = r.f32("frame width");
    } else {
        bool ok = false;
        // A comma is accepted as the decimal separator, so " 1,5 " parses as 1.5; text that does
        // not parse gives 1.
        width = r.string("frame width").trimmed().replace(u',', u'.').toDouble(&ok);
        if (!ok)
            width = 1.0;
    }
    // NaN and infinity never reach the range check; they become 1.
    if (!std::isfinite(width))
        return 1.0;
    // writeFrameLine stores the width as int32 thousandths, so the width is checked in that unit;
    // 2.5 gives 2500, and anything past about ±2147483.647 is out of range.
    const double thousandths = std::round(width * 1000.0);
    if (thousandths < std::numeric_limits<int32_t>::min() ||
        thousandths > std::numeric_limits<int32_t>::max())
        r.failAt(at, QStringLiteral("frame width %1 is out of range").arg(width, 0, 'g', 6));
    return width;
}

// A frame line in the current layout: visible byte, style byte, colour, and width in thousandths
// (a stored 1500 reads as 1.5).
void readFrameLine(TRMStreamReader& r, TRMFrameLine& line) {
    line.Visible = r.u8("frame line") != 0;
    line.Style = r.u8("frame style");
    line.Color = r.i32("frame colour");
    line.Width = r.i32("frame width") / 1000.0;
}

void writeFrameLine(TRMStreamWriter& w, const TRMFrameLine& line) {
    w.u8(line.Visible ? 1 : 0);
    w.u8(uint8_t(line.Style));
    w.i32(line.Color);
    // The width is rounded to the nearest thousandth, so 1.2344 is stored as 1234 and reads back
    // as 1.234.
    w.i32(int32_t(std::lround(line.Width * 1000.0)));
}

bool isMemoFamily(const TRMView& view) {
    // qobject_cast also succeeds for classes derived from TRMMemoView, so they count as memo
    // family too.
    return qobject_cast<const TRMMemoView*>(&view) != nullptr;
}

} // namespace

int TRMViewStream::classVersionOf(const TRMView& view) {
    // The memo family gets class version 12, which passes every r2 test in readMemoPart and
    // readCalcPart (>9, >10, >11), so all their newer fields are expected.
    return isMemoFamily(view) ? kMemoClassVersion : 0;
}

// --- reading -----------------------------------------------------------------------------

void TRMViewStream::applyOldFrame(TRMView& view, uint16_t frameType, double width, int32_t color,
                                  uint16_t style) {
    // Only the low four bits of the old frame word become the frame type.
    view.setFrameTyp(frameType & 0x0F);
    view.setFrameWidth(width);
    view.setFrameColor(color);
    view.setFrameStyle(style);
    // Bands keep the whole old word; other views keep only bit 0x20 as 1 and bit 0x40 as 2. For
    // example, 0x65 gives frame type 5 and BandKindWord 3.
    if (qobject_cast<TRMBandView*>(&view))
        view.BandKindWord = frameType;
    else
        view.BandKindWord = uint16_t(((frameType & 0x20) ? 1 : 0) | ((frameType & 0x40) ? 2 : 0));
}

// This is the layout before version 25. The name is stored only at version 24, or at 23 in
// templates. Gaps appear only from 24 on. Format fields are template-only, and scripts and
// visibility are template-only from 23 on.
void TRMViewStream::readOldCommon(TRMStreamReader& r, TRMView& view, Mode mode) {
    const int v = r.version();
    if (v == 24 || (mode == Template && v == 23))
        view.setObjectName(r.string("view name"));
    view.Left = r.i32("left");
    view.Top = r.i32("top");
    view.Width = r.i32("width");
    view.Height = r.i32("height");
    view.Flags = r.u16("flags");
    const uint16_t frameType = r.u16("frame type");
    const double width = readOldFrameWidth(r);
    const int32_t color = r.i32("frame colour");
    const uint16_t style = r.u16("frame style");
    applyOldFrame(view, frameType, width, color, style);
    view.FillColor = r.i32("fill colour");
    if (v > 23) {
        view.GapX = r.i32("gap x");
        view.GapY = r.i32("gap y");
    }
    if (mode == Template) {
        view.FormatWord = uint32_t(r.i32("format word"));
        view.FormatString = r.string("format string");
    }
    view.Memo = r.stringList("memo");
    if (mode == Template && v > 22) {
        view.OnBeforePrint = r.stringList("script");
        view.Visible = r.u16("visible") != 0;
    }
}

TRMViewStream::Versions TRMViewStream::readCommon(TRMStreamReader& r, TRMView& view, Mode mode) {
    Versions ver;
    // r1 and r2 stay 0 unless v > 28, so every record-version or class-version test fails for
    // versions 25 to 28.
    const int v = ver.v = r.version();
    if (v < 25) {
        readOldCommon(r, view, mode);
        return ver;
    }
    view.setObjectName(r.string("view name"));
    if (v > 28) {
        ver.r1 = r.u8("record version");
        ver.r2 = r.u8("class version");
    }
    view.Left = r.i32("left");
    view.Top = r.i32("top");
    view.Width = r.i32("width");
    view.Height = r.i32("height");
    view.Flags = r.u16("flags");
    // A second flag word exists only from record version 10 on.
    if (ver.r1 > 9)
        view.Flags2 = r.i32("second flag word");
    // This compares stream and record version combined, as v*100 + r1*10. For example, v 38 with
    // r1 3 gives 3830 and reads four frame lines, while r1 2 gives 3820 and takes the single old
    // frame.
    if (v * 100 + ver.r1 * 10 > 3829) {
        readFrameLine(r, view.LeftFrame);
        readFrameLine(r, view.TopFrame);
        readFrameLine(r, view.RightFrame);
        readFrameLine(r, view.BottomFrame);
        view.BandKindWord = r.u16("band kind");
        view.GapX = r.i32("gap x");
        view.GapY = r.i32("gap y");
    } else {
        const uint16_t frameType = r.u16("frame type");
        const double width = readOldFrameWidth(r);
        const int32_t color = r.i32("frame colour");
        // Two bytes between colour and style carry nothing kept; they are skipped.
        r.skip(2);
        const uint16_t style = r.u16("frame style");
        applyOldFrame(view, frameType, width, color, style);
        view.GapX = r.i32("gap x");
        // In this older layout gap y is an unsigned 16-bit field.
        view.GapY = r.u16("gap y");
    }
    view.FillColor = r.i32("fill colour");
    // Band alignment exists from version 28 on.
    if (v > 27)
        view.BandAlign = r.u8("band align");
    if (mode == Template) {
        view.FormatWord = uint32_t(r.i32("format word"));
        view.FormatString = r.string("format string");
    }
    view.Memo = r.stringList("memo");
    // The stored order is OnBeforePrint, OnAfterPrint (from 26 on), then the visible word.
    if (mode == Template && v > 22)
        view.OnBeforePrint = r.stringList("OnBeforePrint script");
    if (mode == Template && v > 25)
        view.OnAfterPrint = r.stringList("OnAfterPrint script");
    if (mode == Template && v > 22)
        view.Visible = r.u16("visible") != 0;
    // The kept word and the tag exist only from version 29 on.
    if (v > 28) {
        view.KeptWord = r.u16("kept word");
        view.Tag = r.string("tag");
    }
    return ver;
}

void TRMViewStream::readMemoPart(TRMStreamReader& r, TRMMemoView& memo, const Versions& ver,
                                 Mode mode) {
    const int v = ver.v;
    memo.Font.Name = r.string("font name");
    memo.Font.Size = r.i32("font size");
    memo.Font.Style = r.u16("font style");
    memo.Font.Color = r.i32("font colour");
    int32_t align = r.i32("alignment");
    // Before version 23 there is no character set field, and 134 is used.
    memo.Font.Charset = v < 23 ? 134 : r.u16("character set");
    if (mode == Template) {
        memo.Highlight.FontStyle = r.u16("highlight style");
        memo.Highlight.FontColor = r.i32("highlight font colour");
        memo.Highlight.FillColor = r.i32("highlight fill colour");
        memo.Highlight.Condition = r.string("highlight condition");
    } else if (v < 29) {
        r.skip(1);
    }
    if (v > 23) {
        memo.CharSpacing = r.i32("character spacing");
        memo.LineSpacing = r.i32("line spacing");
    }
    // From record version 10 on, rotation has its own byte. Before that, alignment bit 4 means
    // rt90 and is removed: an alignment of 6 gives rt90 and alignment 2.
    if (ver.r1 >= 10) {
        memo.RotationType = r.u8("rotation");
    } else {
        memo.RotationType = (align & 4) ? rt90 : rtNone;
        align &= ~4;
    }
    if (ver.r2 > 9)
        memo.ScaleFontType = r.u8("scale font type");
    if (ver.r2 > 10)
        memo.FontScaleWidth = r.u16("font scale width");
    if (ver.r2 > 11)
        memo.MasterMemoView = r.string("master memo");
    // The alignment is applied only after the rotation bit has been cleared.
    memo.setAlignmentWord(align);
    if (v == 21)
        memo.setFlag(flWordWrap, true);
    // FormatWord was already read by readCommon in template mode. It is shifted by version: 5 read
    // at version 31 becomes 8, and at version 32 becomes 7.
    if (mode == Template) {
        // Older designers numbered the format categories differently.
        if (v < 32)
            memo.FormatWord += 3;
        else if (v == 32)
            memo.FormatWord += 2;
    }
}

void TRMViewStream::readBandPart(TRMStreamReader& r, TRMBandView& band, const Versions& ver) {
    const int v = ver.v;
    if (v > 23) {
        band.ChildBand = r.string("child band");
        band.ColumnGap = r.i32("column gap");
        band.setColumns(r.i32("columns"));
        band.ColumnWidth = r.i32("column width");
    }
    if (v > 28)
        band.Master = r.string("master");
    // The combined value includes r2: v 37, r1 0, r2 2 gives 3702, so the range fields are read
    // (>3701) but lines per page needs only >3600.
    const int c = ver.combined();
    if (c > 3600)
        band.LinesPerPage = r.u16("lines per page");
    if (c > 3701) {
        band.RangeBegin = r.u8("range begin");
        band.RangeEnd = r.u8("range end");
        band.RangeEndCount = r.i32("range end count");
    }
    // Bands stored before 3700 print columns first.
    if (c < 3700)
        band.setFlag(flBandPrintColFirst, true);
    // Up to 3701, bit 0x1000 of the common flags meant auto-append blank. It moves to that flag,
    // and bits 0x1000 to 0x4000 are cleared from the raw word.
    if (c <= 3701) {
        const bool autoAppend = band.Flags & 0x1000;
        band.setFlag(flBandAutoAppendBlank, autoAppend);
        band.Flags &= quint16(~(0x1000 | 0x2000 | 0x4000));
    }
}

void TRMViewStream::readCalcPart(TRMStreamReader& r, TRMCalcMemoView& calc, const Versions& ver) {
    // The calculation record version byte is present only from class version 11 on; writeCalcPart
    // always writes 1 there.
    if (ver.r2 > 10)
        calc.ClassVersion = r.u8("calculation record version");
    calc.ResetAfterPrint = r.u8("reset flag") != 0;
    calc.DBCalcType = r.u8("calculation type");
    calc.DataBand = r.string("data band");
    const int c = ver.combined();
    // The filter exists from combined 3421, and the initial and aggregate values from 4001.
    // Records up to 3800 get CalcNoVisible set.
    if (c > 3420)
        calc.Filter = r.string("filter");
    if (c > 4000) {
        calc.IntalizeValue = r.string("initial value");
        calc.AggregateValue = r.string("aggregate value");
    }
    if (c <= 3800)
        calc.CalcNoVisible = true;
}

void TRMViewStream::readPicture(TRMStreamReader& r, TRMPicture& picture, int* option) {
    picture.Kind = r.u8("graphic kind");
    if (option)
        *option = r.u8("picture option");
    // The end position is absolute in the stream. checkEndPosition receives the position just past
    // the field itself.
    const qsizetype at = r.pos();
    const int32_t end = r.i32("picture end position");
    r.checkEndPosition(end, at + 4, "picture");
    if (picture.Kind >= gkBitmap && picture.Kind <= gkJpeg) {
        // The graphic's length is whatever lies between here and the end position.
        picture.Data = r.bytes(end - r.pos(), "graphic");
    } else {
        // No graphic, or a kind this engine does not know: skipped by its end position.
        picture.Data.clear();
        picture.Kind = gkNone;
        // Skipping by end position keeps the reader aligned whatever the unknown graphic holds.
        r.seek(end);
    }
}

void TRMViewStream::readClassPart(TRMStreamReader& r, TRMView& view, const Versions& ver,
                                  Mode mode) {
    const int v = ver.v;
    // A calc memo is also passed as a memo, so it must be tested before TRMMemoView or its calc
    // part would be left unread.
    if (auto* calc = qobject_cast<TRMCalcMemoView*>(&view)) {
        readMemoPart(r, *calc, ver, mode);
        readCalcPart(r, *calc, ver);
    } else if (auto* memo = qobject_cast<TRMMemoView*>(&view)) {
        readMemoPart(r, *memo, ver, mode);
    } else if (auto* band = qobject_cast<TRMBandView*>(&view)) {
        readBandPart(r, *band, ver);
    } else if (auto* pic = qobject_cast<TRMPictureView*>(&view)) {
        readPicture(r, pic->Picture, &pic->PictureOption);
    } else if (auto* sub = qobject_cast<TRMSubReportView*>(&view)) {
        sub->SubPage = r.i32("subreport page");
    } else if (auto* rich = qobject_cast<TRMRichView*>(&view)) {
        // The end position is stored even without text. Seeking to it afterwards skips any bytes
        // that a record with flag 0 still holds.
        const bool hasText = r.u8("rich text flag") != 0;
        const qsizetype at = r.pos();
        const int32_t end = r.i32("rich text end position");
        r.checkEndPosition(end, at + 4, "rich text");
        rich->RichText = hasText ? r.bytes(end - r.pos(), "rich text") : QByteArray();
        r.seek(end);
    } else if (auto* check = qobject_cast<TRMCheckBoxView*>(&view)) {
        if (v > 23) {
            check->CheckStyle = r.u8("check style");
            check->CheckColor = r.i32("check colour");
        }
        // Versions 27 and 28 hold one more byte after the check fields.
        if (v >= 27 && v <= 28)
            r.skip(1);
    } else if (auto* shape = qobject_cast<TRMShapeView*>(&view)) {
        shape->ShapeType = r.u8("shape type");
        shape->ShapeOption = r.u8("shape option");
    }
    // Lines, regions, diagonals and round rectangles keep nothing beyond the common part.
}

void TRMViewStream::readView(TRMStreamReader& r, TRMView& view, Mode mode) {
    // The class part depends on the versions found in the common part, so the two are read in this
    // order.
    const Versions ver = readCommon(r, view, mode);
    readClassPart(r, view, ver, mode);
}

// --- writing -----------------------------------------------------------------------------

void TRMViewStream::writeCommon(TRMStreamWriter& w, const TRMView& view, Mode mode,
                                qsizetype* geometryAt) {
    // Always the newest layout: name, record version, class version, then fields as readCommon
    // takes them for v > 28.
    w.string(view.objectName());
    w.u8(kRecordVersion);
    w.u8(uint8_t(classVersionOf(view)));
    // The recorded position is past the name and versions, where Left begins.
    if (geometryAt)
        *geometryAt = w.pos();
    w.i32(view.Left);
    w.i32(view.Top);
    w.i32(view.Width);
    w.i32(view.Height);
    w.u16(view.Flags);
    w.i32(view.Flags2);
    writeFrameLine(w, view.LeftFrame);
    writeFrameLine(w, view.TopFrame);
    writeFrameLine(w, view.RightFrame);
    writeFrameLine(w, view.BottomFrame);
    w.u16(view.BandKindWord);
    w.i32(view.GapX);
    w.i32(view.GapY);
    w.i32(view.FillColor);
    w.u8(uint8_t(view.BandAlign));
    if (mode == Template) {
        w.i32(int32_t(view.FormatWord));
        w.string(view.FormatString);
    }
    // Prepared streams write Memo1 in the memo slot, while readCommon always fills Memo from it.
    w.stringList(mode == Template ? view.Memo : view.Memo1);
    if (mode == Template) {
        w.stringList(view.OnBeforePrint);
        w.stringList(view.OnAfterPrint);
        w.u16(view.Visible ? 1 : 0);
    }
    w.u16(view.KeptWord);
    w.string(view.Tag);
}

void TRMViewStream::writeMemoPart(TRMStreamWriter& w, const TRMMemoView& memo, Mode mode) {
    w.string(memo.Font.Name);
    w.i32(memo.Font.Size);
    w.u16(uint16_t(memo.Font.Style));
    w.i32(memo.Font.Color);
    // The rotation goes in its own byte below, matching readMemoPart's record-version-10 branch.
    w.i32(memo.alignmentWord());
    w.u16(uint16_t(memo.Font.Charset));
    if (mode == Template) {
        w.u16(uint16_t(memo.Highlight.FontStyle));
        w.i32(memo.Highlight.FontColor);
        w.i32(memo.Highlight.FillColor);
        w.string(memo.Highlight.Condition);
    }
    w.i32(memo.CharSpacing);
    w.i32(memo.LineSpacing);
    w.u8(uint8_t(memo.RotationType));
    w.u8(uint8_t(memo.ScaleFontType));
    w.u16(uint16_t(memo.FontScaleWidth));
    w.string(memo.MasterMemoView);
}

void TRMViewStream::writeBandPart(TRMStreamWriter& w, const TRMBandView& band) {
    w.string(band.ChildBand);
    w.i32(band.ColumnGap);
    w.i32(band.Columns());
    w.i32(band.ColumnWidth);
    w.string(band.Master);
    w.u16(uint16_t(band.LinesPerPage));
    w.u8(uint8_t(band.RangeBegin));
    w.u8(uint8_t(band.RangeEnd));
    w.i32(band.RangeEndCount);
}

void TRMViewStream::writeCalcPart(TRMStreamWriter& w, const TRMCalcMemoView& calc) {
    // This constant is the calculation record version byte.
    w.u8(1);
    w.u8(calc.ResetAfterPrint ? 1 : 0);
    w.u8(uint8_t(calc.DBCalcType));
    w.string(calc.DataBand);
    w.string(calc.Filter);
    w.string(calc.IntalizeValue);
    w.string(calc.AggregateValue);
}

void TRMViewStream::writePicture(TRMStreamWriter& w, const TRMPicture& picture, const int* option) {
    // Unknown kinds are written as gkNone with no bytes, which readPicture skips by end position.
    const bool known = picture.Kind >= gkBitmap && picture.Kind <= gkJpeg;
    w.u8(uint8_t(known ? picture.Kind : gkNone));
    if (option)
        w.u8(uint8_t(*option));
    // The reserved int32 is patched with the absolute position after the data, the end position
    // readPicture expects.
    const qsizetype at = w.reserveI32();
    if (known)
        w.bytes(picture.Data);
    w.patchI32(at, int32_t(w.pos()));
}

void TRMViewStream::writeClassPart(TRMStreamWriter& w, const TRMView& view, Mode mode) {
    if (auto* calc = qobject_cast<const TRMCalcMemoView*>(&view)) {
        writeMemoPart(w, *calc, mode);
        writeCalcPart(w, *calc);
    } else if (auto* memo = qobject_cast<const TRMMemoView*>(&view)) {
        writeMemoPart(w, *memo, mode);
    } else if (auto* band = qobject_cast<const TRMBandView*>(&view)) {
        writeBandPart(w, *band);
    } else if (auto* pic = qobject_cast<const TRMPictureView*>(&view)) {
        writePicture(w, pic->Picture, &pic->PictureOption);
    } else if (auto* sub = qobject_cast<const TRMSubReportView*>(&view)) {
        w.i32(sub->SubPage);
    } else if (auto* rich = qobject_cast<const TRMRichView*>(&view)) {
        // The flag is 0 for empty text; the bytes are written anyway, adding none when empty.
        w.u8(rich->RichText.isEmpty() ? 0 : 1);
        const qsizetype at = w.reserveI32();
        w.bytes(rich->RichText);
        w.patchI32(at, int32_t(w.pos()));
    } else if (auto* check = qobject_cast<const TRMCheckBoxView*>(&view)) {
        // Style and colour are always written; readClassPart reads them only from version 24 on.
        w.u8(uint8_t(check->CheckStyle));
        w.i32(check->CheckColor);
    } else if (auto* shape = qobject_cast<const TRMShapeView*>(&view)) {
        w.u8(uint8_t(shape->ShapeType));
        w.u8(uint8_t(shape->ShapeOption));
    }
}

void TRMViewStream::writeView(TRMStreamWriter& w, const TRMView& view, Mode mode,
                              qsizetype* geometryAt) {
    // The common part comes first because readView needs its versions before it can read the class
    // part.
    writeCommon(w, view, mode, geometryAt);
    writeClassPart(w, view, mode);
}

} // namespace kestrane::report
