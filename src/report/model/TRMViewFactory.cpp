/*
 * Builds views: built-in kinds through a fixed switch, and add-ins by class name through a
 * function-local static list of name and creator pairs. The list starts with the engine's five
 * add-ins. registerAddIn replaces the creator of a matching name or appends a new entry, and
 * unregisterAddIn removes the entry. Lookup is a linear scan that ignores letter case and returns
 * the first match.
 */
#include "report/model/TRMViewFactory.h"

#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMCheckBoxView.h"
#include "report/model/TRMDiagonalView.h"
#include "report/model/TRMLineView.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMMoneyView.h"
#include "report/model/TRMPictureView.h"
#include "report/model/TRMRegionView.h"
#include "report/model/TRMRichView.h"
#include "report/model/TRMRoundRectView.h"
#include "report/model/TRMShapeView.h"
#include "report/model/TRMSubReportView.h"

#include <QList>
#include <utility>

namespace kestrane::report {

namespace {
struct Entry {
    QString name;
    TRMViewFactory::Creator creator;
};

// Each creator allocates a new T with the given parent.
template <class T> TRMViewFactory::Creator creatorOf() {
    return [](QObject* parent) -> TRMView* { return new T(parent); };
}

// The list is a function-local static built on first use, so every caller, registrations included,
// starts from the five entries here.
QList<Entry>& registry() {
    static QList<Entry> list{
        {QStringLiteral("TRMRichView"), creatorOf<TRMRichView>()},
        {QStringLiteral("TRMCheckBoxView"), creatorOf<TRMCheckBoxView>()},
        {QStringLiteral("TRMShapeView"), creatorOf<TRMShapeView>()},
        {QStringLiteral("TRMDiagonalView"), creatorOf<TRMDiagonalView>()},
        {QStringLiteral("TRMRoundRectView"), creatorOf<TRMRoundRectView>()},
    };
    return list;
}

qsizetype find(const QString& name) {
    const QList<Entry>& list = registry();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

// Kinds 6 and 9 and gtAddIn (10) reach the default branch and return nullptr; add-ins are made
// through createAddIn.
TRMView* TRMViewFactory::create(int kind, QObject* parent) {
    switch (kind) {
    case gtMemo:
        return new TRMMemoView(parent);
    case gtPicture:
        return new TRMPictureView(parent);
    case gtBand:
        return new TRMBandView(parent);
    case gtSubReport:
        return new TRMSubReportView(parent);
    case gtLine:
        return new TRMLineView(parent);
    case gtCalcMemo:
        return new TRMCalcMemoView(parent);
    case gtMoney:
        return new TRMMoneyView(parent);
    case gtRegion:
        return new TRMRegionView(parent);
    default:
        return nullptr;
    }
}

TRMView* TRMViewFactory::createAddIn(const QString& className, QObject* parent) {
    const qsizetype i = find(className);
    return i < 0 ? nullptr : registry()[i].creator(parent);
}

// Registering a name again keeps the entry's position and its first spelling, and swaps only the
// creator.
void TRMViewFactory::registerAddIn(const QString& className, Creator creator) {
    const qsizetype i = find(className);
    if (i >= 0)
        registry()[i].creator = std::move(creator);
    else
        registry().append(Entry{className, std::move(creator)});
}

void TRMViewFactory::unregisterAddIn(const QString& className) {
    const qsizetype i = find(className);
    if (i >= 0)
        registry().removeAt(i);
}

bool TRMViewFactory::isRegistered(const QString& className) {
    return find(className) >= 0;
}

// Names come back in list order, each spelled as it was first registered.
QStringList TRMViewFactory::addInClasses() {
    QStringList names;
    for (const Entry& e : registry())
        names.append(e.name);
    return names;
}

} // namespace kestrane::report
