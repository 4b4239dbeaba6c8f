/*
 * Sets up a memo view's defaults, converts between its separate horizontal and vertical alignment
 * fields and one packed alignment word, and lists its properties for name-based access. describe()
 * appends after the base view's properties. It then adds one boolean property per named bit of
 * Flags and Flags2, and marks those bit properties and LastValue as derived. storedPropNames
 * therefore leaves them out, while writableValues still walks them.
 */
#include "report/model/TRMMemoView.h"

#include "report/expressions/DisplayFormat.h"

namespace kestrane::report {

TRMMemoView::TRMMemoView(QObject* parent) : TRMView(parent) {
    // Hide-zeros starts on for every new memo; the other bits keep whatever the base view's
    // constructor gave Flags.
    Flags |= flHideZeros;
    FormatWord = DisplayFormat::defaultWord();
}

qint32 TRMMemoView::alignmentWord() const {
    // Bits 0-1 carry the horizontal alignment as is; Layout 1 adds 8 and Layout 2 adds 16. For
    // example, centred (2) with bottom layout gives 2|16 = 18. Any other Layout value adds
    // nothing, exactly as top does.
    return (Alignment & 3) | (Layout == 1 ? 8 : Layout == 2 ? 16 : 0);
}

void TRMMemoView::setAlignmentWord(qint32 word) {
    Alignment = word & 3;
    // Bit 16 is tested before bit 8, so a word with both (24) reads back as bottom. Bits above 16
    // and bits 2 to 7 other than 8 are dropped.
    Layout = (word & 16) ? 2 : (word & 8) ? 1 : 0;
}

void TRMMemoView::describe(QList<Property>& out, QStringList& derived) const {
    TRMView::describe(out, derived);
    // The const_cast lets the getters and setters bind to this object's members. The list is
    // rebuilt on each properties() call, and its setters write straight through those references.
    auto* self = const_cast<TRMMemoView*>(this);
    out.append(field("FontName", self->Font.Name));
    out.append(field("FontSize", self->Font.Size));
    out.append(field("FontStyle", self->Font.Style));
    out.append(field("FontColor", self->Font.Color));
    out.append(field("FontCharset", self->Font.Charset));
    out.append(field("Alignment", self->Alignment));
    out.append(field("Layout", self->Layout));
    out.append(field("LineSpacing", self->LineSpacing));
    out.append(field("CharSpacing", self->CharSpacing));
    out.append(field("RotationType", self->RotationType));
    out.append(field("ScaleFontType", self->ScaleFontType));
    out.append(field("FontScaleWidth", self->FontScaleWidth));
    out.append(field("HighlightCondition", self->Highlight.Condition));
    out.append(field("HighlightFontStyle", self->Highlight.FontStyle));
    out.append(field("HighlightFontColor", self->Highlight.FontColor));
    out.append(field("HighlightFillColor", self->Highlight.FillColor));
    out.append(field("MasterMemoView", self->MasterMemoView));
    out.append(field("LastValue", self->LastValue));
    static const struct {
        const char* name;
        quint16 mask;
    } flags[] = {{"WordWrap", flWordWrap},          {"WordBreak", flWordBreak},
                 {"AutoWidth", flAutoWidth},        {"TextOnly", flTextOnly},
                 {"Suppress", flSuppress},          {"HideZeros", flHideZeros},
                 {"Underlines", flUnderlines},      {"RTLReading", flRTLReading},
                 {"MergeRepeated", flMergeRepeated}};
    // Each mask becomes its own boolean property and is marked derived, since it only presents one
    // bit of Flags differently.
    for (const auto& f : flags) {
        out.append(bit(f.name, self->Flags, f.mask));
        derived << QString::fromLatin1(f.name);
    }
    static const struct {
        const char* name;
        qint32 mask;
    } flags2[] = {{"MangeTag", fl2MangeTag},
                  {"ScaleFontSize", fl2ScaleFontSize},
                  {"PrintAtAppendBlank", fl2PrintAtAppendBlank},
                  {"DataFieldOnly", fl2DataFieldOnly}};
    // The same for Flags2, through bit32 because its masks are 32-bit.
    for (const auto& f : flags2) {
        out.append(bit32(f.name, self->Flags2, f.mask));
        derived << QString::fromLatin1(f.name);
    }
    // LastValue is printing state, not design.
    derived << QStringLiteral("LastValue");
}

} // namespace kestrane::report
