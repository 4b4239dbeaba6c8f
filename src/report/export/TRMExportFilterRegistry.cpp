#include "report/export/TRMExportFilterRegistry.h"

namespace kestrane::report {

namespace {
QList<TRMExportFilterEntry>& list() {
    static QList<TRMExportFilterEntry> entries;
    return entries;
}

qsizetype indexOfFilter(const TRMExportFilter* filter) {
    const auto& all = list();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].filter == filter)
            return i;
    return -1;
}
} // namespace

const QList<TRMExportFilterEntry>& TRMExportFilterRegistry::entries() {
    return list();
}

TRMExportFilter* TRMExportFilterRegistry::find(const QString& className) {
    for (const TRMExportFilterEntry& e : list())
        if (e.className == className)
            return e.filter;
    return nullptr;
}

void TRMExportFilterRegistry::add(TRMExportFilter* filter, const QString& className,
                                  const QString& description, const QString& mask) {
    // A filter class built on another registers twice while it is constructed, first under
    // the base class: the second registration renames its entry, unless a filter of the
    // final class was registered before it.
    const qsizetype own = indexOfFilter(filter);
    const TRMExportFilter* holder = find(className);
    if (holder && holder != filter) {
        if (own >= 0)
            list().removeAt(own);
        return;
    }
    const TRMExportFilterEntry entry{filter, className, description, mask};
    if (own >= 0)
        list()[own] = entry;
    else
        list().append(entry);
}

void TRMExportFilterRegistry::remove(TRMExportFilter* filter) {
    const qsizetype own = indexOfFilter(filter);
    if (own >= 0)
        list().removeAt(own);
}

} // namespace kestrane::report
