#pragma once
// Bracketed expressions inside rich text (RTF bytes): each "[...]" is replaced by its value's
// text, which takes the character format in force at the "[" (format changes inside the
// brackets are dropped with the expression). The value is written back as RTF: "\", "{"
// and "}" escaped, characters beyond ASCII as "\'hh" GBK byte pairs, line breaks as "\par".
#include <QByteArray>
#include <QString>
#include <functional>

namespace kestrane::report {

class TRMRichTextMacros {
public:
    using ValueText = std::function<QString(const QString& expression)>;
    static QByteArray expand(const QByteArray& rtf, const ValueText& valueText);

    // The plain text of an RTF fragment: control words and groups dropped, "\'hh" pairs
    // decoded as GBK, escaped "\", "{" and "}" kept.
    static QString plainText(const QByteArray& fragment);
    static QByteArray encode(const QString& text);
};

} // namespace kestrane::report
