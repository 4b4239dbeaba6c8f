/*
 * Declares the memo view: font, alignment, spacing, rotation, highlight and the masks of its flag
 * words. The two flag enums give the masks that the inline accessors test and that describe()
 * exposes one bit at a time, the first on the 16-bit Flags word and the second on the 32-bit
 * Flags2 word. Horizontal and vertical alignment are kept in separate fields and packed into one
 * word only through alignmentWord and setAlignmentWord.
 */
#pragma once
// A text view: memo lines with bracketed expressions, font, alignment, highlight.
#include "report/model/TRMView.h"

namespace kestrane::report {

// Masks for the view's Flags word; bits between the listed values have no name here and are not
// exposed as properties.
enum TRMMemoFlag : quint16 {
    flWordWrap = 0x0002,
    flWordBreak = 0x0004,
    flAutoWidth = 0x0008,
    flTextOnly = 0x0010,
    flSuppress = 0x0020,
    flHideZeros = 0x0040,
    flUnderlines = 0x0080,
    flRTLReading = 0x0200,
    flMergeRepeated = 0x1000,
};

// Masks for Flags2; values between them are likewise unnamed.
enum TRMMemoFlag2 : qint32 {
    fl2MangeTag = 0x01,
    fl2ScaleFontSize = 0x04,
    fl2PrintAtAppendBlank = 0x10,
    fl2DataFieldOnly = 0x20,
};

enum TRMRotationType : int { rtNone, rt90, rt180, rt270, rt360 };
enum TRMScaleFontType : int { ByWidth, ByHeight };

// Font style bits as stored: 1 italic, 2 bold, 4 underline, 8 strike-out.
enum TRMFontStyle : int { fsItalic = 1, fsBold = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Font settings as stored; the defaulted equality compares all five members, so fonts differ when
// any one does.
struct TRMFont {
    QString Name = QStringLiteral("Arial");
    int Size = 10; // points
    int Style = 0;
    qint32 Color = clBlack;
    int Charset = 134; // GB2312, the product's character set
    friend bool operator==(const TRMFont&, const TRMFont&) = default;
};

// Highlight settings, with an empty Condition by default; the defaulted equality compares all four
// members.
struct TRMHighlight {
    QString Condition;
    int FontStyle = fsBold;
    qint32 FontColor = clBlack;
    qint32 FillColor = clWhite;
    friend bool operator==(const TRMHighlight&, const TRMHighlight&) = default;
};

class TRMMemoView : public TRMView {
    Q_OBJECT
public:
    explicit TRMMemoView(QObject* parent = nullptr);
    int viewKind() const override { return gtMemo; }
    QString rmClassName() const override { return QStringLiteral("TRMMemoView"); }

    TRMFont Font;
    int Alignment = 0; // 0 left, 1 right, 2 centre, 3 justified
    int Layout = 0;    // 0 top, 1 centre, 2 bottom
    int LineSpacing = 2;
    int CharSpacing = 0;
    int RotationType = rtNone;
    int ScaleFontType = ByWidth;
    int FontScaleWidth = 0;
    TRMHighlight Highlight;
    QString MasterMemoView;
    QString LastValue;

    // With a mask of several bits, this is true when at least one of them is set, not all.
    bool memoFlag(quint16 mask) const { return Flags & mask; }
    bool TextOnly() const { return Flags & flTextOnly; }
    bool HideZeros() const { return Flags & flHideZeros; }
    bool WordWrap() const { return Flags & flWordWrap; }
    bool DataFieldOnly() const { return Flags2 & fl2DataFieldOnly; }

    // The stored alignment word: bits 0-1 horizontal, 8 vertical centre, 16 bottom.
    qint32 alignmentWord() const;
    void setAlignmentWord(qint32 word);

protected:
    void describe(QList<Property>& out, QStringList& derived) const override;
};

} // namespace kestrane::report
