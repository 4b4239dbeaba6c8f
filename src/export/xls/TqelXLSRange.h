#pragma once
// One cell, or one merged area of cells, with its value and look.
//
// A range is kept to 16 bytes, because a sheet may hold millions: its row and column, the
// number of its look among the workbook's looks, and its value: a number, a short Latin-1
// text held in place, or where its text lies in the sheet's text store. What few ranges need
// is kept beside the ranges by the sheet: the corners of merged areas (and of ranges beyond
// 4 194 303 rows or 65 535 columns), formulas, and values that are neither text nor a double.
// A range lives in its sheet's list of ranges, which tells it its sheet.
#include "export/xls/TqelXLSStyle.h"
#include "export/xls/XlsTextStore.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <array>

namespace kestrane::xls {

class TqelXLSWorksheet;

struct TqelXLSRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class TqelXLSRange {
public:
    enum class Kind { Text, Number, Formula };
    // Room for a text held in the range itself, for Text(ShortText&).
    static constexpr int ShortLength = 8;
    using ShortText = std::array<char16_t, ShortLength>;

    // Made by TqelXLSWorksheet::AddRange only: `wide` ranges have their corners kept by the
    // sheet.
    TqelXLSRange(int left, int top, quint16 style, bool wide, bool merged);
    TqelXLSRange(const TqelXLSRange&) = delete;
    TqelXLSRange& operator=(const TqelXLSRange&) = delete;

    TqelXLSRect Rect() const {
        if (m_wide)
            return wideRect();
        const int left = m_left, top = static_cast<int>(m_top);
        return {left, top, left, top};
    }
    bool IsMerged() const { return m_merged; }

    // The value as it was given (a text with its CR LF pairs already turned into LF).
    QVariant Value() const;
    // A text value has every CR LF pair turned into a single LF (a cell line break); other
    // values are kept as they are.
    void SetValue(const QVariant& value);
    // The same as SetValue with a text, without wrapping the text in a variant.
    void SetText(QStringView text);
    // The stored text when the value is a text; empty otherwise.
    QString Text() const {
        ShortText scratch;
        return Text(scratch).toString();
    }
    // The same without copying: a view of the stored text, or of `scratch` for a text held in
    // the range; valid while the range's value and `scratch` stay as they are.
    QStringView Text(ShortText& scratch) const;
    // The length of the stored text (0 when the value is not a text).
    qsizetype TextLength() const {
        return payload() == Payload::Text        ? qsizetype(m_text.length)
               : payload() == Payload::ShortText ? qsizetype(m_shortLength)
                                                 : 0;
    }
    bool HoldsText() const {
        return payload() == Payload::Text || payload() == Payload::ShortText;
    }
    // The value as a number (0 when it is none).
    double NumberValue() const;
    // The value converted to text, as a cell shows it.
    QString ValueText() const;
    Kind CellKind() const {
        if (m_hasFormula)
            return Kind::Formula;
        if (payload() == Payload::Double)
            return Kind::Number;
        return payload() == Payload::Other ? otherKind() : Kind::Text;
    }

    const TqelXLSStyle& Style() const;
    // The position of the look in the workbook's Styles().
    quint16 StyleIndex() const { return m_style; }
    // Gives the range a new look; equal looks are kept once by the workbook.
    void SetStyle(const TqelXLSStyle& style);

    // Empty: no formula.
    QString Formula() const;
    void SetFormula(const QString& formula);

private:
    enum class Payload : quint32 { Empty, Text, ShortText, Double, Other };
    static constexpr int kRowBits = 22;

public:
    // The largest row and column a range keeps in itself.
    static constexpr int MaxCompactRow = (1 << kRowBits) - 1;
    static constexpr int MaxCompactColumn = 0xFFFF;

private:

    TqelXLSWorksheet& sheet() const;
    const TqelXLSRect& wideRect() const;
    Kind otherKind() const;
    Payload payload() const { return static_cast<Payload>(m_payload); }
    void setPayload(Payload p) { m_payload = static_cast<quint32>(p) & 7; }

    quint32 m_top : kRowBits;
    quint32 m_payload : 3;
    quint32 m_hasFormula : 1;
    quint32 m_wide : 1;
    quint32 m_merged : 1;
    quint32 m_shortLength : 4;
    quint16 m_left;
    quint16 m_style;
    union {
        double m_number;
        XlsTextStore::Ref m_text;
        char m_short[ShortLength]; // Latin-1
        size_t m_other;            // index into the sheet's other values
    };

    friend class TqelXLSWorksheet;
};

static_assert(sizeof(TqelXLSRange) == 16);

} // namespace kestrane::xls
