#pragma once
// The one page renderer: draws the views of a page object (the unpacked views of a prepared
// page, or the views of a design page) onto any painter (screen, printer, bitmap, metafile
// device) at any scale, and measures the height a stretched memo or rich-text view needs
// with the very layout that draws it. View coordinates are design pixels (96 per inch); the
// scale maps them to the painter's pixels, and the painter's own transform places the page.
// Bands and subreport placeholders are not drawn.
#include "report/render/TRMFontCache.h"
#include "report/render/TRMPictureCache.h"
#include "report/render/TRMRichTextCache.h"
#include "report/render/TRMTextLayoutCache.h"
#include "report/render/TRMTextLine.h"

#include <QSizeF>
#include <QStringList>

class QPainter;

namespace kestrane::report {

class TRMPage;
class TRMView;
class TRMEMFPages;
class TRMMemoView;
class TRMMoneyView;
class TRMRichView;
class TRMCheckBoxView;
class TRMPictureView;
struct TRMPicture;

// Which text of a view is drawn: the printed text (Memo1, what a prepared page holds) or the
// source text with its expressions (Memo, for showing a design page).
enum class TRMTextSource { Printed, Source };

class TRMPageRenderer {
public:
    TRMTextSource textSource() const { return m_textSource; }
    void setTextSource(TRMTextSource source) { m_textSource = source; }
    // Printing onto forms ("taoda") prints only the views marked PrintVisible.
    bool printVisibleOnly() const { return m_printVisibleOnly; }
    void setPrintVisibleOnly(bool on) { m_printVisibleOnly = on; }

    // Draws the background picture (background `backgroundIndex` of `forBackground` for a
    // prepared page, 255 or out of range for none; the page's own picture for a design page
    // when `forBackground` is null), then every view in z-order.
    void drawPage(QPainter& painter, const TRMPage& page, const TRMEMFPages* forBackground,
                  int backgroundIndex, QSizeF scale, TRMTextLineReceiver* receiver = nullptr);
    // Draws one view: fill, content, frame.
    void drawView(QPainter& painter, const TRMView& view, QSizeF scale,
                  TRMTextLineReceiver* receiver = nullptr);

    // The height, in design pixels, a stretched view of the view's width needs to show all of
    // its text (gaps included).
    int measureMemoHeight(const TRMMemoView& memo);
    int measureRichHeight(const TRMRichView& rich);

    // The lines a memo shows: its printed or source text, per the text source.
    QStringList memoText(const TRMView& view) const;

private:
    void drawBackground(QPainter& painter, const TRMPicture& picture, const QRectF& rect,
                        QSizeF scale);
    void drawContent(QPainter& painter, const TRMView& view, QSizeF scale,
                     TRMTextLineReceiver* receiver);
    void drawMemo(QPainter& painter, const TRMMemoView& memo, QSizeF scale,
                  TRMTextLineReceiver* receiver);
    void drawMoney(QPainter& painter, const TRMMoneyView& money, QSizeF scale,
                   TRMTextLineReceiver* receiver);
    void drawRich(QPainter& painter, const TRMRichView& rich, QSizeF scale,
                  TRMTextLineReceiver* receiver);
    void drawPicture(QPainter& painter, const TRMPictureView& picture, QSizeF scale);

    TRMTextSource m_textSource = TRMTextSource::Printed;
    bool m_printVisibleOnly = false;
    TRMFontCache m_fonts;
    TRMPictureCache m_pictures;
    TRMRichTextCache m_richTexts;
    TRMTextLayoutCache m_layouts;
};

} // namespace kestrane::report
