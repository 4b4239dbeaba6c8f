/*
 * Escapes text for HTML in one pass, character by character.
 */
#include "export/html/HtmlText.h"

namespace kestrane::exporting {

QString htmlEscaped(const QString& text) {
    QString out;
    // Room for one eighth more, as each escape grows one character to several.
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            continue;
        case u'<':
            out += QStringLiteral("&lt;");
            continue;
        case u'>':
            out += QStringLiteral("&gt;");
            continue;
        case u'"':
            out += QStringLiteral("&quot;");
            continue;
        case u'\'':
            out += QStringLiteral("&#39;");
            continue;
        default:
            break;
        }
        // Line breaks are dropped too; only the tab survives below 0x20.
        if (c.unicode() < 0x20 && c != u'\t')
            continue;
        // A valid pair is copied whole, so the check below drops only unpaired halves.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate() || c.unicode() == 0x7F)
            continue;
        out += c;
    }
    return out;
}

} // namespace kestrane::exporting
