/*
 * Draws a page's views onto a painter at a given scale and measures how tall memo and rich-text
 * views need to be. drawPage draws the background first, then passes each view to drawView, which
 * skips bands, subreports and views hidden when printing onto forms. For each remaining view it
 * draws the fill, then the content, then the frame; figures draw themselves instead. drawContent
 * chooses a painter by the view's class. Memo and money text, rich text and pictures go through
 * the font, layout, rich-text and picture caches that the renderer owns. These caches are shared
 * by drawing and measuring, so a measured height matches what is drawn. An optional receiver is
 * given each drawn text line with its rectangle.
 */
#include "report/render/TRMPageRenderer.h"

#include "report/model/TRMCheckBoxView.h"
#include "report/model/TRMDiagonalView.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMoneyView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMPictureView.h"
#include "report/model/TRMRichView.h"
#include "report/model/TRMRoundRectView.h"
#include "report/model/TRMShapeView.h"
#include "report/render/TRMCheckBoxPainter.h"
#include "report/render/TRMFramePainter.h"
#include "report/render/TRMMemoLayout.h"
#include "report/render/TRMMoneyPainter.h"
#include "report/render/TRMPicturePainter.h"
#include "report/render/TRMShapePainter.h"

#include <QPainter>
#include <cmath>

namespace kestrane::report {

namespace {

// A prepared page stores this background index when it has no background.
constexpr int kNoBackground = 255;

QRectF viewRect(const TRMView& view) {
    return QRectF(view.Left, view.Top, view.Width, view.Height);
}

QRectF innerRect(const TRMView& view) {
    // The text area, inset by the horizontal and vertical gaps on both sides.
    return viewRect(view).adjusted(view.GapX, view.GapY, -view.GapX, -view.GapY);
}

// Views that draw a figure of their own instead of the rectangular fill and frame.
bool isFigure(const TRMView& view) {
    // Figures draw their own outline, so drawView gives them no rectangular fill or frame.
    return qobject_cast<const TRMShapeView*>(&view) ||
           qobject_cast<const TRMRoundRectView*>(&view) || view.viewKind() == gtLine;
}

} // namespace

QStringList TRMPageRenderer::memoText(const TRMView& view) const {
    // Prepared pages hold the printed text in Memo1, while design pages show the source in Memo.
    return m_textSource == TRMTextSource::Printed ? view.Memo1 : view.Memo;
}

void TRMPageRenderer::drawPage(QPainter& painter, const TRMPage& page,
                               const TRMEMFPages* forBackground, int backgroundIndex, QSizeF scale,
                               TRMTextLineReceiver* receiver) {
    // With a page set, the background comes from that set's shared list. Without one, the page's
    // own back picture is used, and only when it is switched on.
    if (forBackground) {
        if (backgroundIndex != kNoBackground && backgroundIndex >= 0 &&
            backgroundIndex < forBackground->Backgrounds.size()) {
            const TRMBackgroundPicture& b = forBackground->Backgrounds[backgroundIndex];
            drawBackground(painter, b.Picture, QRectF(b.Left, b.Top, b.Width, b.Height), scale);
        }
    } else if (page.ShowBackPicture) {
        drawBackground(painter, page.BackPicture,
                       QRectF(page.BackgroundLeft, page.BackgroundTop, page.BackgroundWidth,
                              page.BackgroundHeight),
                       scale);
    }
    // Views are drawn in list order, so later views paint over earlier ones.
    for (const TRMView* view : page.views())
        drawView(painter, *view, scale, receiver);
}

// A background picture is stretched into its rectangle; a rectangle without a size takes the
// picture's own size.
void TRMPageRenderer::drawBackground(QPainter& painter, const TRMPicture& picture,
                                     const QRectF& rect, QSizeF scale) {
    const QImage& image = m_pictures.image(picture);
    // Pictures that cannot be decoded leave the background blank.
    if (image.isNull())
        return;
    QRectF target = rect;
    if (target.width() <= 0 || target.height() <= 0)
        target.setSize(QSizeF(image.size()));
    TRMPicturePainter::draw(painter, image, target, pictStretched, scale);
}

void TRMPageRenderer::drawView(QPainter& painter, const TRMView& view, QSizeF scale,
                               TRMTextLineReceiver* receiver) {
    // Bands and subreport placeholders are only layout containers and have nothing to draw.
    if (view.viewKind() == gtBand || view.viewKind() == gtSubReport)
        return;
    if (m_printVisibleOnly && !view.PrintVisible())
        return;
    if (isFigure(view)) {
        drawContent(painter, view, scale, receiver);
        return;
    }
    // The fill goes under the content and the frame goes last, so text never covers the frame
    // lines.
    TRMFramePainter::fill(painter, viewRect(view), view.FillColor, scale);
    drawContent(painter, view, scale, receiver);
    TRMFramePainter::frame(painter, view, scale);
}

void TRMPageRenderer::drawContent(QPainter& painter, const TRMView& view, QSizeF scale,
                                  TRMTextLineReceiver* receiver) {
    // Money views are tested before memo views because a money view is also a memo view, as the
    // fallback in drawMoney shows. Reordering these tests would send amounts to the plain memo
    // path.
    if (auto* money = qobject_cast<const TRMMoneyView*>(&view))
        drawMoney(painter, *money, scale, receiver);
    else if (auto* memo = qobject_cast<const TRMMemoView*>(&view))
        drawMemo(painter, *memo, scale, receiver);
    else if (auto* picture = qobject_cast<const TRMPictureView*>(&view))
        drawPicture(painter, *picture, scale);
    else if (auto* rich = qobject_cast<const TRMRichView*>(&view))
        drawRich(painter, *rich, scale, receiver);
    else if (auto* check = qobject_cast<const TRMCheckBoxView*>(&view))
        TRMCheckBoxPainter::draw(painter, *check, memoText(view).join(u'\n'), scale);
    else if (auto* shape = qobject_cast<const TRMShapeView*>(&view))
        TRMShapePainter::shape(painter, *shape, scale);
    else if (qobject_cast<const TRMRoundRectView*>(&view))
        TRMShapePainter::roundRect(painter, view, scale);
    else if (qobject_cast<const TRMDiagonalView*>(&view))
        TRMShapePainter::diagonal(painter, view, scale);
    else if (view.viewKind() == gtLine)
        TRMShapePainter::line(painter, view, scale);
    // Regions and views of other add-in classes show their fill and frame only.
}

void TRMPageRenderer::drawMemo(QPainter& painter, const TRMMemoView& memo, QSizeF scale,
                               TRMTextLineReceiver* receiver) {
    const QStringList text = memoText(memo);
    // With no text lines, nothing is drawn and nothing is reported to the receiver.
    if (text.isEmpty())
        return;
    // A new layout is built on each draw; paragraph shaping is reused through the shared layout
    // cache.
    const TRMMemoLayout layout(memo, text, m_fonts.font(memo.Font, memo.CharSpacing),
                               viewRect(memo), m_layouts);
    layout.draw(painter, scale, receiver);
}

void TRMPageRenderer::drawMoney(QPainter& painter, const TRMMoneyView& money, QSizeF scale,
                                TRMTextLineReceiver* receiver) {
    const QString text = memoText(money).join(u'\n');
    const std::optional<QString> boxes = TRMMoneyPainter::boxText(text);
    // Text that is not an amount, such as an empty or wordy cell, is drawn as an ordinary memo.
    if (!boxes) {
        drawMemo(painter, money, scale, receiver);
        return;
    }
    // Character spacing 0: the boxes set the spacing themselves.
    const QFont& font = m_fonts.font(money.Font, 0);
    TRMMoneyPainter::draw(painter, money, *boxes, font, scale);
    if (receiver) {
        const QRectF rect = viewRect(money);
        // Money is reported as one line covering the whole view, with its trimmed source text
        // rather than the box characters, and its origin at the bottom-left.
        receiver->textLine(TRMTextLine{rect, rect.bottomLeft(), text.trimmed(), &money});
    }
}

void TRMPageRenderer::drawRich(QPainter& painter, const TRMRichView& rich, QSizeF scale,
                               TRMTextLineReceiver* receiver) {
    if (rich.RichText.isEmpty())
        return;
    const QRectF inner = innerRect(rich);
    // The layout is wrapped to the width inside the gaps and positioned from the inner top-left.
    const TRMRichLayout& layout = m_richTexts.layout(rich.RichText, inner.width());
    layout.draw(painter, inner.topLeft(), scale, viewRect(rich));
    if (!receiver)
        return;
    // Line rectangles and origins are relative to the layout, so they are shifted by the inner
    // top-left into page coordinates. Blank lines are not reported.
    for (const TRMRichLine& line : layout.lines()) {
        if (line.text.trimmed().isEmpty())
            continue;
        receiver->textLine(TRMTextLine{line.rect.translated(inner.topLeft()),
                                       line.origin + inner.topLeft(), line.text, &rich});
    }
}

void TRMPageRenderer::drawPicture(QPainter& painter, const TRMPictureView& picture, QSizeF scale) {
    TRMPicturePainter::draw(painter, m_pictures.image(picture.Picture), viewRect(picture),
                            picture.PictureOption, scale);
}

int TRMPageRenderer::measureMemoHeight(const TRMMemoView& memo) {
    const QStringList text = memoText(memo);
    // An empty memo needs only its top and bottom gaps.
    if (text.isEmpty())
        return 2 * memo.GapY;
    const TRMMemoLayout layout(memo, text, m_fonts.font(memo.Font, memo.CharSpacing),
                               viewRect(memo), m_layouts);
    return layout.neededHeight();
}

int TRMPageRenderer::measureRichHeight(const TRMRichView& rich) {
    if (rich.RichText.isEmpty())
        return 2 * rich.GapY;
    const double width = innerRect(rich).width();
    // Subtracting 1e-6 stops rounding noise from adding a pixel: 40.0000001 gives 40, not 41. The
    // gaps above and below are then added.
    return int(std::ceil(m_richTexts.layout(rich.RichText, width).height() - 1e-6)) + 2 * rich.GapY;
}

} // namespace kestrane::report
