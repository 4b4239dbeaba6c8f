/*
 * Keeps a design page's views in an ordered list alongside Qt parent ownership, and exposes the
 * page settings as named properties. addView makes the page the parent and appends the view. Any
 * removal of a child reaches childEvent, which drops it from the list, so a view deleted elsewhere
 * or moved to another parent leaves it. Lookups walk the list in order: the first view in z-order
 * wins on names, and bandsOfKind returns bands in drawing order.
 */
#include "report/model/TRMPage.h"

#include "report/model/TRMBandView.h"
#include "report/model/TRMView.h"

#include <QChildEvent>

namespace kestrane::report {

TRMPage::TRMPage(QObject* parent) : TRMObject(parent) {}

void TRMPage::addView(TRMView* view) {
    // Only a view this page already owns can be in its list: the search through the list,
    // a cost on every view of every page read back, is left to those.
    if (!view || (view->parent() == this && m_views.contains(view)))
        return;
    // Reparenting first means a view taken from another page leaves that page's list through its
    // childEvent. A view already parented here but not listed is simply appended.
    view->setParent(this);
    m_views.append(view);
}

// Sent while the child is being deleted, when only its QObject part is left: the list is
// searched for its address only.
void TRMPage::childEvent(QChildEvent* event) {
    // Added-child events are ignored: only addView enters a view into the list, so a view given
    // this page as parent by setParent alone is not listed.
    if (event->removed()) {
        const QObject* child = event->child();
        m_views.removeIf([child](const TRMView* view) { return view == child; });
    }
    TRMObject::childEvent(event);
}

void TRMPage::deleteView(TRMView* view) {
    // Only a listed view is deleted. Every copy is removed before the delete, so the deletion's
    // child event finds nothing left.
    if (m_views.removeAll(view) > 0)
        delete view;
}

void TRMPage::clearViews() {
    // Copying and clearing first means the child events sent by each deletion search an empty list
    // instead of changing the one being walked.
    const QList<TRMView*> views = m_views;
    m_views.clear();
    qDeleteAll(views);
}

TRMView* TRMPage::findView(const QString& name) const {
    // Names compare without regard to case; the first match in z-order is returned.
    for (TRMView* v : m_views)
        if (v->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return nullptr;
}

QList<TRMBandView*> TRMPage::bandsOfKind(int kind) const {
    QList<TRMBandView*> out;
    for (TRMView* v : m_views)
        if (auto* b = qobject_cast<TRMBandView*>(v); b && b->BandType() == kind)
            out.append(b);
    return out;
}

QString TRMPage::uniqueViewName(const QString& base) const {
    // Counts up from 1 and returns the first free name: with Memo1 and Memo3 present, base "Memo"
    // gives "Memo2". Taken names are checked case-insensitively through findView.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!findView(name))
            return name;
    }
}

void TRMPage::describe(QList<Property>& out, QStringList& derived) const {
    TRMObject::describe(out, derived);
    auto* self = const_cast<TRMPage*>(this);
    out.append(field("Type", self->Type));
    out.append(field("Caption", self->Caption));
    out.append(field("Color", self->Color));
    out.append(field("Left", self->Left));
    out.append(field("Top", self->Top));
    out.append(field("Width", self->Width));
    out.append(field("Height", self->Height));
    out.append(field("Position", self->Position));
    out.append(field("BorderStyle", self->BorderStyle));
    out.append(field("Size", self->Size));
    out.append(field("PaperWidth", self->PaperWidth));
    out.append(field("PaperHeight", self->PaperHeight));
    out.append(field("Orientation", self->Orientation));
    out.append(field("PaperSource", self->PaperSource));
    out.append(field("LeftMargin", self->LeftMargin));
    out.append(field("TopMargin", self->TopMargin));
    out.append(field("RightMargin", self->RightMargin));
    out.append(field("BottomMargin", self->BottomMargin));
    out.append(field("Columns", self->Columns));
    out.append(field("ColumnGap", self->ColumnGap));
    out.append(field("PrintToPrevPage", self->PrintToPrevPage));
    out.append(field("Visible", self->Visible));
    out.append(field("AutoHCenter", self->AutoHCenter));
    out.append(field("BackPictureKind", self->BackPicture.Kind));
    out.append(field("BackPictureData", self->BackPicture.Data));
    out.append(field("BackgroundLeft", self->BackgroundLeft));
    out.append(field("BackgroundTop", self->BackgroundTop));
    out.append(field("BackgroundWidth", self->BackgroundWidth));
    out.append(field("BackgroundHeight", self->BackgroundHeight));
    out.append(field("ShowBackPicture", self->ShowBackPicture));
    out.append(field("Script", self->Script));
    // Not kept in templates: the visibility a page script changes and the subreport mark.
    out.append(field("IsSubReportPage", self->IsSubReportPage));
    // Marking them derived keeps them out of storedPropNames, while writableValues still saves and
    // restores them.
    derived << QStringLiteral("Visible") << QStringLiteral("ShowBackPicture")
            << QStringLiteral("IsSubReportPage");
}

} // namespace kestrane::report
