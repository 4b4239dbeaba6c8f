/*
 * Converts a TRMRichDocument into a QTextDocument once, at construction, with one block per
 * paragraph and one formatted insertion per run, and leaves the layout to Qt. setWidth fixes the
 * text width, and height reads the size of the document's layout. draw paints that layout through
 * a painter that is translated and scaled to the device. lines walks each block's QTextLayout and
 * reports its lines relative to the layout's top-left corner. Fonts are set by pixel size and the
 * document has no margin, so all sizes stay in design pixels.
 */
#include "report/richtext/TRMRichLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace kestrane::report {

namespace {

// Tab stops every half inch, as the rich edit controls our texts were written with.
constexpr double kTabStop = 48;

Qt::Alignment qtAlignment(TRMRichAlignment a) {
    switch (a) {
    case TRMRichAlignment::Right:
        // AlignAbsolute keeps left and right alignment from swapping sides in right-to-left text.
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TRMRichAlignment::Center:
        return Qt::AlignHCenter;
    case TRMRichAlignment::Justify:
        return Qt::AlignJustify;
    case TRMRichAlignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

QTextCharFormat qtFormat(const TRMRichCharFormat& f) {
    QTextCharFormat c;
    c.setFontFamilies(QStringList{f.family});
    // A pixel size, unlike a point size, does not depend on the resolution of the device the
    // layout is made for.
    c.setProperty(QTextFormat::FontPixelSize, TRMRichLayout::pixelSize(f.halfPoints));
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    c.setFontStrikeOut(f.strikeOut);
    c.setForeground(f.color.isValid() ? f.color : QColor(Qt::black));
    return c;
}

std::unique_ptr<QTextDocument> toTextDocument(const TRMRichDocument& document) {
    auto doc = std::make_unique<QTextDocument>();
    // With no margin, the text's top-left corner is the layout's origin and the document height is
    // the height of the text alone.
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(kTabStop);
    doc->setDefaultTextOption(option);
    QTextCursor cursor(doc.get());
    for (qsizetype i = 0; i < document.paragraphs.size(); ++i) {
        const TRMRichParagraph& p = document.paragraphs[i];
        QTextBlockFormat block;
        block.setAlignment(qtAlignment(p.alignment));
        const QTextCharFormat first =
            qtFormat(p.runs.isEmpty() ? TRMRichCharFormat() : p.runs.first().format);
        // A new QTextDocument already holds one empty block. The first paragraph takes that block
        // over; inserting another would leave an empty line at the top.
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(first);
        } else {
            cursor.insertBlock(block, first);
        }
        for (const TRMRichRun& run : p.runs) {
            QString text = run.text;
            // A paragraph break inside a run would split the paragraph: keep it a line break.
            text.replace(u'\n', QChar::LineSeparator).replace(u'\r', QChar::LineSeparator);
            text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
            cursor.insertText(text, qtFormat(run.format));
        }
    }
    return doc;
}

} // namespace

TRMRichLayout::TRMRichLayout(const TRMRichDocument& document)
    : m_document(toTextDocument(document)), m_empty(document.paragraphs.isEmpty()) {}

TRMRichLayout::~TRMRichLayout() = default;

int TRMRichLayout::pixelSize(int halfPoints) {
    // Converts half points to pixels: 24 half points (12 pt) × 96 / 144 = 16 px. The result is
    // never below 1, so a size of zero or less still gives a usable font.
    return std::max(1, int(std::lround(halfPoints * 96.0 / 144.0)));
}

void TRMRichLayout::setWidth(double width) {
    // Negative widths are clamped to zero.
    m_width = std::max(0.0, width);
    m_document->setTextWidth(m_width);
}

double TRMRichLayout::height() const {
    // A QTextDocument always has one block, and an empty block still has a line's height, so a
    // document with no paragraphs reports 0 here instead.
    if (m_empty)
        return 0;
    return m_document->documentLayout()->documentSize().height();
}

void TRMRichLayout::draw(QPainter& painter, const QPointF& topLeft, QSizeF scale,
                         const QRectF& clip) const {
    painter.save();
    // The offset is scaled by hand because the translation comes before painter.scale. After both
    // calls, coordinates are design pixels with the text's top-left corner at 0,0, which is why
    // the clip is shifted by -topLeft.
    painter.translate(topLeft.x() * scale.width(), topLeft.y() * scale.height());
    painter.scale(scale.width(), scale.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip.translated(-topLeft);
    // Qt draws text that has no explicit colour in this palette colour, so black is set here.
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(context.clip, Qt::IntersectClip);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

QList<TRMRichLine> TRMRichLayout::lines() const {
    m_document->documentLayout()->documentSize(); // lays out what is not laid out yet
    QList<TRMRichLine> out;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF at = layout->position();
        const QString text = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            TRMRichLine l;
            // Line rects are relative to their block; adding the block's position makes them
            // relative to the layout's top-left corner, as TRMRichLine promises.
            l.rect = line.naturalTextRect().translated(at);
            l.origin = QPointF(l.rect.left(), at.y() + line.y() + line.ascent());
            l.text = text.mid(line.textStart(), line.textLength());
            // A forced line break leaves its separator inside the line's text range; the separator
            // is taken out of the reported text.
            l.text.remove(QChar::LineSeparator);
            out.append(l);
        }
    }
    return out;
}

} // namespace kestrane::report
