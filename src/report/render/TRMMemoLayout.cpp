/*
 * Lays out a memo's text once and uses that one layout both for measuring and for drawing. The
 * constructor splits the lines into paragraphs, shapes each through the cache at the text frame's
 * width and stacks them with LineSpacing between those that have lines, recording each paragraph's
 * top, the total height and the widest line. frameToPage() places the frame in the view for the
 * rotation and the vertical Layout. draw() applies it after scaling, clips only on overflow, and
 * then reports each non-blank line in page design coordinates. The object keeps a reference to the
 * memo, so the memo must outlive it.
 */
#include "report/render/TRMMemoLayout.h"

#include "report/render/TRMColors.h"
#include "report/render/TRMTextLine.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace kestrane::report {

namespace {

// Memo lines may still hold line breaks of their own (a value with several lines).
QStringList paragraphsOf(const QStringList& text) {
    QStringList out;
    for (const QString& line : text) {
        if (!line.contains(u'\n') && !line.contains(u'\r')) {
            out.append(line);
            continue;
        }
        QString l = line;
        // CRLF and lone CR become LF before splitting, so "a\r\nb\rc" yields three paragraphs;
        // lines without breaks are passed through as they are.
        l.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        out.append(l.split(u'\n'));
    }
    return out;
}

} // namespace

TRMMemoLayout::TRMMemoLayout(const TRMMemoView& memo, const QStringList& text, const QFont& font,
                             const QRectF& viewRect, TRMTextLayoutCache& cache)
    : m_memo(memo), m_view(viewRect) {
    // Gaps inset both sides: a 100×40 view with GapX 3 and GapY 2 gives a 94×36 inner rectangle.
    m_inner = viewRect.adjusted(memo.GapX, memo.GapY, -memo.GapX, -memo.GapY);
    // Sideways rotations swap the sides so that lines run along the inner height: the 94×36
    // example becomes a 36×94 frame.
    m_frame = rotatedSideways() ? QSizeF(m_inner.height(), m_inner.width()) : m_inner.size();
    // Gaps larger than the view make the width negative; it is clamped to zero before shaping.
    const double width = std::max(0.0, m_frame.width());
    double y = 0;
    bool first = true;
    for (const QString& paragraph : paragraphsOf(text)) {
        std::shared_ptr<const TRMShapedParagraph> shaped =
            cache.paragraph(paragraph, memo, font, width);
        // Spacing goes only between paragraphs that have lines, so a paragraph the cache shaped
        // with no lines adds no spacing, though its own height is still added.
        if (shaped->layout.lineCount() > 0) {
            if (!first)
                y += memo.LineSpacing;
            first = false;
        }
        m_paragraphs.push_back(Paragraph{std::move(shaped), y});
        y += m_paragraphs.back().shaped->height;
        m_widest = std::max(m_widest, m_paragraphs.back().shaped->widest);
    }
    m_textHeight = y;
}

TRMMemoLayout::~TRMMemoLayout() = default;

bool TRMMemoLayout::rotatedSideways() const {
    return m_memo.RotationType == rt90 || m_memo.RotationType == rt270;
}

int TRMMemoLayout::neededHeight() const {
    const double extent = rotatedSideways() ? m_widest : m_textHeight;
    // Sideways text needs its widest line along the page's vertical. The 1e-6 keeps a height such
    // as 30.0000001 from rounding up to 31. Example: text height 29.4 with GapY 2 gives 30 + 4 =
    // 34.
    return int(std::ceil(extent - 1e-6)) + 2 * m_memo.GapY;
}

// Maps the text frame (x along the lines, y down across them, the layout's vertical
// placement included) onto the page.
QTransform TRMMemoLayout::frameToPage() const {
    double offset = 0;
    // Layout 1 centres the text and 2 puts it at the bottom; any other value keeps it at the top.
    // Text taller than the frame gets a negative offset.
    if (m_memo.Layout == 1)
        offset = (m_frame.height() - m_textHeight) / 2;
    else if (m_memo.Layout == 2)
        offset = m_frame.height() - m_textHeight;
    QTransform t;
    switch (m_memo.RotationType) {
    // Each rotation moves the origin to the inner corner where the frame's top-left lands; for
    // rt90 that is the bottom-left, so x runs up the page.
    case rt90: // reads upwards
        t.translate(m_inner.left(), m_inner.bottom());
        t.rotate(-90);
        break;
    case rt180:
        t.translate(m_inner.right(), m_inner.bottom());
        t.rotate(180);
        break;
    case rt270: // reads downwards
        t.translate(m_inner.right(), m_inner.top());
        t.rotate(90);
        break;
    default:
        t.translate(m_inner.left(), m_inner.top());
        break;
    }
    // The offset is applied after the rotation, in frame coordinates, so it moves the text across
    // its lines whatever the rotation.
    t.translate(0, offset);
    return t;
}

bool TRMMemoLayout::overflows() const {
    // The half-pixel tolerance keeps excess caused only by rounding from switching on the clip.
    return m_widest > m_frame.width() + 0.5 || m_textHeight > m_frame.height() + 0.5;
}

void TRMMemoLayout::draw(QPainter& painter, QSizeF scale, TRMTextLineReceiver* receiver) const {
    if (m_paragraphs.empty())
        return;
    painter.save();
    // Applies the scale before the painter's existing transform, so design pixels map to the
    // device; the clip below is therefore given in design pixels.
    const QTransform toDevice =
        QTransform::fromScale(scale.width(), scale.height()) * painter.worldTransform();
    painter.setWorldTransform(toDevice);
    // Text never leaves its view; clipping only when it would keeps drawing cheap.
    if (overflows())
        painter.setClipRect(m_view, Qt::IntersectClip);
    // The frame mapping is applied before the scale, so the paragraph tops and line positions stay
    // frame coordinates.
    painter.setWorldTransform(frameToPage() * toDevice);
    QColor color = TRMColors::toQColor(m_memo.Font.Color);
    // A clNone font colour draws in black.
    painter.setPen(color.isValid() ? color : QColor(Qt::black));
    for (const Paragraph& p : m_paragraphs)
        p.shaped->layout.draw(&painter, QPointF(0, p.top));
    if (m_memo.memoFlag(flUnderlines))
        drawUnderlines(painter);
    painter.restore();
    if (receiver)
        report(*receiver);
}

// A rule under each text line, across the whole view, halfway into the line spacing.
void TRMMemoLayout::drawUnderlines(QPainter& painter) const {
    QPen pen = painter.pen();
    pen.setWidthF(1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // The rule runs across the gap on both sides of the frame's x-axis; when sideways that axis is
    // vertical on the page, so GapY is used.
    const double gap = rotatedSideways() ? m_memo.GapY : m_memo.GapX;
    for (const Paragraph& p : m_paragraphs) {
        const QTextLayout& layout = p.shaped->layout;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // Example: a line at y 0 with height 14 in a paragraph at top 20, with LineSpacing 4,
            // gets its rule at 36.
            const double y = p.top + line.y() + line.height() + m_memo.LineSpacing / 2.0;
            painter.drawLine(QPointF(-gap, y), QPointF(m_frame.width() + gap, y));
        }
    }
}

void TRMMemoLayout::report(TRMTextLineReceiver& receiver) const {
    const QTransform toPage = frameToPage();
    for (const Paragraph& p : m_paragraphs) {
        const QTextLayout& layout = p.shaped->layout;
        const QString& text = layout.text();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            TRMTextLine out;
            out.text = text.mid(line.textStart(), line.textLength());
            // Lines holding only whitespace are not reported.
            if (out.text.trimmed().isEmpty())
                continue;
            const QRectF rect = line.naturalTextRect().translated(0, p.top);
            // For rotated text mapRect yields the axis-aligned bounding rectangle on the page.
            out.rect = toPage.mapRect(rect);
            // The origin is the line's left edge at its baseline (line top plus ascent), mapped in
            // the same way as the rectangle.
            out.origin = toPage.map(QPointF(rect.left(), p.top + line.y() + line.ascent()));
            out.view = &m_memo;
            receiver.textLine(out);
        }
    }
}

} // namespace kestrane::report
