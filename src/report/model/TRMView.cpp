/*
 * Implements the common view: the constructor's default flags, the frame accessors that read from
 * the left line but write all four, the DataField view of the first memo line, copying by property
 * name, and the property table. describe lists the stored fields first, then accessor pairs for
 * the derived properties, and adds those names to `derived`. assignFrom walks that table through
 * TRMObject's storedPropNames, prop and setProp.
 */
#include "report/model/TRMView.h"

namespace kestrane::report {

TRMView::TRMView(QObject* parent) : TRMObject(parent) {
    // Any new view prints its frame and prints on forms; bands switch both off.
    Flags = flPrintFrame | flPrintVisible;
}

// Packs visibility into four bits: top and bottom visible gives 8 | 2 = 10. The bit order (8 top,
// 4 left, 2 bottom, 1 right) must match setFrameTyp.
int TRMView::FrameTyp() const {
    return (TopFrame.Visible ? 8 : 0) | (LeftFrame.Visible ? 4 : 0) |
           (BottomFrame.Visible ? 2 : 0) | (RightFrame.Visible ? 1 : 0);
}

// Each masked test turns into a bool, so any nonzero result shows the line. Bits above 8 are
// ignored: 15 shows all four lines and 16 hides all four.
void TRMView::setFrameTyp(int bits) {
    TopFrame.Visible = bits & 8;
    LeftFrame.Visible = bits & 4;
    BottomFrame.Visible = bits & 2;
    RightFrame.Visible = bits & 1;
}

// The frame getters read only LeftFrame. After one of these setters the four lines agree and the
// getter is exact; if lines were set one by one, the getter reports only the left line.
void TRMView::setFrameWidth(double w) {
    LeftFrame.Width = TopFrame.Width = RightFrame.Width = BottomFrame.Width = w;
}

void TRMView::setFrameColor(qint32 c) {
    LeftFrame.Color = TopFrame.Color = RightFrame.Color = BottomFrame.Color = c;
}

void TRMView::setFrameStyle(int s) {
    LeftFrame.Style = TopFrame.Style = RightFrame.Style = BottomFrame.Style = s;
}

// Keeps the later memo lines: an empty memo gains one line, otherwise only the first line is
// replaced.
void TRMView::setDataField(const QString& text) {
    if (Memo.isEmpty())
        Memo.append(text);
    else
        Memo[0] = text;
}

// Copies the object name, then each name that storedPropNames yields, through prop and setProp.
// The parent stays as it is.
void TRMView::assignFrom(const TRMView& other) {
    setObjectName(other.objectName());
    for (const QString& name : other.storedPropNames())
        setProp(name, other.prop(name));
}

namespace {
// Adds the four properties of one frame line under prefixed names such as LeftFrameVisible. The
// lambdas capture the line by reference, so the entries are valid only while the view exists.
void frameProps(QList<TRMObject::Property>& out, const char* prefix, TRMFrameLine& line) {
    const QString p = QString::fromLatin1(prefix);
    out.append({p + QStringLiteral("Visible"), [&line] { return QVariant(line.Visible); },
                [&line](const QVariant& v) { line.Visible = v.toBool(); }});
    out.append({p + QStringLiteral("Style"), [&line] { return QVariant(line.Style); },
                [&line](const QVariant& v) { line.Style = v.toInt(); }});
    out.append({p + QStringLiteral("Color"), [&line] { return QVariant(line.Color); },
                [&line](const QVariant& v) { line.Color = v.toInt(); }});
    out.append({p + QStringLiteral("Width"), [&line] { return QVariant(line.Width); },
                [&line](const QVariant& v) { line.Width = v.toDouble(); }});
}
} // namespace

void TRMView::describe(QList<Property>& out, QStringList& derived) const {
    TRMObject::describe(out, derived);
    // describe is const, but the table's setters write to the view, so it works through a
    // non-const pointer to itself.
    auto* self = const_cast<TRMView*>(this);
    out.append(field("Left", self->Left));
    out.append(field("Top", self->Top));
    out.append(field("Width", self->Width));
    out.append(field("Height", self->Height));
    out.append(field("Flags", self->Flags));
    out.append(field("Flags2", self->Flags2));
    frameProps(out, "LeftFrame", self->LeftFrame);
    frameProps(out, "TopFrame", self->TopFrame);
    frameProps(out, "RightFrame", self->RightFrame);
    frameProps(out, "BottomFrame", self->BottomFrame);
    out.append(field("GapX", self->GapX));
    out.append(field("GapY", self->GapY));
    out.append(field("FillColor", self->FillColor));
    out.append(field("BandAlign", self->BandAlign));
    out.append(field("FormatWord", self->FormatWord));
    out.append(field("FormatString", self->FormatString));
    out.append(field("Memo", self->Memo));
    out.append(field("OnBeforePrint", self->OnBeforePrint));
    out.append(field("OnAfterPrint", self->OnAfterPrint));
    out.append(field("Visible", self->Visible));
    out.append(field("Restrictions", self->Restrictions));
    out.append(field("Tag", self->Tag));
    out.append(field("KeptWord", self->KeptWord));
    // Derived.
    out.append({QStringLiteral("FrameTyp"), [self] { return QVariant(self->FrameTyp()); },
                [self](const QVariant& v) { self->setFrameTyp(v.toInt()); }});
    out.append({QStringLiteral("FrameWidth"), [self] { return QVariant(self->FrameWidth()); },
                [self](const QVariant& v) { self->setFrameWidth(v.toDouble()); }});
    out.append({QStringLiteral("FrameColor"), [self] { return QVariant(self->FrameColor()); },
                [self](const QVariant& v) { self->setFrameColor(v.toInt()); }});
    out.append({QStringLiteral("FrameStyle"), [self] { return QVariant(self->FrameStyle()); },
                [self](const QVariant& v) { self->setFrameStyle(v.toInt()); }});
    out.append(bit("Stretched", self->Flags, flStretched));
    out.append(bit("PrintFrame", self->Flags, flPrintFrame));
    out.append(bit("PrintVisible", self->Flags, flPrintVisible));
    out.append({QStringLiteral("DataField"), [self] { return QVariant(self->DataField()); },
                [self](const QVariant& v) { self->setDataField(v.toString()); }});
    out.append({QStringLiteral("Memo1"), [self] { return QVariant(self->Memo1); },
                [self](const QVariant& v) { self->Memo1 = v.toStringList(); }});
    out.append({QStringLiteral("IsPrinting"), [self] { return QVariant(self->IsPrinting); },
                [self](const QVariant& v) { self->IsPrinting = v.toBool(); }});
    // DisplayFormat is a second name for FormatWord; reading and writing it go to the same member.
    out.append({QStringLiteral("DisplayFormat"), [self] { return QVariant(self->FormatWord); },
                [self](const QVariant& v) { self->FormatWord = v.toUInt(); }});
    // Every name listed here is marked as derived. Restrictions is also appended above as a stored
    // field.
    derived << QStringLiteral("FrameTyp") << QStringLiteral("FrameWidth")
            << QStringLiteral("FrameColor") << QStringLiteral("FrameStyle")
            << QStringLiteral("Stretched") << QStringLiteral("PrintFrame")
            << QStringLiteral("PrintVisible") << QStringLiteral("DataField")
            << QStringLiteral("Memo1") << QStringLiteral("IsPrinting")
            << QStringLiteral("DisplayFormat") << QStringLiteral("Restrictions");
}

} // namespace kestrane::report
