/*
 * Writes each prepared page as an HTML file of absolutely placed boxes. While a page is exported,
 * OnExportObject notes which views came out as pictures and OnText collects the text lines;
 * OnEndPage then turns every record into a fill, frame or image box and every text line into a
 * text box over them, adds the navigation links and the page frame, and writes the result. Page 0
 * goes into the export's stream and later pages into side files named like the picture exports'
 * pages; images become PNG side files of their own.
 */
#include "export/html/TRMHTMExport.h"

#include "export/graphic/TRMGraphicExport.h"
#include "export/html/HtmlText.h"
#include "export/html/TRMHTMExportForm.h"
#include "export/image/PngEncoder.h"
#include "report/model/TRMEMFPage.h"
#include "report/model/TRMMemoView.h"
#include "report/render/TRMColors.h"
#include "report/render/TRMFontCache.h"
#include "report/render/TRMPageImage.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace kestrane::exporting {

using report::TRMEFDataRec;
using report::TRMEFFrameLine;

namespace {

// Page sizes are taken at this density, so one CSS pixel is one design pixel.
constexpr double kDesignDpi = 96.0;

QString px(double value) {
    // Rounds to whole pixels; 12.5 gives "13px".
    return QString::number(std::lround(value)) + QStringLiteral("px");
}

QString cssColor(qint32 stored) {
    const QColor color = report::TRMColors::toQColor(stored);
    // A stored colour with no valid colour prints as transparent.
    return color.isValid() ? color.name() : QStringLiteral("transparent");
}

// A font name inside a style: quotes, backslashes and semicolons would end it.
QString cssFamily(QString name) {
    name.remove(u'\'').remove(u'"').remove(u'\\').remove(u';');
    // The quotes around the name are added after those inside were removed, and serif follows as
    // the fallback.
    return u'\'' + name + QStringLiteral("',serif");
}

QString borderStyle(int style) {
    switch (style) {
    case report::psDash:
    case report::psDashDot:
    case report::psDashDotDot:
        return QStringLiteral("dashed");
    case report::psDot:
        return QStringLiteral("dotted");
    case report::psDouble:
        return QStringLiteral("double");
    default:
        return QStringLiteral("solid");
    }
}

QString border(const char* side, const TRMEFFrameLine& line) {
    // A hidden line adds no declaration, so that side has no border.
    if (!line.visible)
        return {};
    // A double line is two lines of the width a width apart.
    const double width =
        std::max(1.0, line.style == report::psDouble ? 3 * line.width : line.width);
    return QStringLiteral("border-%1:%2 %3 %4;")
        .arg(QLatin1String(side), px(width), borderStyle(line.style), cssColor(line.color));
}

QString link(const QString& chosen, int index, const QString& text, bool active) {
    // An unavailable link stays as a span, which the page style shows faded.
    if (!active)
        return QStringLiteral("<span>") + htmlEscaped(text) + QStringLiteral("</span>");
    // Only the file name is linked, so the pages must sit in one folder; it is percent-encoded for
    // the URL, then escaped for the attribute.
    const QString target = QFileInfo(TRMHTMExport::pageFileName(chosen, index)).fileName();
    return QStringLiteral("<a href=\"") +
           htmlEscaped(QString::fromLatin1(QUrl::toPercentEncoding(target))) +
           QStringLiteral("\">") + htmlEscaped(text) + QStringLiteral("</a>");
}

} // namespace

TRMHTMExport::TRMHTMExport(QObject* parent) : report::TRMMainExportFilter(parent) {
    registerFilter(textDescription(), textMask());
}

QString TRMHTMExport::pageFileName(const QString& chosen, int index) {
    // Index 0 is the chosen file itself; index 2 for "week.htm" gives "week0003.htm".
    return TRMGraphicExport::pageFileName(chosen, index, QStringLiteral("htm"));
}

QString TRMHTMExport::pictureFileName(const QString& chosen, int index, int number) {
    const QFileInfo info(chosen);
    // For "week.htm", page index 1 and picture 2 give "week0002-2.png", beside the page.
    return info.dir().filePath(info.completeBaseName() + QString::asprintf("%.4d", index + 1) +
                               QLatin1Char('-') + QString::number(number) + QStringLiteral(".png"));
}

bool TRMHTMExport::runOptionsDialog() {
    TRMHTMExportForm form(*this);
    // Cancel returns false and leaves the options as they were.
    if (!form.run())
        return false;
    form.apply(*this);
    return true;
}

void TRMHTMExport::OnBeginPage(int index, const report::TRMEMFPage& record) {
    // Per-page state is reset, so picture numbers start over on each page.
    TRMMainExportFilter::OnBeginPage(index, record);
    m_page = report::pagePixels(record, kDesignDpi);
    m_lines.clear();
    m_drawnAsPicture.clear();
    m_pictures = 0;
}

void TRMHTMExport::OnExportObject(const report::TRMView& view, QPoint position) {
    const size_t before = records().size();
    TRMMainExportFilter::OnExportObject(view, position);
    // Only the last new record is checked: a view whose output ends in a non-text record has its
    // text lines hidden later.
    if (records().size() > before && !records().back().isText)
        m_drawnAsPicture.insert(&view);
}

void TRMHTMExport::OnText(const report::TRMTextLine& line) {
    // Lines are only collected here; OnEndPage places them after all records.
    m_lines.append(line);
}

// A record's fill and frame lines as a box; a picture record as its picture file.
QString TRMHTMExport::recordBox(const TRMEFDataRec& rec) {
    const QString place = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                              .arg(px(rec.x), px(rec.y), px(rec.width), px(rec.height + 1));
    if (rec.bitmap) {
        const QString chosen = fileName();
        // Pictures on a page are numbered from 1 by the pre-increment.
        const QString path = pictureFileName(chosen, pageIndex(), ++m_pictures);
        createSideFile(path).write(encodePng(*rec.bitmap));
        const QString src =
            QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).fileName()));
        return QStringLiteral("<img src=\"%1\" alt=\"\" style=\"%2\">\n")
            .arg(htmlEscaped(src), htmlEscaped(place));
    }
    QString style = place;
    // The fill is left out for clNone and for a colour that does not resolve.
    if (rec.fillColor != report::clNone && report::TRMColors::toQColor(rec.fillColor).isValid())
        style += QStringLiteral("background:") + cssColor(rec.fillColor) + u';';
    style += border("left", rec.frames[TRMEFDataRec::LeftFrame]);
    style += border("top", rec.frames[TRMEFDataRec::TopFrame]);
    style += border("right", rec.frames[TRMEFDataRec::RightFrame]);
    style += border("bottom", rec.frames[TRMEFDataRec::BottomFrame]);
    // A record with no fill and no visible frame yields no element at all.
    if (style == place)
        return {};
    return QStringLiteral("<div class=\"b\" style=\"%1\"></div>\n").arg(htmlEscaped(style));
}

// A line of text where the page printed it, in its view's font; over a picture unseen.
QString TRMHTMExport::textBox(const report::TRMTextLine& line) const {
    const QRectF& r = line.rect;
    QString style = QStringLiteral("left:%1;top:%2;height:%3;line-height:%3;")
                        .arg(px(r.left()), px(r.top()), px(r.height()));
    // Memo views lend their font; other views get a font 0.8 times the line height, 15px lines
    // giving 12px text.
    if (const auto* memo = qobject_cast<const report::TRMMemoView*>(line.view)) {
        const report::TRMFont& f = memo->Font;
        style += QStringLiteral("font-family:") + cssFamily(f.Name) +
                 QStringLiteral(";font-size:") + px(report::TRMFontCache::pixelSize(f.Size)) + u';';
        if (f.Style & report::fsBold)
            style += QStringLiteral("font-weight:bold;");
        if (f.Style & report::fsItalic)
            style += QStringLiteral("font-style:italic;");
        // Underline and strike-out share one declaration, " underline line-through" when both are
        // set.
        if (f.Style & (report::fsUnderline | report::fsStrikeOut))
            style +=
                QStringLiteral("text-decoration:%1%2;")
                    .arg(f.Style & report::fsUnderline ? QStringLiteral(" underline") : QString(),
                         f.Style & report::fsStrikeOut ? QStringLiteral(" line-through")
                                                       : QString());
        style += QStringLiteral("color:") + cssColor(f.Color) + u';';
    } else {
        style += QStringLiteral("font-size:") + px(r.height() * 0.8) + u';';
    }
    // Text of a view drawn as a picture keeps its place but the h class colours it transparent, so
    // the image shows through.
    const bool hidden = m_drawnAsPicture.contains(line.view);
    return QStringLiteral("<div class=\"%1\" style=\"%2\">%3</div>\n")
        .arg(hidden ? QStringLiteral("t h") : QStringLiteral("t"), htmlEscaped(style),
             htmlEscaped(line.text));
}

QString TRMHTMExport::navigation() const {
    const QString chosen = fileName();
    const int index = pageIndex(), last = pageCount() - 1;
    // The absolute value of LinkFontHeight is used, so a negative height also gives a positive
    // size.
    return QStringLiteral("<div class=\"nav\" style=\"font-family:%1;font-size:%2;color:%3\">\n")
               .arg(htmlEscaped(cssFamily(LinkFontName)), px(std::abs(LinkFontHeight)),
                    cssColor(LinkFontColor)) +
           link(chosen, 0, FirstText, index != 0) + u'\n' +
           link(chosen, index + 1, NextText, index < last) + u'\n' +
           link(chosen, index - 1, PrevText, index > 0) + u'\n' +
           link(chosen, last, LastText, index != last) + QStringLiteral("\n</div>\n");
}

QString TRMHTMExport::document(const QString& body) const {
    // The title reads like "week - 2/5" for the second of five pages of "week.htm".
    const QString title = QStringLiteral("%1 - %2/%3")
                              .arg(QFileInfo(fileName()).completeBaseName())
                              .arg(pageIndex() + 1)
                              .arg(pageCount());
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>") +
           htmlEscaped(title) +
           QStringLiteral("</title>\n<style>\nbody{margin:0;background:#fff}\n"
                          ".nav{padding:4px}\n.nav a{color:inherit}\n.nav span{opacity:0.5}\n"
                          ".page{position:relative;overflow:hidden;background:#fff;"
                          "box-shadow:1px 1px 3px #888}\n"
                          ".page div,.page img{position:absolute;margin:0;padding:0;"
                          "box-sizing:border-box}\n.t{white-space:pre}\n.h{color:transparent}\n"
                          "</style>\n</head>\n<body>\n") +
           navigation() +
           QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
               .arg(px(m_page.width()), px(m_page.height())) +
           body + QStringLiteral("</div>\n</body>\n</html>\n");
}

void TRMHTMExport::OnEndPage() {
    // Records come before text lines, so with no z-index the text paints on top of fills, frames
    // and images.
    QString body;
    for (const TRMEFDataRec& rec : records())
        body += recordBox(rec);
    for (const report::TRMTextLine& line : m_lines)
        body += textBox(line);
    const QByteArray bytes = document(body).toUtf8();
    // Page 0 uses the export's stream; other pages get side files named by pageFileName.
    if (pageIndex() == 0)
        stream().write(bytes);
    else
        createSideFile(pageFileName(fileName(), pageIndex())).write(bytes);
}

} // namespace kestrane::exporting
