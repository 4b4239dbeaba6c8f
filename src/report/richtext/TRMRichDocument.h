#pragma once
// The rich text of report headers, footers and rich-text views, as read from RTF: paragraphs
// with an alignment, each a list of runs of text sharing one character format. Small on
// purpose: it holds exactly what the reader understands, so macro expansion can work on it
// and the writer can give it back as RTF.
#include <QColor>
#include <QList>
#include <QString>

namespace kestrane::report {

enum class TRMRichAlignment { Left, Right, Center, Justify };

struct TRMRichCharFormat {
    QString family = QStringLiteral("宋体");
    int charset = 134; // the font table's \fcharset; 1 means "the document's code page"
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color; // invalid: automatic (black)
    friend bool operator==(const TRMRichCharFormat&, const TRMRichCharFormat&) = default;
};

struct TRMRichRun {
    QString text; // line breaks inside a paragraph are QChar::LineSeparator
    TRMRichCharFormat format;
    friend bool operator==(const TRMRichRun&, const TRMRichRun&) = default;
};

struct TRMRichParagraph {
    TRMRichAlignment alignment = TRMRichAlignment::Left;
    QList<TRMRichRun> runs;

    QString text() const;
    // Appends text in a format, joining it to the last run when that has the same format.
    void append(const QString& text, const TRMRichCharFormat& format);
    // The format of the character at `pos` (the last run's format at the end).
    TRMRichCharFormat formatAt(qsizetype pos) const;
    // Replaces the characters [from, from + length) by `text` in `format`.
    void replace(qsizetype from, qsizetype length, const QString& text,
                 const TRMRichCharFormat& format);
    friend bool operator==(const TRMRichParagraph&, const TRMRichParagraph&) = default;
};

struct TRMRichDocument {
    QList<TRMRichParagraph> paragraphs;

    // The text of every paragraph, joined by "\n".
    QString plainText() const;
    int lineCount() const { return int(paragraphs.size()); }
    friend bool operator==(const TRMRichDocument&, const TRMRichDocument&) = default;
};

} // namespace kestrane::report
