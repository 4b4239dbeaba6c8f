/*
 * Writes each view of a placed band to the sink as one record with its printed box, text and
 * looks, then puts the view's model back. writeView runs the steps in order: OnBeforePrint,
 * placement (BandAlign and the cut at cutAt), text through computeText, and then, while SavedLooks
 * holds the old values, Highlight, Tag, rich text and the bound picture. After those come Suppress
 * and either a merge into the previous cell or a new record. m_cells keeps each MergeRepeated
 * memo's last written cell across bands, while m_mergedInBand is emptied for each band, so a memo
 * with a master merges only after its master merged in the same band.
 */
#include "report/prepare/TRMViewWriter.h"

#include "report/expressions/TRMEvaluator.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPictureView.h"
#include "report/model/TRMReportDesign.h"
#include "report/model/TRMRichView.h"
#include "report/prepare/TRMBandInfo.h"
#include "report/prepare/TRMPrepareContext.h"
#include "report/prepare/TRMRichTextMacros.h"

#include <optional>

namespace kestrane::report {

namespace {

// Putting back what is still the same costs nothing: most views print with the looks they
// have, and this runs for every printed cell.
void putBack(QString& slot, const QString& saved) {
    if (!slot.isSharedWith(saved))
        slot = saved;
}
void putBack(QByteArray& slot, const QByteArray& saved) {
    if (!slot.isSharedWith(saved))
        slot = saved;
}
// Only the name goes through the sharing check; the other font fields are plain values that are
// copied back.
void putBack(TRMFont& slot, const TRMFont& saved) {
    putBack(slot.Name, saved.Name);
    slot.Size = saved.Size;
    slot.Style = saved.Style;
    slot.Color = saved.Color;
    slot.Charset = saved.Charset;
}

// What writing changes on a view for its record (geometry, tag, highlight looks, rich text,
// a bound picture), put back when the record is written.
class SavedLooks {
public:
    // Built after computeText, so Memo1 is not saved and the computed text stays on the view. The
    // fields saved here are restored when writeView returns, which is after OnAfterPrint and
    // viewPrinted have seen the printed values.
    explicit SavedLooks(TRMViewInfo& info) : m_info(info), m_view(*info.view) {
        m_box = {m_view.Left, m_view.Top, m_view.Width, m_view.Height};
        m_tag = m_view.Tag;
        m_fill = m_view.FillColor;
        if (info.memo)
            m_font = info.memo->Font;
        if (info.rich)
            m_rich = info.rich->RichText;
        if (info.picture)
            m_picture = info.picture->Picture;
    }
    ~SavedLooks() {
        m_view.Left = m_box.left;
        m_view.Top = m_box.top;
        m_view.Width = m_box.width;
        m_view.Height = m_box.height;
        putBack(m_view.Tag, m_tag);
        m_view.FillColor = m_fill;
        if (m_info.memo)
            putBack(m_info.memo->Font, m_font);
        if (m_info.rich)
            putBack(m_info.rich->RichText, m_rich);
        if (m_info.picture) {
            // For a picture, only Kind and Data are restored.
            m_info.picture->Picture.Kind = m_picture.Kind;
            putBack(m_info.picture->Picture.Data, m_picture.Data);
        }
    }
    SavedLooks(const SavedLooks&) = delete;
    SavedLooks& operator=(const SavedLooks&) = delete;

private:
    TRMViewInfo& m_info;
    TRMView& m_view;
    TRMViewBox m_box;
    QString m_tag;
    qint32 m_fill = 0;
    TRMFont m_font;
    QByteArray m_rich;
    TRMPicture m_picture;
};

// The kind of a picture by the first bytes of its file image.
int graphicKindOf(const QByteArray& data) {
    if (data.startsWith("\xFF\xD8"))
        return gkJpeg;
    if (data.startsWith("BM"))
        return gkBitmap;
    if (data.startsWith(QByteArray("\x00\x00\x01\x00", 4)))
        return gkIcon;
    // Empty data gives gkNone, and any other data not matched above is taken as gkMetafile.
    return data.isEmpty() ? gkNone : gkMetafile;
}

void applyHighlight(TRMPrepareContext& ctx, TRMMemoView& memo) {
    // A blank condition is not evaluated at all, and a false one leaves the looks as designed.
    if (memo.Highlight.Condition.trimmed().isEmpty() || !ctx.isTrue(memo.Highlight.Condition))
        return;
    memo.Font.Style = memo.Highlight.FontStyle;
    memo.Font.Color = memo.Highlight.FontColor;
    memo.FillColor = memo.Highlight.FillColor;
}

// The picture or rich text a view bound to a BLOB field prints.
QByteArray boundBytes(const TRMView& view) {
    if (!view.isBound())
        return {};
    const QVariant value = TRMDBDataSet::valueOf(*view.BoundDataset, view.BoundField);
    // A field whose value is not a byte array, such as a null or text value, gives no bytes.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void expandRichText(TRMPrepareContext& ctx, TRMRichView& rich) {
    // Bound rich text takes the field's bytes first, so macros inside the stored document are
    // expanded too.
    if (rich.isBound())
        rich.RichText = boundBytes(rich);
    rich.RichText = TRMRichTextMacros::expand(rich.RichText, [&](const QString& expression) {
        return ctx.evaluator.bracketText(expression, rich.FormatWord, rich.FormatString, false);
    });
}

} // namespace

void TRMViewWriter::writeBand(TRMBandInfo& band, const TRMBandPlacement& at) {
    // Merges from a previous band must not satisfy a master check in this one.
    m_mergedInBand.clear();
    for (TRMViewInfo& info : band.views)
        writeView(info, at);
}

void TRMViewWriter::computeText(TRMViewInfo& info, bool blank) {
    TRMView& v = *info.view;
    m_ctx.report.setCurrentView(&v);
    m_ctx.guarded(&v, [&] {
        if (blank && !(v.Flags2 & fl2PrintAtAppendBlank))
            v.Memo1.clear();
        else if (info.calc)
            v.Memo1 = m_ctx.aggregates.calcMemoText(*info.calc);
        else if (info.picture)
            v.Memo1 = v.Memo; // names the picture's field; nothing to print
        else
            m_ctx.report.expandView(&v);
    });
}

void TRMViewWriter::forgetSuppressed(const TRMBandInfo& band) {
    for (const TRMViewInfo& info : band.views)
        if (info.memo)
            info.memo->LastValue.clear();
}

void TRMViewWriter::writeView(TRMViewInfo& info, const TRMBandPlacement& at) {
    TRMView& v = *info.view;
    // View scripts (OnBeforePrint, OnAfterPrint) are not run: this engine has no script
    // interpreter. The report's handlers are.
    if (m_ctx.report.OnBeforePrint)
        m_ctx.report.OnBeforePrint(&v);
    const std::optional<TRMViewBox> box =
        v.Visible && v.viewKind() != gtSubReport ? placeView(info, at) : std::nullopt;
    // A height measured before placement is used once by placeView above and then reset, so a
    // later write of this view does not reuse it.
    info.measured = -1;
    if (!box)
        return;
    computeText(info, at.blank);
    SavedLooks saved(info);
    m_ctx.guarded(&v, [&] {
        if (info.memo)
            applyHighlight(m_ctx, *info.memo);
        if (!v.Tag.isEmpty())
            v.Tag = m_ctx.evaluator.expandLine(v.Tag, v.FormatWord, v.FormatString, false);
        if (info.rich)
            expandRichText(m_ctx, *info.rich);
        if (info.picture && v.isBound())
            info.picture->Picture = {graphicKindOf(boundBytes(v)), boundBytes(v)};
    });
    // Suppress runs before the merge check, so a suppressed repeat has empty text and can merge
    // only with a previous empty cell.
    if (info.memo && info.memo->memoFlag(flSuppress))
        applySuppress(*info.memo);
    // A merged row writes no record; the earlier cell grows instead.
    if (!(info.memo && info.memo->memoFlag(flMergeRepeated) && mergeWithPrevious(info, *box)))
        writeRecord(info, *box);
    if (m_ctx.report.OnAfterPrint)
        m_ctx.report.OnAfterPrint(&v);
    m_ctx.aggregates.viewPrinted(&v);
}

std::optional<TRMViewBox> TRMViewWriter::placeView(const TRMViewInfo& info,
                                                   const TRMBandPlacement& at) const {
    const TRMView& v = *info.view;
    // Offsets are added in 64 bits and clamped, so a large band offset cannot overflow int.
    TRMViewBox box{clampToInt(qint64(v.Left) + at.x), clampToInt(qint64(at.y) + info.dy), v.Width,
                   info.measured >= 0 ? info.measured : v.Height};
    // BandAlign applies only when the band height is positive. For example, with at.y 100,
    // at.height 50 and a view height of 20, baBottom gives top 130; with info.dy 10, baRest gives
    // top 110 and height 40.
    if (at.height > 0) {
        const qint64 bandBottom = qint64(at.y) + at.height;
        switch (v.BandAlign) {
        case baBottom:
            box.top = clampToInt(bandBottom - box.height);
            break;
        case baClient:
        case baHeight:
            box.top = at.y;
            box.height = at.height;
            break;
        case baWidth:
            box.left = at.pageLeft;
            box.width = at.pageWidth;
            break;
        case baRest:
            box.height = clampToInt(std::max<qint64>(0, bandBottom - box.top));
            break;
        default:
            break;
        }
    }
    // Views starting at or below cutAt are left out, and one that crosses it is shortened. For
    // example, top 130, height 20 and cutAt 140 give height 10.
    if (box.top >= at.cutAt)
        return std::nullopt;
    if (box.bottom() > at.cutAt)
        box.height = at.cutAt - box.top;
    return box;
}

void TRMViewWriter::applySuppress(TRMMemoView& memo) {
    // The lines are joined so the whole text is compared. A repeat prints as an empty cell rather
    // than being skipped. LastValue keeps the first value until the text changes or
    // forgetSuppressed clears it.
    const QString text = memo.Memo1.join(u'\n');
    if (text == memo.LastValue)
        memo.Memo1.clear();
    else
        memo.LastValue = text;
}

bool TRMViewWriter::mergeWithPrevious(const TRMViewInfo& info, const TRMViewBox& box) {
    auto it = m_cells.find(info.view);
    if (it == m_cells.end())
        return false;
    Cell& cell = *it;
    // Adjacent means on the same page target, with the same left and width, and starting exactly
    // where the stored cell ends.
    const bool adjacent = cell.page == m_ctx.sink.target() && cell.box.left == box.left &&
                          cell.box.width == box.width && cell.box.bottom() == box.top;
    if (!adjacent || cell.text != info.view->Memo1)
        return false;
    const QString master = info.memo->MasterMemoView.trimmed().toCaseFolded();
    // The master must already have merged in this band, so it has to come before this view in
    // band.views.
    if (!master.isEmpty() && !m_mergedInBand.contains(master))
        return false;
    // The stored cell grows in place, and its record's height is rewritten through geometryAt. For
    // example, a cell at top 100 with height 20, followed by a box at top 120 with height 20,
    // becomes height 40, and the next row must then start at 140.
    cell.box.height = clampToInt(box.bottom() - cell.box.top);
    m_ctx.sink.setHeight(cell.geometryAt, cell.box.height);
    // Recorded under the case-folded name, so views that name this one as their master can merge.
    m_mergedInBand.insert(info.view->objectName().toCaseFolded());
    return true;
}

void TRMViewWriter::writeRecord(TRMViewInfo& info, const TRMViewBox& box) {
    TRMView& v = *info.view;
    // The printed box is put on the view before the sink writes it, and SavedLooks restores the
    // designed box afterwards.
    v.Left = box.left;
    v.Top = box.top;
    v.Width = box.width;
    v.Height = box.height;
    const qsizetype geometryAt = m_ctx.sink.write(v);
    if (info.memo && info.memo->memoFlag(flMergeRepeated))
        m_cells.insert(&v, Cell{m_ctx.sink.target(), box, v.Memo1, geometryAt});
}

} // namespace kestrane::report
