/*
 * Implements the 16-byte cell or merged-area record. A 3-bit payload tag picks which union member
 * holds the value. Short Latin-1 texts are held in place. Longer texts, other variants, formulas
 * and the corners of wide ranges are kept by the owning sheet, which a range finds through the
 * chunked list that holds it. Setters choose the payload and readers switch on it.
 */
#include "export/xls/TqelXLSRange.h"

#include "export/xls/TqelXLSWorkbook.h"
#include "export/xls/TqelXLSWorksheet.h"

#include <algorithm>

namespace kestrane::xls {

// Wide ranges store 0 for row and column because their corners live in the sheet's rectangle map.
// Zeroing m_other clears the value union, and the payload starts as Empty.
TqelXLSRange::TqelXLSRange(int left, int top, quint16 style, bool wide, bool merged)
    : m_top(wide ? 0 : static_cast<quint32>(top)), m_payload(0), m_hasFormula(0),
      m_wide(wide), m_merged(merged), m_shortLength(0),
      m_left(wide ? 0 : static_cast<quint16>(left)), m_style(style), m_other(0) {}

TqelXLSWorksheet& TqelXLSRange::sheet() const {
    return *XlsChunkedList<TqelXLSRange, TqelXLSWorksheet>::ownerOf(this);
}

const TqelXLSRect& TqelXLSRange::wideRect() const {
    return sheet().wideRect(this);
}

QStringView TqelXLSRange::Text(ShortText& scratch) const {
    switch (payload()) {
    case Payload::Text:
        return sheet().texts().text(m_text);
    case Payload::ShortText:
        // Each stored byte is widened through unsigned char, so bytes 0x80 to 0xFF come back as
        // U+0080 to U+00FF instead of negative values.
        for (quint32 i = 0; i < m_shortLength; ++i)
            scratch[i] = static_cast<unsigned char>(m_short[i]);
        return QStringView(scratch.data(), static_cast<qsizetype>(m_shortLength));
    default:
        return {};
    }
}

QVariant TqelXLSRange::Value() const {
    switch (payload()) {
    case Payload::Text:
    case Payload::ShortText:
        return Text();
    case Payload::Double:
        return m_number;
    case Payload::Other:
        return sheet().otherValue(m_other);
    case Payload::Empty:
        break;
    }
    return {};
}

void TqelXLSRange::SetValue(const QVariant& value) {
    // A text variant is read in place through constData, which avoids the copy toString would
    // make. Any type other than text, double or no value is kept by the sheet and referred to by
    // its index.
    switch (value.typeId()) {
    case QMetaType::QString:
        SetText(*static_cast<const QString*>(value.constData()));
        return;
    case QMetaType::Double:
        m_number = value.toDouble();
        setPayload(Payload::Double);
        return;
    case QMetaType::UnknownType:
        setPayload(Payload::Empty);
        return;
    default:
        m_other = sheet().keepOtherValue(value);
        setPayload(Payload::Other);
        return;
    }
}

// A text of at most ShortLength Latin-1 characters (once its CR LF pairs are single LFs) is
// held in the range; a longer one goes to the sheet's text store.
void TqelXLSRange::SetText(QStringView text) {
    // A text of up to 16 units may still fit, since each CR LF pair shrinks to one character:
    // "abc\r\ndef" becomes 7 characters and is held in place.
    if (text.size() <= 2 * ShortLength) {
        char latin1[2 * ShortLength];
        qsizetype n = 0;
        bool fits = true;
        for (qsizetype i = 0; i < text.size() && fits; ++i) {
            const char16_t c = text[i].unicode();
            // The CR of a CR LF pair is dropped and its LF kept, so the pair becomes a single line
            // feed.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                continue;
            // Once a character lies outside Latin-1 or a ninth character arrives, fits turns false
            // and the loop ends, sending the text to the store.
            fits = c < 0x100 && n < ShortLength;
            latin1[n++] = static_cast<char>(c);
        }
        if (fits) {
            std::copy(latin1, latin1 + n, m_short);
            m_shortLength = static_cast<quint32>(n);
            setPayload(Payload::ShortText);
            return;
        }
    }
    m_text = sheet().texts().storeWithLineFeeds(text);
    setPayload(Payload::Text);
}

double TqelXLSRange::NumberValue() const {
    if (payload() == Payload::Double)
        return m_number;
    // Texts count as 0 and are not parsed; other kept values convert through QVariant.
    return payload() == Payload::Other ? sheet().otherValue(m_other).toDouble() : 0.0;
}

QString TqelXLSRange::ValueText() const {
    switch (payload()) {
    case Payload::Text:
    case Payload::ShortText:
        return Text();
    case Payload::Double:
        return QVariant(m_number).toString();
    case Payload::Other:
        return sheet().otherValue(m_other).toString();
    case Payload::Empty:
        break;
    }
    return {};
}

// The kind of a value that is neither a text nor a double.
TqelXLSRange::Kind TqelXLSRange::otherKind() const {
    // Only short, int, unsigned char and float values count as numbers; every other kept type is
    // treated as text.
    switch (sheet().otherValue(m_other).typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::Float:
        return Kind::Number;
    default:
        return Kind::Text;
    }
}

const TqelXLSStyle& TqelXLSRange::Style() const {
    return sheet().Workbook()->StyleAt(m_style);
}

void TqelXLSRange::SetStyle(const TqelXLSStyle& style) {
    m_style = sheet().Workbook()->keepStyle(style);
}

QString TqelXLSRange::Formula() const {
    return m_hasFormula ? sheet().formula(this) : QString();
}

void TqelXLSRange::SetFormula(const QString& formula) {
    m_hasFormula = !formula.isEmpty();
    sheet().setFormula(this, formula);
}

} // namespace kestrane::xls
