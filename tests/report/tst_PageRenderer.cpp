// The page renderer, checked on the pixels it paints at scale 1 and 2 and on the lines it
// reports: frames and fills, memo text placement, rotation, the height a stretched memo is
// measured at, the other view kinds, prepared pages and a stock template page.
#include "report/model/TRMBandView.h"
#include "report/model/TRMCheckBoxView.h"
#include "report/model/TRMDiagonalView.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMLineView.h"
#include "report/model/TRMMoneyView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMPictureView.h"
#include "report/model/TRMRegionView.h"
#include "report/model/TRMRichView.h"
#include "report/model/TRMRoundRectView.h"
#include "report/model/TRMShapeView.h"
#include "report/render/TRMPageRenderer.h"
#include "report/streams/TRMPreparedReport.h"
#ifdef KESTRANE_HAVE_QUERY_TEMPLATES
#include "query/templates/TRMQueryTemplates.h"
#include "report/TRMReport.h"
#endif

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace kestrane::report;

namespace {

// Opaque white, the colour blank images start with; a pixel still equal to it was never painted.
constexpr QRgb kBackground = 0xFFFFFFFF;

// Any pixel whose gray level is below 128 counts as ink, whatever its colour.
bool isDark(QRgb c) {
    return qGray(c) < 128;
}

// Format_RGB32 has no alpha, so a compare with kBackground is exact.
QImage blank(int w, int h, QRgb color = kBackground) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Returns the union of all dark pixels, or a null QRect if there is none; callers test isEmpty for
// "nothing drawn".
QRect darkBounds(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isDark(image.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

// Looks only inside `area`, then moves the result back into whole-image coordinates.
QRect darkBoundsIn(const QImage& image, const QRect& area) {
    return darkBounds(image.copy(area)).translated(area.topLeft());
}

// Share of the pixels along a vertical (column x) or horizontal (row y) run that are dark.
double columnCoverage(const QImage& image, int x, int y0, int y1) {
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        dark += isDark(image.pixel(x, y));
    return double(dark) / (y1 - y0);
}
double rowCoverage(const QImage& image, int y, int x0, int x1) {
    int dark = 0;
    for (int x = x0; x < x1; ++x)
        dark += isDark(image.pixel(x, y));
    return double(dark) / (x1 - x0);
}

// Views are built without a parent and owned by the unique_ptr, in design pixels.
template <class T> std::unique_ptr<T> makeView(int left, int top, int width, int height) {
    auto view = std::make_unique<T>();
    view->Left = left;
    view->Top = top;
    view->Width = width;
    view->Height = height;
    return view;
}

// Fills Memo1, the text used for printing, and sets a fixed font so that text placement is the
// same from row to row.
std::unique_ptr<TRMMemoView> makeMemo(const QStringList& text, int left = 20, int top = 20,
                                      int width = 300, int height = 40) {
    auto memo = makeView<TRMMemoView>(left, top, width, height);
    memo->Memo1 = text;
    memo->Font.Name = QStringLiteral("Arial");
    memo->Font.Size = 12;
    return memo;
}

// The image is scale times the design size, and the same scale goes to drawView, so design pixel
// (x, y) lands near (x*scale, y*scale).
QImage draw(TRMPageRenderer& renderer, const TRMView& view, double scale, int w = 400, int h = 300,
            TRMTextLineReceiver* receiver = nullptr) {
    QImage image = blank(int(w * scale), int(h * scale));
    QPainter p(&image);
    renderer.drawView(p, view, QSizeF(scale, scale), receiver);
    return image;
}

// Records every text line the renderer reports, in the order it reports them.
struct Collector : TRMTextLineReceiver {
    QList<TRMTextLine> lines;
    void textLine(const TRMTextLine& line) override { lines.append(line); }
    QStringList texts() const {
        QStringList out;
        for (const TRMTextLine& l : lines)
            out.append(l.text);
        return out;
    }
};

// Encodes an image into bytes in the named format, as picture data for a view.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class tst_PageRenderer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frameStyles_data();
    void frameStyles();
    void frameLineProperties();
    void fill_data();
    void fill();
    void memoAlignment_data();
    void memoAlignment();
    void memoJustifiedFillsWrappedLines();
    void memoLayout_data();
    void memoLayout();
    void memoRotation_data();
    void memoRotation();
    void stretchedMemoMeasure_data();
    void stretchedMemoMeasure();
    void memoOverflowIsCut();
    void memoUnderlines();
    void receiverGetsLines();
    void pictures_data();
    void pictures();
    void checkBox_data();
    void checkBox();
    void figures();
    void moneyBoxes();
    void richView();
    void preparedPage();
    void printVisibleOnly();
#ifdef KESTRANE_HAVE_QUERY_TEMPLATES
    void templatePage();
#endif
};

// Frame lines sit on the view's edge. At scale 1 the one-pixel line is the edge pixel itself; at
// scale 2 it covers the pixel before the edge and the edge pixel. The coverage range tells the
// patterns apart: solid is full, and dashes and dots leave gaps in different shares.
void tst_PageRenderer::frameStyles_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<int>>("dark");  // offsets from the edge, across the line
    QTest::addColumn<QList<int>>("light"); // offsets that stay empty
    QTest::addColumn<double>("minCoverage");
    QTest::addColumn<double>("maxCoverage");
    for (double s : {1.0, 2.0}) {
        const QByteArray tag = s == 1 ? " x1" : " x2";
        const QList<int> single = s == 1 ? QList<int>{0} : QList<int>{-1, 0};
        const QList<int> around = s == 1 ? QList<int>{-1, 1} : QList<int>{-2, 1};
        QTest::newRow(QByteArray("solid" + tag).constData())
            << int(psSolid) << s << single << around << 1.0 << 1.0;
        QTest::newRow(QByteArray("dash" + tag).constData())
            << int(psDash) << s << single << around << 0.5 << 0.8;
        QTest::newRow(QByteArray("dot" + tag).constData())
            << int(psDot) << s << single << around << 0.2 << 0.5;
        QTest::newRow(QByteArray("dash dot" + tag).constData())
            << int(psDashDot) << s << single << around << 0.5 << 0.8;
        QTest::newRow(QByteArray("dash dot dot" + tag).constData())
            << int(psDashDotDot) << s << single << around << 0.4 << 0.75;
        // Two lines a line width to either side of the edge, the edge itself empty.
        QTest::newRow(QByteArray("double" + tag).constData())
            << int(psDouble) << s << (s == 1 ? QList<int>{-1, 1} : QList<int>{-3, -2, 1, 2})
            << (s == 1 ? QList<int>{-2, 0, 2} : QList<int>{-4, -1, 0, 3}) << 1.0 << 1.0;
    }
}

// FrameTyp 15 turns on all four sides, so each side is measured in its middle for the dark and
// light offsets.
void tst_PageRenderer::frameStyles() {
    QFETCH(int, style);
    QFETCH(double, scale);
    QFETCH(QList<int>, dark);
    QFETCH(QList<int>, light);
    QFETCH(double, minCoverage);
    QFETCH(double, maxCoverage);
    auto view = makeView<TRMRegionView>(10, 10, 100, 60);
    view->setFrameTyp(15);
    view->setFrameStyle(style);
    TRMPageRenderer renderer;
    const QImage image = draw(renderer, *view, scale, 130, 90);
    // Edges in image pixels: left and top at 10, right and bottom at Left + Width = 110 and Top +
    // Height = 70, times the scale.
    const int l = int(10 * scale), r = int(110 * scale), t = int(10 * scale), b = int(70 * scale);
    // The middle of each side, away from the corners.
    const int y0 = t + int(10 * scale), y1 = b - int(10 * scale);
    const int x0 = l + int(10 * scale), x1 = r - int(10 * scale);
    for (int d : dark) {
        for (int edge : {l, r}) {
            const double c = columnCoverage(image, edge + d, y0, y1);
            QVERIFY2(c >= minCoverage && c <= maxCoverage,
                     qPrintable(QString("column %1: %2").arg(edge + d).arg(c)));
        }
        for (int edge : {t, b}) {
            const double c = rowCoverage(image, edge + d, x0, x1);
            QVERIFY2(c >= minCoverage && c <= maxCoverage,
                     qPrintable(QString("row %1: %2").arg(edge + d).arg(c)));
        }
    }
    // The light offsets must be completely empty, which checks both the width of the line and the
    // gap of the double style.
    for (int d : light) {
        for (int edge : {l, r})
            QCOMPARE(columnCoverage(image, edge + d, y0, y1), 0.0);
        for (int edge : {t, b})
            QCOMPARE(rowCoverage(image, edge + d, x0, x1), 0.0);
    }
    // Nothing inside the frame.
    QVERIFY(darkBoundsIn(image, QRect(l + 4 * int(scale), t + 4 * int(scale),
                                      r - l - 8 * int(scale), b - t - 8 * int(scale)))
                .isEmpty());
}

// Each side takes its own visible flag, colour and width. Colours are stored with red in the low
// byte, so 0x0000FF is red and 0xFF0000 is blue.
void tst_PageRenderer::frameLineProperties() {
    auto view = makeView<TRMRegionView>(10, 10, 100, 60);
    view->LeftFrame = TRMFrameLine{true, psSolid, 0x0000FF, 3.0};   // red, three pixels
    view->TopFrame = TRMFrameLine{false, psSolid, clBlack, 1.0};    // not visible
    view->RightFrame = TRMFrameLine{true, psSolid, clNone, 1.0};    // no colour
    view->BottomFrame = TRMFrameLine{true, psSolid, 0xFF0000, 1.0}; // blue
    TRMPageRenderer renderer;
    const QImage image = draw(renderer, *view, 1, 130, 90);
    // A three-pixel line on the left edge at x = 10 covers 9, 10 and 11, centred on the edge.
    for (int x : {9, 10, 11})
        QCOMPARE(QColor(image.pixel(x, 40)), QColor(Qt::red));
    // Just outside the three-pixel line on both sides. After that, the hidden top and the clNone
    // right side must leave their spots blank.
    QCOMPARE(image.pixel(8, 40), kBackground);
    QCOMPARE(image.pixel(12, 40), kBackground);
    QCOMPARE(image.pixel(60, 10), kBackground);
    QCOMPARE(image.pixel(110, 40), kBackground);
    QCOMPARE(QColor(image.pixel(60, 70)), QColor(Qt::blue));
}

// Same low-byte-red colour order as the frames. clNone paints nothing, so the green background
// shows through.
void tst_PageRenderer::fill_data() {
    QTest::addColumn<qint32>("fillColor");
    QTest::addColumn<QColor>("inside");
    QTest::addColumn<double>("scale");
    QTest::newRow("red x1") << qint32(0x0000FF) << QColor(Qt::red) << 1.0;
    QTest::newRow("blue x2") << qint32(0xFF0000) << QColor(Qt::blue) << 2.0;
    QTest::newRow("system window colour") << qint32(0xFF000005) << QColor(Qt::white) << 1.0;
    QTest::newRow("none is transparent") << clNone << QColor(Qt::green) << 1.0;
}

// The fill must cover exactly [10, 60) × [10, 40) in design pixels at either scale. At scale 2,
// 59.6 maps to pixel 119, still inside, while 60 maps to 120, outside; 9.4 maps to 18 or 9, both
// outside.
void tst_PageRenderer::fill() {
    QFETCH(qint32, fillColor);
    QFETCH(QColor, inside);
    QFETCH(double, scale);
    auto view = makeView<TRMRegionView>(10, 10, 50, 30);
    view->FillColor = fillColor;
    QImage image = blank(int(100 * scale), int(60 * scale), QColor(Qt::green).rgb());
    {
        QPainter p(&image);
        TRMPageRenderer().drawView(p, *view, QSizeF(scale, scale));
    }
    const auto at = [&](double x, double y) {
        return QColor(image.pixel(int(x * scale), int(y * scale)));
    };
    QCOMPARE(at(10, 10), inside);
    QCOMPARE(at(35, 25), inside);
    QCOMPARE(at(59.6, 39.6), inside);
    QCOMPARE(at(60, 25), QColor(Qt::green));
    QCOMPARE(at(35, 40), QColor(Qt::green));
    QCOMPARE(at(9.4, 9.4), QColor(Qt::green));
}

// Alignment values 0, 1 and 2 are left, right and centre, as the row names give them.
void tst_PageRenderer::memoAlignment_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("scale");
    for (double s : {1.0, 2.0}) {
        const QByteArray tag = s == 1 ? " x1" : " x2";
        QTest::newRow(QByteArray("left" + tag).constData()) << 0 << s;
        QTest::newRow(QByteArray("right" + tag).constData()) << 1 << s;
        QTest::newRow(QByteArray("centre" + tag).constData()) << 2 << s;
    }
}

// With GapX 5 the text area of a memo at 20 with width 300 runs from 25 to 315. Left ink must
// start within 3 pixels after 25, right ink must end within 3 before 315, and centred ink must be
// centred near 170, all times the scale.
void tst_PageRenderer::memoAlignment() {
    QFETCH(int, alignment);
    QFETCH(double, scale);
    auto memo = makeMemo({"HHHH"});
    memo->Alignment = alignment;
    memo->GapX = 5;
    TRMPageRenderer renderer;
    const QRect ink = darkBounds(draw(renderer, *memo, scale));
    QVERIFY(!ink.isEmpty());
    const QRect view(int(20 * scale), int(20 * scale), int(300 * scale), int(40 * scale));
    QVERIFY(view.contains(ink));
    const double tolerance = 3 * scale;
    const double inner0 = 25 * scale, inner1 = 315 * scale;
    switch (alignment) {
    case 0:
        QVERIFY2(ink.left() - inner0 >= 0 && ink.left() - inner0 <= tolerance,
                 qPrintable(QString::number(ink.left())));
        break;
    case 1:
        QVERIFY2(inner1 - ink.right() >= 0 && inner1 - ink.right() <= tolerance,
                 qPrintable(QString::number(ink.right())));
        break;
    default:
        QVERIFY2(qAbs((ink.left() + ink.right()) / 2.0 - 170 * scale) <= tolerance,
                 qPrintable(QString("%1..%2").arg(ink.left()).arg(ink.right())));
        break;
    }
}

// Alignment 3 is justified. The memo runs from 20 to 170, so ink reaching 166 shows that the first
// wrapped line was stretched to the right edge, while the last line ending before 150 shows that
// it was left at its natural width.
void tst_PageRenderer::memoJustifiedFillsWrappedLines() {
    auto memo = makeMemo({"aaa bb c dddd ee fff gg h iiii jj kk lll m nnn oo"}, 20, 20, 150, 200);
    memo->setFlag(flWordWrap, true);
    memo->Alignment = 3;
    TRMPageRenderer renderer;
    Collector lines;
    const QImage image = draw(renderer, *memo, 1, 400, 300, &lines);
    QVERIFY(lines.lines.size() >= 3);
    // Every line but the last reaches the right edge; the last one keeps its natural width.
    const TRMTextLine& first = lines.lines.first();
    const QRect firstInk =
        darkBoundsIn(image, QRect(20, int(first.rect.top()), 150, int(first.rect.height())));
    QVERIFY2(firstInk.right() >= 166, qPrintable(QString::number(firstInk.right())));
    const TRMTextLine& last = lines.lines.last();
    const QRect lastInk =
        darkBoundsIn(image, QRect(20, int(last.rect.top()), 150, int(last.rect.height())));
    QVERIFY2(lastInk.right() < 150, qPrintable(QString::number(lastInk.right())));
}

void tst_PageRenderer::memoLayout_data() {
    QTest::addColumn<int>("layout");
    QTest::newRow("top") << 0;
    QTest::newRow("centre") << 1;
    QTest::newRow("bottom") << 2;
}

// Layout places the single line vertically inside a memo from 20 to 120: top puts it at 22, centre
// around 70, and bottom ends it at 118. The 0.51 tolerance allows for half-pixel rounding, and the
// reported rect must contain the ink shrunk by half a pixel.
void tst_PageRenderer::memoLayout() {
    QFETCH(int, layout);
    auto memo = makeMemo({"HHHH"}, 20, 20, 300, 100);
    memo->Layout = layout;
    TRMPageRenderer renderer;
    Collector lines;
    const QRect ink = darkBounds(draw(renderer, *memo, 1, 400, 300, &lines));
    QCOMPARE(lines.lines.size(), 1);
    const QRectF line = lines.lines.first().rect;
    const double expectedTop = layout == 0   ? 22
                               : layout == 1 ? 70 - line.height() / 2
                                             : 118 - line.height();
    QVERIFY2(qAbs(line.top() - expectedTop) < 0.51, qPrintable(QString::number(line.top())));
    QVERIFY(line.contains(QRectF(ink).adjusted(0.5, 0.5, -0.5, -0.5)));
}

// For each rotation, the row gives whether the ink should be taller than wide and which edges of
// the inner rectangle, 22 to 218, it must start near.
void tst_PageRenderer::memoRotation_data() {
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("tall");
    QTest::addColumn<QString>("edges"); // edges of the inner rectangle the ink starts at
    QTest::newRow("none") << int(rtNone) << false << "left top";
    QTest::newRow("90") << int(rt90) << true << "left bottom";
    QTest::newRow("180") << int(rt180) << false << "right bottom";
    QTest::newRow("270") << int(rt270) << true << "right top";
}

// Each rotation is drawn at both scales. Ink must stay inside the view and lie within 6 pixels
// (times the scale) of its edges. The reported rect is in design units, so the ink is divided by
// the scale before the containment check, with one pixel of slack.
void tst_PageRenderer::memoRotation() {
    QFETCH(int, rotation);
    QFETCH(bool, tall);
    QFETCH(QString, edges);
    for (double scale : {1.0, 2.0}) {
        auto memo = makeMemo({"HHHHHHHHHH"}, 20, 20, 200, 200);
        memo->RotationType = rotation;
        TRMPageRenderer renderer;
        Collector lines;
        const QRect ink = darkBounds(draw(renderer, *memo, scale, 400, 300, &lines));
        const QRect view(int(20 * scale), int(20 * scale), int(200 * scale), int(200 * scale));
        QVERIFY(!ink.isEmpty());
        QVERIFY(view.contains(ink));
        QCOMPARE(ink.height() > ink.width(), tall);
        const double near = 6 * scale;
        const double inner0 = 22 * scale, inner1 = 218 * scale;
        if (edges.contains("left"))
            QVERIFY2(ink.left() - inner0 < near, qPrintable(QString::number(ink.left())));
        if (edges.contains("right"))
            QVERIFY2(inner1 - ink.right() < near, qPrintable(QString::number(ink.right())));
        if (edges.contains("top"))
            QVERIFY2(ink.top() - inner0 < near, qPrintable(QString::number(ink.top())));
        if (edges.contains("bottom"))
            QVERIFY2(inner1 - ink.bottom() < near, qPrintable(QString::number(ink.bottom())));
        // The reported line covers the ink, in page coordinates whatever the scale.
        QCOMPARE(lines.lines.size(), 1);
        const QRectF reported = lines.lines.first().rect;
        QCOMPARE(reported.height() > reported.width(), tall);
        const QRectF inkDesign(ink.left() / scale, ink.top() / scale, ink.width() / scale,
                               ink.height() / scale);
        QVERIFY2(reported.adjusted(-1, -1, 1, 1).contains(inkDesign),
                 qPrintable(QString("%1 %2 %3 %4")
                                .arg(reported.left())
                                .arg(reported.top())
                                .arg(reported.width())
                                .arg(reported.height())));
    }
}

// The Chinese line is ten characters repeated four times. It must wrap into five lines at width
// 120 in a 9-point font, while the Latin rows check memo line breaks, line spacing and a large
// font.
void tst_PageRenderer::stretchedMemoMeasure_data() {
    QTest::addColumn<QStringList>("text");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lineSpacing");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    const QString chinese = QString("已勾兑验收单明细查询").repeated(4);
    QTest::newRow("one line") << QStringList{"Hxg"} << "Arial" << 10 << 2 << 200 << 1;
    QTest::newRow("three memo lines")
        << QStringList{"gy", "gy", "gy"} << "Arial" << 10 << 2 << 200 << 3;
    QTest::newRow("wrapped Chinese") << QStringList{chinese} << "宋体" << 9 << 2 << 120 << 5;
    QTest::newRow("wide spacing") << QStringList{"one two three four five six seven"} << "Arial"
                                  << 12 << 8 << 90 << 4;
    QTest::newRow("big font") << QStringList{"Agjy", "Agjy"} << "黑体" << 24 << 0 << 300 << 2;
}

// A stretched memo is measured at the height where its drawn text ends: the text is never
// cut and leaves no gap beyond the bottom gap and the last line's descent.
void tst_PageRenderer::stretchedMemoMeasure() {
    QFETCH(QStringList, text);
    QFETCH(QString, font);
    QFETCH(int, size);
    QFETCH(int, lineSpacing);
    QFETCH(int, width);
    QFETCH(int, lines);
    for (double scale : {1.0, 2.0}) {
        auto memo = makeMemo(text, 10, 10, width, 20);
        memo->Font.Name = font;
        memo->Font.Size = size;
        memo->LineSpacing = lineSpacing;
        memo->setFlag(flWordWrap, true);
        memo->setStretched(true);
        TRMPageRenderer renderer;
        const int measured = renderer.measureMemoHeight(*memo);
        memo->Height = measured;
        Collector seen;
        const QImage atMeasured = draw(renderer, *memo, scale, width + 20, measured + 200, &seen);
        QCOMPARE(seen.lines.size(), lines);
        memo->Height = measured + 150;
        const QImage taller = draw(renderer, *memo, scale, width + 20, measured + 200);
        // Drawing 150 pixels taller must give identical pixels; any difference would mean text was
        // clipped at the measured height.
        QCOMPARE(atMeasured, taller); // nothing was cut at the measured height
        const QRect ink = darkBounds(atMeasured);
        const double inkBottom = (ink.bottom() + 1) / scale;
        // Text is expected to end at the memo's top (10) plus the measured height minus GapY. Ink
        // may pass that by at most half a pixel and may fall short by at most an estimated
        // descent, 0.3 of the font's pixel size, plus one.
        const double bottom = 10 + measured - memo->GapY;
        const double descent = TRMFontCache::pixelSize(size) * 0.3;
        QVERIFY2(inkBottom <= bottom + 0.5 && bottom - inkBottom <= descent + 1,
                 qPrintable(QString("scale %1: ink ends at %2, text at %3")
                                .arg(scale)
                                .arg(inkBottom)
                                .arg(bottom)));
    }
}

// The long first line and the extra lines do not fit a 100 × 30 memo. Every ink pixel must stay
// inside the view, and ink reaching 118 shows that the long line is cut at the right edge, not
// wrapped or shrunk.
void tst_PageRenderer::memoOverflowIsCut() {
    auto memo = makeMemo({"HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH", "H", "H", "H"},
                         20, 20, 100, 30);
    TRMPageRenderer renderer;
    for (double scale : {1.0, 2.0}) {
        const QRect ink = darkBounds(draw(renderer, *memo, scale));
        QVERIFY(QRect(int(20 * scale), int(20 * scale), int(100 * scale), int(30 * scale))
                    .contains(ink));
        QVERIFY(ink.right() >= int(118 * scale)); // the long line runs to the view's edge
    }
}

// With underlines on, a full-width rule from 20 to 220 sits three pixels below each reported line;
// the row just above the first line stays empty. With the flag off, the same row is empty.
void tst_PageRenderer::memoUnderlines() {
    auto memo = makeMemo({"ab", "cd"}, 20, 20, 200, 100);
    memo->setFlag(flUnderlines, true);
    memo->LineSpacing = 6;
    TRMPageRenderer renderer;
    Collector lines;
    const QImage image = draw(renderer, *memo, 1, 400, 300, &lines);
    QCOMPARE(lines.lines.size(), 2);
    // A rule across the whole view under each line, none above the first.
    for (const TRMTextLine& l : lines.lines) {
        const int y = qRound(l.rect.bottom() + 3);
        QVERIFY2(rowCoverage(image, y, 20, 220) == 1.0, qPrintable(QString::number(y)));
    }
    QCOMPARE(rowCoverage(image, int(lines.lines.first().rect.top()) - 1, 20, 220), 0.0);
    memo->setFlag(flUnderlines, false);
    const QImage plain = draw(renderer, *memo, 1, 400, 300);
    QCOMPARE(rowCoverage(plain, qRound(lines.lines.first().rect.bottom() + 3), 20, 220), 0.0);
}

// Drawn at scale 2 but reported in design coordinates. The empty middle line is not reported, and
// the last line wraps into "second line " and "here" with the space kept. Lines come top to bottom
// without overlap, each baseline origin lies strictly inside its rect, and every line points back
// to the memo.
void tst_PageRenderer::receiverGetsLines() {
    auto memo = makeMemo({"第一行", "", "second line here"}, 20, 20, 110, 120);
    memo->setFlag(flWordWrap, true);
    TRMPageRenderer renderer;
    Collector lines;
    draw(renderer, *memo, 2, 400, 300, &lines);
    QCOMPARE(lines.texts(), (QStringList{"第一行", "second line ", "here"}));
    const QRectF view(20, 20, 110, 120);
    double previousBottom = 0;
    for (const TRMTextLine& l : lines.lines) {
        QCOMPARE(l.view, memo.get());
        QVERIFY(view.contains(l.rect));
        QVERIFY(l.rect.top() >= previousBottom);
        QVERIFY(l.origin.y() > l.rect.top() && l.origin.y() < l.rect.bottom());
        previousBottom = l.rect.bottom();
    }
    // The source text instead of the printed one, for design pages.
    memo->Memo = QStringList{"[Title]"};
    renderer.setTextSource(TRMTextSource::Source);
    Collector source;
    draw(renderer, *memo, 1, 400, 300, &source);
    QCOMPARE(source.texts(), QStringList{"[Title]"});
}

// The red picture is 40 × 20 in a 100 × 60 view at 10, 10. Centred gives 10 + 30 = 40 and 10 + 20
// = 30. Stretched fills the view. Keeping the 2:1 aspect gives 100 × 50, and centring that adds 5
// to the top, giving 15.
void tst_PageRenderer::pictures_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("options");
    QTest::addColumn<QRect>("expected"); // where the red picture lands, design pixels
    const QRect view(10, 10, 100, 60);
    QTest::newRow("bitmap at own size")
        << int(gkBitmap) << QByteArray("BMP") << 0 << QRect(10, 10, 40, 20);
    QTest::newRow("JPEG at own size")
        << int(gkJpeg) << QByteArray("JPEG") << 0 << QRect(10, 10, 40, 20);
    QTest::newRow("centred") << int(gkBitmap) << QByteArray("BMP") << int(pictCentered)
                             << QRect(40, 30, 40, 20);
    QTest::newRow("stretched") << int(gkBitmap) << QByteArray("BMP") << int(pictStretched) << view;
    QTest::newRow("stretched keeping aspect")
        << int(gkBitmap) << QByteArray("BMP") << int(pictStretched | pictKeepAspect)
        << QRect(10, 10, 100, 50);
    QTest::newRow("stretched keeping aspect centred")
        << int(gkJpeg) << QByteArray("JPEG") << int(pictStretched | pictKeepAspect | pictCentered)
        << QRect(10, 15, 100, 50);
    QTest::newRow("metafile draws nothing") << int(gkMetafile) << QByteArray("BMP") << 0 << QRect();
    QTest::newRow("damaged data draws nothing") << int(gkJpeg) << QByteArray() << 0 << QRect();
}

// Red is found by its channels rather than isDark, because red is not dark by the gray test. For
// rows that expect nothing, both rects stay null, with left 0 and right -1, so any real red area
// fails the bound checks.
void tst_PageRenderer::pictures() {
    QFETCH(int, kind);
    QFETCH(QByteArray, format);
    QFETCH(int, options);
    QFETCH(QRect, expected);
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    auto view = makeView<TRMPictureView>(10, 10, 100, 60);
    view->Picture.Kind = kind;
    // An empty format column stands for bytes that do not decode as a picture.
    view->Picture.Data =
        format.isEmpty() ? QByteArray("\xFF\xD8 not really") : encoded(red, format);
    view->PictureOption = options;
    TRMPageRenderer renderer;
    for (double scale : {1.0, 2.0}) {
        const QImage image = draw(renderer, *view, scale, 130, 90);
        QRect painted;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 80)
                    painted |= QRect(x, y, 1, 1);
        const QRect want(int(expected.left() * scale), int(expected.top() * scale),
                         int(expected.width() * scale), int(expected.height() * scale));
        // JPEG edges blur by a pixel.
        QVERIFY2(qAbs(painted.left() - want.left()) <= 1 && qAbs(painted.top() - want.top()) <= 1 &&
                     qAbs(painted.right() - want.right()) <= 1 &&
                     qAbs(painted.bottom() - want.bottom()) <= 1,
                 qPrintable(QString("scale %1: painted %2,%3 %4x%5")
                                .arg(scale)
                                .arg(painted.left())
                                .arg(painted.top())
                                .arg(painted.width())
                                .arg(painted.height())));
    }
}

// Texts counted as checked and as unchecked; an amount of zero written with decimals, such as
// "0.00", counts as unchecked.
void tst_PageRenderer::checkBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checked");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("是") << "是" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("0.00") << "0.00" << false;
    QTest::newRow("否") << "否" << false;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("empty") << "" << false;
}

// Both check styles are drawn in red at scale 2. More than 50 red pixels counts as a drawn mark,
// so a checked box must show one and an unchecked box must not.
void tst_PageRenderer::checkBox() {
    QFETCH(QString, text);
    QFETCH(bool, checked);
    for (int style : {int(csCross), int(csCheck)}) {
        auto view = makeView<TRMCheckBoxView>(10, 10, 30, 30);
        view->Memo1 = QStringList{text};
        view->CheckStyle = style;
        view->CheckColor = 0x0000FF;
        TRMPageRenderer renderer;
        const QImage image = draw(renderer, *view, 2, 60, 60);
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red +=
                    QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).blue() < 100;
        QCOMPARE(red > 50, checked);
    }
}

// Shapes, rounded rectangles, diagonals and lines draw their figure with the left frame pen.
void tst_PageRenderer::figures() {
    // The ellipse fill is red at its centre, the corner at 12, 12 lies outside the curve and stays
    // blank, and the top middle holds the outline.
    TRMPageRenderer renderer;
    auto ellipse = makeView<TRMShapeView>(10, 10, 100, 60);
    ellipse->ShapeType = skEllipse;
    ellipse->FillColor = 0x0000FF;
    QImage image = draw(renderer, *ellipse, 1, 130, 90);
    QCOMPARE(QColor(image.pixel(60, 40)), QColor(Qt::red)); // filled inside
    QCOMPARE(image.pixel(12, 12), kBackground);             // corner outside the ellipse
    QVERIFY(isDark(image.pixel(60, 10)) || isDark(image.pixel(60, 11))); // outline at the top

    // A shape left at its default draws an outline at the corner and no fill in the middle.
    auto rectangle = makeView<TRMShapeView>(10, 10, 100, 60);
    image = draw(renderer, *rectangle, 1, 130, 90);
    QVERIFY(isDark(image.pixel(11, 11)) || isDark(image.pixel(10, 10)));
    QCOMPARE(image.pixel(60, 40), kBackground);

    auto round = makeView<TRMRoundRectView>(10, 10, 100, 60);
    image = draw(renderer, *round, 1, 130, 90);
    QCOMPARE(image.pixel(11, 11), kBackground); // the corner is rounded off
    QVERIFY(isDark(image.pixel(60, 10)) || isDark(image.pixel(60, 11)));

    // At scale 2, pixel 120, 120 is design point 60, 60 on the diagonal from top-left to
    // bottom-right, while 200, 40 lies well off it.
    auto diagonal = makeView<TRMDiagonalView>(10, 10, 100, 100);
    image = draw(renderer, *diagonal, 2, 130, 130);
    QVERIFY(isDark(image.pixel(120, 120)));
    QCOMPARE(image.pixel(200, 40), kBackground);

    // A line of zero height is drawn across at y = 30. Setting the width to zero and the height to
    // 50 makes it vertical at x = 10; the first and last two pixels are left out of both runs.
    auto line = makeView<TRMLineView>(10, 30, 100, 0);
    image = draw(renderer, *line, 1, 130, 90);
    QCOMPARE(rowCoverage(image, 30, 12, 108), 1.0);
    line->Width = 0;
    line->Height = 50;
    image = draw(renderer, *line, 1, 130, 90);
    QCOMPARE(columnCoverage(image, 10, 32, 78), 1.0);
}

// A 220-wide money view is split into eleven boxes of 20, with a full-height divider at each inner
// boundary. The line is still reported as "123.45" even though its digits are drawn box by box.
void tst_PageRenderer::moneyBoxes() {
    auto money = makeView<TRMMoneyView>(10, 10, 220, 30);
    money->Memo1 = QStringList{"123.45"};
    money->Font.Size = 12;
    TRMPageRenderer renderer;
    Collector lines;
    const QImage image = draw(renderer, *money, 1, 260, 60, &lines);
    QCOMPARE(lines.texts(), QStringList{"123.45"});
    // Eleven boxes of 20 pixels: "¥12345" fills the last six, the first five stay empty.
    for (int i = 1; i < 11; ++i)
        QCOMPARE(columnCoverage(image, 10 + 20 * i, 12, 38), 1.0);
    for (int i = 0; i < 11; ++i) {
        const QRect box = darkBoundsIn(image, QRect(10 + 20 * i + 2, 12, 16, 26));
        QCOMPARE(!box.isEmpty(), i >= 5);
    }
    // Text that is not an amount is reported unchanged as plain text.
    money->Memo1 = QStringList{"not an amount"};
    Collector text;
    draw(renderer, *money, 1, 260, 60, &text);
    QCOMPARE(text.texts(), QStringList{"not an amount"});
}

// measureRichHeight lays out the rich text. The height it returns must keep the ink inside the
// view and end within 6 pixels of the bottom gap. The first paragraph is centred on 170, and the
// second starts within the left gap.
void tst_PageRenderer::richView() {
    auto rich = makeView<TRMRichView>(20, 20, 300, 40);
    rich->RichText =
        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
        "\\pard\\qc\\f0\\fs32 \\'b1\\'ea\\'cc\\'e2\\par\\pard\\ql\\fs20 line two\\par}";
    TRMPageRenderer renderer;
    const int height = renderer.measureRichHeight(*rich);
    QVERIFY(height > 30);
    rich->Height = height;
    for (double scale : {1.0, 2.0}) {
        Collector lines;
        const QImage image = draw(renderer, *rich, scale, 400, 300, &lines);
        QCOMPARE(lines.texts(), (QStringList{"标题", "line two"}));
        const QRect ink = darkBounds(image);
        QVERIFY(QRect(int(20 * scale), int(20 * scale), int(300 * scale), int(height * scale))
                    .contains(ink));
        QVERIFY((height - rich->GapY) - (ink.bottom() + 1) / scale < 6);
        QVERIFY(qAbs(lines.lines[0].rect.center().x() - 170) < 2); // centred
        QVERIFY(lines.lines[1].rect.left() < 23);
    }
}

// Views written into a prepared page stream and unpacked again draw their printed text.
void tst_PageRenderer::preparedPage() {
    TRMEMFPages pages;
    QImage back(50, 50, QImage::Format_RGB32);
    back.fill(Qt::blue);
    pages.Backgrounds.append(
        TRMBackgroundPicture{100, 100, 100, 100, TRMPicture{gkBitmap, encoded(back, "BMP")}});
    auto memo = makeMemo({"printed value"}, 10, 10, 200, 30);
    memo->Memo = QStringList{"[source]"};
    auto band = makeView<TRMBandView>(0, 0, 300, 50);
    QList<TRMView*> views{band.get(), memo.get()};
    // Memo1 is set again before writePageStream, and Memo holds "[source]", so the stream has both
    // texts; only the printed one may come back.
    memo->Memo1 = QStringList{"printed value"};
    TRMEMFPage page;
    page.setStream(TRMPreparedReport::writePageStream(views));
    page.BackgroundIndex = 0;
    pages.append(page);
    const std::unique_ptr<TRMPage> unpacked = TRMPreparedReport::unpackPage(pages, 0);
    TRMPageRenderer renderer;
    QImage image = blank(300, 300);
    Collector lines;
    {
        QPainter p(&image);
        renderer.drawPage(p, *unpacked, &pages, pages.page(0).BackgroundIndex, QSizeF(1, 1),
                          &lines);
    }
    QCOMPARE(lines.texts(), QStringList{"printed value"});
    // The 50 × 50 background covers 100 to 200 after stretching, so points 150 and 195 are blue
    // while 205 is outside.
    QCOMPARE(QColor(image.pixel(150, 150)), QColor(Qt::blue)); // stretched to 100 x 100
    QCOMPARE(QColor(image.pixel(195, 195)), QColor(Qt::blue));
    QCOMPARE(image.pixel(205, 150), kBackground);
    QVERIFY(darkBoundsIn(image, QRect(0, 40, 300, 50)).isEmpty()); // the band is not drawn
    // Background 255 means none.
    QImage none = blank(300, 300);
    {
        QPainter p(&none);
        // Index 255 means no background, so the same page leaves the middle white.
        renderer.drawPage(p, *unpacked, &pages, 255, QSizeF(1, 1));
    }
    QCOMPARE(none.pixel(150, 150), kBackground);
}

// The page owns both released memos through addView. setPrintVisibleOnly(true) drops the view
// marked not visible from drawing and from the reported lines.
void tst_PageRenderer::printVisibleOnly() {
    TRMPage page;
    auto* shown = makeMemo({"shown"}, 10, 10, 100, 30).release();
    shown->setPrintVisible(true);
    auto* hidden = makeMemo({"hidden"}, 10, 50, 100, 30).release();
    hidden->setPrintVisible(false);
    page.addView(shown);
    page.addView(hidden);
    TRMPageRenderer renderer;
    for (bool only : {false, true}) {
        renderer.setPrintVisibleOnly(only);
        QImage image = blank(200, 100);
        Collector lines;
        QPainter p(&image);
        renderer.drawPage(p, page, nullptr, 255, QSizeF(1, 1), &lines);
        QCOMPARE(lines.texts(), only ? QStringList{"shown"} : (QStringList{"shown", "hidden"}));
    }
}

#ifdef KESTRANE_HAVE_QUERY_TEMPLATES
// The stock line-detail template's design page, drawn with its source text; the picture is
// left in the build folder for a look.
void tst_PageRenderer::templatePage() {
    // buildReport takes the template's name and returns null when no such template exists.
    const std::unique_ptr<TRMReport> report = TRMQueryTemplates::buildReport("明细");
    QVERIFY(report);
    const TRMPage& page = *report->page(0);
    // PaperWidth and PaperHeight are converted at 25400 units per inch to pixels at 96 per inch; a
    // width of 100000 would give 378 pixels.
    const QSize paper(int(std::lround(page.PaperWidth * 96.0 / 25400)),
                      int(std::lround(page.PaperHeight * 96.0 / 25400)));
    TRMPageRenderer renderer;
    renderer.setTextSource(TRMTextSource::Source);
    Collector lines;
    QImage image = blank(paper.width() * 2, paper.height() * 2);
    {
        QPainter p(&image);
        renderer.drawPage(p, page, nullptr, 255, QSizeF(2, 2), &lines);
    }
    QVERIFY(lines.texts().contains("已勾兑验收单明细查询(明细)"));
    QVERIFY(lines.texts().contains("合计"));
    QVERIFY(lines.texts().contains("第[Page#]页"));
    // Each reported line must lie inside its own view, with half a pixel of slack, unless the line
    // is wider than the view.
    for (const TRMTextLine& l : lines.lines)
        QVERIFY2(QRectF(l.view->Left, l.view->Top, l.view->Width, l.view->Height)
                         .adjusted(-0.5, -0.5, 0.5, 0.5)
                         .contains(l.rect) ||
                     l.rect.width() > l.view->Width, // an overflowing source text is cut
                 qPrintable(l.text));
    // Saves to the folder named by KESTRANE_BUILD_DIR, or to the temp folder if that variable is
    // unset.
    const QString dir = qEnvironmentVariable("KESTRANE_BUILD_DIR", QDir::tempPath());
    QVERIFY(image.save(dir + "/render_template_明细.png"));
}
#endif

QTEST_MAIN(tst_PageRenderer)
#include "tst_PageRenderer.moc"
