/*
 * Holds a report design's pages and dictionary and connects its expression evaluator to them. The
 * constructor wires the evaluator's hooks to the design: the OnGetValue and OnUserFunction
 * callbacks, dictionary lookup, and object.property references, all reached through this.
 * expandView is the per-cell entry point. It makes the view current for Self references, picks the
 * effective display format, and fills the view's Memo1 either straight from a bound field or by
 * expanding the Memo lines. Pages are Qt children of the design, listed in m_pages.
 */
#include "report/model/TRMReportDesign.h"

#include "data/Dataset.h"
#include "report/expressions/DisplayFormat.h"
#include "report/model/TRMDBDataSet.h"
#include "report/model/TRMDataBinding.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"

namespace kestrane::report {

TRMReportDesign::TRMReportDesign(QObject* parent)
    : TRMObject(parent), m_emfPages(new TRMEMFPages(this)) {
    // ReportInfo holds five empty entries, here and again after ClearDesign.
    ReportInfo = QStringList(5, QString());
    m_evaluator.localVariables = &LocalVariables;
    // engineVariables is one static shared by every design in the process, unlike LocalVariables,
    // which belongs to this design.
    m_evaluator.engineVariables = &engineVariables();
    // With no callback set, the name is reported as not handled; otherwise the callback's handled
    // flag decides.
    m_evaluator.onGetValue = [this](const QString& name, QVariant& value) {
        if (!OnGetValue)
            return false;
        bool handled = false;
        OnGetValue(name, value, handled);
        return handled;
    };
    m_evaluator.dictionary = [this](const QString& name, QVariant& value) {
        return dictionaryValue(name, value);
    };
    m_evaluator.properties = [this](const QString& name, QVariant& value) {
        return propertyReference(name, value);
    };
    m_evaluator.userFunction = [this](const QString& name, TRMFunctionArgs& args,
                                      QVariant& result) {
        // With no OnUserFunction set, this gives false without calling anything.
        return OnUserFunction && OnUserFunction(name, args, result);
    };
}

TRMReportDesign::~TRMReportDesign() = default;

TRMVariables& TRMReportDesign::engineVariables() {
    // A function-local static, created on first use.
    static TRMVariables vars;
    return vars;
}

TRMPage* TRMReportDesign::page(int index) const {
    // Out-of-range indices give nullptr rather than failing; propertyReference relies on this for
    // "PAGE0" or a number past the last page.
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

TRMPage* TRMReportDesign::addPage() {
    auto* p = new TRMPage(this);
    // The name counts the pages including the new one, so the third page added is named Page3.
    p->setObjectName(QStringLiteral("Page") + QString::number(m_pages.size() + 1));
    m_pages.append(p);
    return p;
}

void TRMReportDesign::deletePage(int index) {
    if (index < 0 || index >= m_pages.size())
        return;
    // takeAt removes the page from the list before it is deleted, so the list holds no dead
    // pointer.
    delete m_pages.takeAt(index);
}

TRMView* TRMReportDesign::findView(const QString& name) const {
    // Pages are searched in order, and the first page with a view of that name wins.
    for (TRMPage* p : m_pages)
        if (TRMView* v = p->findView(name))
            return v;
    return nullptr;
}

void TRMReportDesign::ClearDesign() {
    // The current view is cleared before the pages, and with them their views, are deleted.
    m_currentView = nullptr;
    // Copy then clear, so the list is already empty while the pages are being deleted.
    const QList<TRMPage*> pages = m_pages;
    m_pages.clear();
    qDeleteAll(pages);
    Dictionary.clear();
    ReportInfo = QStringList(5, QString());
    DoublePass = false;
}

QStringList TRMReportDesign::expandView(TRMView* view) {
    if (!view)
        return {};
    // The preparation names the view it prints before expanding it: then the current view
    // needs no change (a guarded pointer costs a little to set, and this runs for every cell).
    TRMView* saved = m_currentView;
    // Restore puts back the previous current view on every exit, including the bound-field return
    // and an exception from the evaluator. It writes the guarded pointer only when the value
    // differs.
    struct Restore {
        QPointer<TRMView>& slot;
        TRMView* value;
        ~Restore() {
            if (slot != value)
                slot = value;
        }
    } restore{m_currentView, saved};
    // The pointer is set only when the view changes; when the preparation already named this view,
    // nothing is written.
    if (saved != view)
        m_currentView = view;
    const auto* memo = qobject_cast<const TRMMemoView*>(view);
    const bool hideZeros = memo && memo->HideZeros();
    const bool textOnly = memo && memo->TextOnly();
    uint32_t word = view->FormatWord;
    QString fmt = view->FormatString;
    effectiveFormat(*view, word, fmt);
    // A data-field-only memo with a bound dataset skips the memo text. The field's value is
    // formatted into a single line of Memo1, and the evaluator's state value is set to that value.
    if (memo && memo->DataFieldOnly() && view->isBound()) {
        const QVariant value = TRMDBDataSet::valueOf(*view->BoundDataset, view->BoundField);
        m_evaluator.state.value = value;
        // With HideZeros, a zero non-string value gives an empty line instead of a formatted zero.
        view->Memo1 = {hideZeros && DisplayFormat::isZeroNonString(value)
                           ? QString()
                           : DisplayFormat::formatValue(value, word, fmt)};
        return view->Memo1;
    }
    // Otherwise the bracketed expressions of Memo are expanded into Memo1 with the same format and
    // flags.
    m_evaluator.expandMemoInto(view->Memo1, view->Memo, word, fmt, hideZeros, textOnly);
    return view->Memo1;
}

void TRMReportDesign::effectiveFormat(const TRMView& view, uint32_t& word, QString& formatString) {
    word = view.FormatWord;
    formatString = view.FormatString;
    // Only a bound view whose chosen format is in the text category takes the field's own display
    // format; any other chosen format wins.
    if (!view.isBound() || DisplayFormat::category(word) != fcText)
        return;
    const QList<FieldDef>& fields = view.BoundDataset->fields();
    // A field index outside the dataset's fields leaves the view's own format in place.
    if (view.BoundField < 0 || view.BoundField >= fields.size())
        return;
    const FieldDef& def = fields[view.BoundField];
    if (def.displayFormat.isEmpty())
        return;
    // The field type picks the custom entry of its category. For example, a Date field with a
    // display format gets a date word with kDateCustomIndex, and that display format becomes the
    // format string. Other types keep the view's text format.
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Float:
        word = DisplayFormat::makeWord(fcNumber, kNumberCustomIndex, 0, u'.');
        break;
    case FieldType::Date:
    case FieldType::DateTime:
        word = DisplayFormat::makeWord(fcDate, kDateCustomIndex, 0, u'.');
        break;
    case FieldType::Boolean:
        word = DisplayFormat::makeWord(fcBoolean, kBooleanCustomIndex, 0, u'.');
        break;
    default:
        return;
    }
    formatString = def.displayFormat;
}

bool TRMReportDesign::dictionaryValue(const QString& name, QVariant& value) {
    // A cached reference answers first: it reads the field value for the cached dataset and index
    // without resolving the name again.
    if (const TRMDataDictionary::FieldRef* hit = Dictionary.cachedRef(name)) {
        value = TRMDBDataSet::valueOf(*hit->dataset, hit->index);
        return true;
    }
    TRMDataDictionary::FieldRef ref;
    QString text;
    // A dictionary variable's text is treated as a field when it contains a dot and resolves. That
    // field is cached under the text, not under the variable name. Any other text is evaluated as
    // an expression.
    if (Dictionary.variable(name, text)) {
        if (text.contains(u'.') && TRMDataBinding::resolveField(*this, text, DefaultDataset, ref)) {
            Dictionary.cache(text, ref);
            value = TRMDBDataSet::valueOf(*ref.dataset, ref.index);
        } else {
            value = m_evaluator.evaluateInDictionary(text);
        }
        return true;
    }
    // Names that are not dictionary variables are tried directly as fields, with DefaultDataset
    // given to the resolver.
    if (TRMDataBinding::resolveField(*this, name, DefaultDataset, ref)) {
        // References with components name the same field wherever they are printed;
        // plain field names follow the band being printed and are not cached.
        if (name.contains(u'.'))
            Dictionary.cache(name, ref);
        value = TRMDBDataSet::valueOf(*ref.dataset, ref.index);
        return true;
    }
    return false;
}

bool TRMReportDesign::propertyReference(const QString& name, QVariant& value) {
    // Splits at the first dot: "Memo1.Font.Name" gives object "Memo1" and property "Font.Name",
    // which key() then matches to FontName.
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return false;
    const QString object = name.left(dot).trimmed();
    const QString property = name.mid(dot + 1).trimmed();
    if (property.isEmpty())
        return false;
    TRMObject* target = nullptr;
    // "PAGE" followed by a number names a page by its 1-based number, so "Page2.Caption" reads
    // page index 1. A suffix that is not a number, or a number with no page, falls through to view
    // lookup.
    if (object.size() > 4 && object.startsWith(QStringLiteral("PAGE"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = object.mid(4).toInt(&ok);
        if (ok)
            target = page(n - 1);
    }
    if (!target)
        target = findView(object);
    // An empty object or "Self" means the view being expanded, but only when no view has that name
    // and a current view is set.
    if (!target && m_currentView &&
        (object.isEmpty() || object.compare(u"Self", Qt::CaseInsensitive) == 0))
        target = m_currentView;
    // A target that lacks the property gives false, the same as having no target, rather than an
    // invalid value.
    if (!target || !target->hasProp(property))
        return false;
    value = target->prop(property);
    return true;
}

void TRMReportDesign::describe(QList<Property>& out, QStringList& derived) const {
    TRMObject::describe(out, derived);
    auto* self = const_cast<TRMReportDesign*>(this);
    // Nothing here is marked derived, so every one of these settings is kept in templates.
    out.append(field("DefaultDictionaryFile", self->DefaultDictionaryFile));
    out.append(field("PreviewInitialDir", self->PreviewInitialDir));
    out.append(field("DefaultCopies", self->DefaultCopies));
    out.append(field("DefaultCollate", self->DefaultCollate));
    out.append(field("InitialZoom", self->InitialZoom));
    out.append(field("MDIPreview", self->MDIPreview));
    out.append(field("ModalPreview", self->ModalPreview));
    out.append(field("ModifyPrepared", self->ModifyPrepared));
    out.append(field("PreviewButtons", self->PreviewButtons));
    out.append(field("PrintIfEmpty", self->PrintIfEmpty));
    out.append(field("ReportType", self->ReportType));
    out.append(field("ShowProgress", self->ShowProgress));
    out.append(field("StoreInDFM", self->StoreInDFM));
    out.append(field("ShowPrintDialog", self->ShowPrintDialog));
    out.append(field("DoublePass", self->DoublePass));
    out.append(field("PrinterName", self->PrinterName));
    out.append(field("PrintPagePerPage", self->PrintPagePerPage));
    out.append(field("PrintToForm", self->PrintToForm));
    out.append(field("PrintBackColor", self->PrintBackColor));
    out.append(field("PrintOffsetTop", self->PrintOffsetTop));
    out.append(field("PrintOffsetLeft", self->PrintOffsetLeft));
    out.append(field("ReportInfo", self->ReportInfo));
    out.append(field("AutoLoadSaveSetting", self->SaveReportOptions.AutoLoadSaveSetting));
    out.append(field("UseRegistry", self->SaveReportOptions.UseRegistry));
    out.append(field("IniFileName", self->SaveReportOptions.IniFileName));
    out.append(field("RegistryPath", self->SaveReportOptions.RegistryPath));
}

} // namespace kestrane::report
