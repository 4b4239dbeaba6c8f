/*
 * Resolves names written in a report design to live objects and links a design page to them.
 * findComponent looks up a plain name on the form that owns the report, or a dotted name from a
 * form found by formNamed, descending part by part with childNamed. datasetOf turns the component
 * into a dataset, and resolveField splits a reference into component names and a field and fills a
 * FieldRef. bindPage uses these: it resets and relinks each band's adapter, headers, footers and
 * groups, then binds each single-reference view to a dataset field, trying the dictionary's cache
 * and variables before the text itself.
 */
#include "report/model/TRMDataBinding.h"

#include "common/Error.h"
#include "data/Dataset.h"
#include "report/expressions/ExpressionText.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMDataSource.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"
#include "report/model/TRMReportDesign.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace kestrane::report {

namespace {

// A component of the owner by name, letter case ignored: the owner's own children first, then
// each child's children in turn, so a component placed on a panel of the form is found too.
QObject* childNamed(QObject* owner, const QString& name) {
    // A null owner or an empty name finds nothing, so an empty part in a dotted name ends the walk
    // in findComponent with nullptr.
    if (!owner || name.isEmpty())
        return nullptr;
    for (QObject* child : owner->children())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    // The second pass recurses child by child, so a match anywhere under an earlier child wins
    // over a match under a later child.
    for (QObject* child : owner->children())
        if (QObject* found = childNamed(child, name))
            return found;
    return nullptr;
}

// The engine's host form is matched by name before any window lookup, so it is found, and made on
// first use, even though it is never shown.
QObject* formNamed(const QString& name) {
    if (name.compare(u"RMDialogForm", Qt::CaseInsensitive) == 0)
        return TRMDataBinding::dialogForm();
    // Widgets exist only under a QApplication; under a plain core application no form is found by
    // name.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    // A form embedded in another window (the module's screen inside the host's panel).
    for (QWidget* w : windows)
        for (QWidget* inner : w->findChildren<QWidget*>())
            if (inner->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return inner;
    return nullptr;
}

// The form that owns the report: its nearest widget ancestor's window, else its owner.
QObject* ownerForm(const TRMReportDesign& report) {
    // Climbs from the report's parent to the first widget; with no widget ancestor the owner
    // itself is used, and a parentless report yields nullptr, which childNamed treats as finding
    // nothing.
    QObject* owner = report.parent();
    for (QObject* o = owner; o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->window();
    return owner;
}

// Letters, digits, the underscore and every character from U+0080 up are accepted, and a leading
// digit is allowed; blanks, dots, quotes and other ASCII punctuation reject the text, as does an
// empty string.
bool isIdentifier(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80))
            return false;
    return true;
}

} // namespace

QWidget* TRMDataBinding::dialogForm() {
    // The QPointer turns null if the form is deleted elsewhere, so a later call makes a new one;
    // without a QApplication no widget can be made and nullptr is returned.
    static QPointer<QWidget> form;
    if (!form && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A hidden top-level window that only hosts the engine's own adapters; the
        // application's shutdown deletes it.
        form = new QWidget(nullptr);
        form->setObjectName(QStringLiteral("RMDialogForm"));
        form->setAttribute(Qt::WA_DontShowOnScreen);
        // Runs when the application object is destroyed; if the form was already deleted the
        // pointer reads null and the delete does nothing.
        qAddPostRoutine([] { delete form.data(); });
    }
    return form;
}

// Checked in this order; any other component, such as a base TRMDataset that only counts records,
// and a null component give nullptr.
kestrane::Dataset* TRMDataBinding::datasetOf(QObject* component) {
    if (auto* ds = qobject_cast<kestrane::Dataset*>(component))
        return ds;
    if (auto* adapter = qobject_cast<TRMDBDataSet*>(component))
        return adapter->dataset();
    if (auto* source = qobject_cast<TRMDataSource*>(component))
        return source->DataSet;
    return nullptr;
}

// A single name is searched for under the owning form at any depth. For a dotted name the first
// part is a form by formNamed, else the owning form when its own name matches; each later part is
// searched for under the previous one. E.g. "FrmKestrane.RMDBDataSet1" finds the form, then
// RMDBDataSet1 anywhere beneath it.
QObject* TRMDataBinding::findComponent(const TRMReportDesign& report, const QString& name) {
    const QStringList parts = name.trimmed().split(u'.');
    if (parts.size() == 1)
        return childNamed(ownerForm(report), parts[0]);
    QObject* form = formNamed(parts[0]);
    if (!form) {
        QObject* own = ownerForm(report);
        if (own && own->objectName().compare(parts[0], Qt::CaseInsensitive) == 0)
            form = own;
    }
    QObject* cur = form;
    for (qsizetype i = 1; cur && i < parts.size(); ++i)
        cur = childNamed(cur, parts[i]);
    return cur;
}

bool TRMDataBinding::resolveField(const TRMReportDesign& report, const QString& reference,
                                  kestrane::Dataset* defaultDataset,
                                  TRMDataDictionary::FieldRef& ref) {
    const QString t = reference.trimmed();
    if (t.isEmpty())
        return false;
    // Components are split at full stops up to the first double quote; the field name may
    // be quoted and then hold blanks and dots.
    const qsizetype quote = t.indexOf(u'"');
    QStringList components;
    QString field;
    if (quote >= 0) {
        // The text must end in a quote after the opening one; a lone quote fails here, and ""
        // passes but leaves an empty field that is rejected below.
        if (t.size() - quote < 2 || !t.endsWith(u'"'))
            return false;
        field = t.mid(quote + 1, t.size() - quote - 2);
        if (field.contains(u'"'))
            return false;
        const QString head = t.left(quote);
        if (!head.isEmpty()) {
            // Text before the quote must end in a dot, so cdsPrint"f" fails, and a head of only
            // "." leaves one empty component that fails isIdentifier.
            if (!head.endsWith(u'.'))
                return false;
            components = head.chopped(1).split(u'.');
        }
    } else {
        components = t.split(u'.');
        field = components.takeLast();
        // An unquoted field must be a plain name, so an expression such as Sum(x) is not a field
        // reference and no lookup happens.
        if (!isIdentifier(field))
            return false;
    }
    // Four or more components, as in A.B.C.D.f, are rejected.
    if (field.isEmpty() || components.size() > 3)
        return false;
    for (const QString& c : components)
        if (!isIdentifier(c))
            return false;

    kestrane::Dataset* ds = nullptr;
    // Any std::exception from the lookup is reported as a missing reference, with the reference
    // text as passed in, untrimmed.
    try {
        ds = components.isEmpty() ? defaultDataset
                                  : datasetOf(findComponent(report, components.join(u'.')));
    } catch (const std::exception&) {
        throw Error(QStringLiteral("Missing ") + reference);
    }
    // A reference without components and a null default dataset ends here, as does a component
    // that stands for no dataset.
    if (!ds)
        return false;
    const int index = ds->fieldIndex(field);
    if (index < 0)
        return false;
    ref.dataset = ds;
    // The name is taken as the dataset stores it, not as written in the reference.
    ref.field = ds->fields()[index].name;
    ref.index = index;
    return true;
}

// A band view belongs to no band. Bands are tried in the page's view order and the first whose
// extent holds the view's top edge wins; ranges are half-open, so on a band with Top 100 and
// Height 20 a view at Top 100 is in it and one at Top 120 is not. Cross bands test the left edge
// against their horizontal extent.
TRMBandView* TRMDataBinding::bandOf(const TRMPage& page, const TRMView& view) {
    if (qobject_cast<const TRMBandView*>(&view))
        return nullptr;
    for (TRMView* v : page.views()) {
        auto* band = qobject_cast<TRMBandView*>(v);
        if (!band)
            continue;
        const int kind = band->BandType();
        if (kind == btCrossHeader || kind == btCrossData || kind == btCrossFooter) {
            if (view.Left >= band->Left && view.Left < band->Left + band->Width)
                return band;
        } else if (view.Top >= band->Top && view.Top < band->Top + band->Height) {
            return band;
        }
    }
    return nullptr;
}

void TRMDataBinding::bindPage(TRMReportDesign& report, TRMPage& page) {
    QList<TRMBandView*> bands;
    for (TRMView* v : page.views())
        if (auto* b = qobject_cast<TRMBandView*>(v))
            bands.append(b);

    // Data bands to their adapters.
    for (TRMBandView* b : bands) {
        // Every band's links are reset first, so binding a page again leaves no adapter, header,
        // footer or group from an earlier run.
        b->Adapter = nullptr;
        b->HeaderBand = b->FooterBand = b->DataBand = nullptr;
        b->Groups.clear();
        // Only data bands with a non-blank DataSet name get an adapter; a name that finds nothing,
        // or finds something that is not a TRMDataset, leaves it null.
        if (!TRMBandView::isDataKind(b->BandType()) || b->DataSet().trimmed().isEmpty())
            continue;
        b->Adapter = qobject_cast<TRMDataset*>(findComponent(report, b->DataSet()));
    }

    // Headers and footers with their data bands, by kind.
    auto byTop = [](const TRMBandView* a, const TRMBandView* b) { return a->Top < b->Top; };
    // Each row gives the header, data and footer kinds of one level.
    static const int links[3][3] = {{btMasterHeader, btMasterData, btMasterFooter},
                                    {btDetailHeader, btDetailData, btDetailFooter},
                                    {btSubDetailHeader, btSubDetailData, btSubDetailFooter}};
    for (const auto& l : links) {
        QList<TRMBandView*> data = page.bandsOfKind(l[1]);
        if (data.isEmpty())
            continue;
        std::sort(data.begin(), data.end(), byTop);
        for (TRMBandView* header : page.bandsOfKind(l[0])) {
            // A header serves the first data band of its level below it.
            auto it = std::find_if(data.begin(), data.end(),
                                   [header](TRMBandView* d) { return d->Top >= header->Top; });
            // With data bands at Top 100 and 300, a header at 50 serves 100, one at 200 serves
            // 300, and one at 400, with nothing below, serves the topmost, 100. A later header on
            // the same data band replaces the earlier one in HeaderBand.
            TRMBandView* d = it != data.end() ? *it : data.first();
            d->HeaderBand = header;
            header->DataBand = d;
        }
        for (TRMBandView* footer : page.bandsOfKind(l[2])) {
            // A footer closes the last data band of its level above it.
            TRMBandView* d = data.first();
            for (TRMBandView* cand : data)
                if (cand->Top <= footer->Top)
                    d = cand;
            d->FooterBand = footer;
            footer->DataBand = d;
        }
    }

    // Group headers and footers: nested, so headers top-down pair with footers bottom-up;
    // each group attaches to the first data band below its header.
    QList<TRMBandView*> headers = page.bandsOfKind(btGroupHeader);
    QList<TRMBandView*> footers = page.bandsOfKind(btGroupFooter);
    std::sort(headers.begin(), headers.end(), byTop);
    std::sort(footers.begin(), footers.end(), byTop);
    QList<TRMBandView*> dataBands;
    for (TRMBandView* b : bands)
        if (TRMBandView::isDataKind(b->BandType()))
            dataBands.append(b);
    std::sort(dataBands.begin(), dataBands.end(), byTop);
    // With headers at 40 and 60 and footers at 200 and 220, 40 pairs with 220 and 60 with 200;
    // extra headers get no footer and extra footers stay unpaired.
    for (qsizetype i = 0; i < headers.size(); ++i) {
        TRMBandView* h = headers[i];
        if (i < footers.size()) {
            TRMBandView* f = footers[footers.size() - 1 - i];
            h->FooterBand = f;
            f->HeaderBand = h;
        }
        // The data band must start strictly below the header; a group with none below keeps a null
        // DataBand, and so does its footer.
        auto it = std::find_if(dataBands.begin(), dataBands.end(),
                               [h](TRMBandView* d) { return d->Top > h->Top; });
        if (it != dataBands.end()) {
            h->DataBand = *it;
            (*it)->Groups.append(h);
            if (h->FooterBand)
                h->FooterBand->DataBand = *it;
        }
    }

    // Memos of one field reference, and calculated memos.
    for (TRMView* v : page.views()) {
        // Bands are reset too, though only other views are bound below; an unbound view keeps a
        // null dataset and field -1.
        v->BoundDataset = nullptr;
        v->BoundField = -1;
        if (auto* calc = qobject_cast<TRMCalcMemoView*>(v)) {
            calc->AggregatedExpression = calc->aggregatedExpression();
            // A blank filter compiles to nothing, so calculated memos without one carry a null
            // filter.
            calc->CompiledFilter =
                calc->Filter.trimmed().isEmpty() ? nullptr : TRMParser::compile(calc->Filter);
        }
        if (qobject_cast<TRMBandView*>(v))
            continue;
        if (auto* memo = qobject_cast<TRMMemoView*>(v); memo && memo->TextOnly())
            continue;
        QString inner;
        // Only a view whose text is exactly one line holding one bracketed expression is bound;
        // `inner` receives the text inside the brackets.
        if (v->Memo.size() != 1 || !ExpressionText::isSingleBracket(v->Memo.first(), inner))
            continue;
        TRMBandView* band = bandOf(page, *v);
        // The default dataset comes from the band holding the view; outside a band, or in a band
        // whose adapter has no dataset, only references with components can bind.
        kestrane::Dataset* def = band ? datasetOf(band->Adapter) : nullptr;
        TRMDataDictionary::FieldRef ref;
        QString dictValue;
        // A cached reference is used first; then a dictionary variable whose value contains a dot
        // is resolved as a field reference; then the bracket text itself. A variable without a
        // dot, or one that fails to resolve, falls through to the text as written.
        bool found = report.Dictionary.cached(inner, ref);
        if (!found && report.Dictionary.variable(inner, dictValue) && dictValue.contains(u'.'))
            found = resolveField(report, dictValue, def, ref);
        if (!found)
            found = resolveField(report, inner, def, ref);
        if (found) {
            v->BoundDataset = ref.dataset;
            v->BoundField = ref.index;
        }
    }
}

} // namespace kestrane::report
