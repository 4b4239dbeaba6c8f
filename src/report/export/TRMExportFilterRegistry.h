#pragma once
// The export filters of the process, in the order they were created: one entry per filter
// class (the first filter of a class to register wins; later ones of the same class are not
// listed), each with its description and file mask. A filter leaves the list when it is
// destroyed. The preview's save dialog lists these entries.
#include <QList>
#include <QString>

namespace kestrane::report {

class TRMExportFilter;

struct TRMExportFilterEntry {
    TRMExportFilter* filter = nullptr;
    QString className;
    QString description;
    QString mask;
};

class TRMExportFilterRegistry {
public:
    static const QList<TRMExportFilterEntry>& entries();
    // The registered filter of a class, or null.
    static TRMExportFilter* find(const QString& className);

    // Called by the filters: registerFilter, and the destructor.
    static void add(TRMExportFilter* filter, const QString& className, const QString& description,
                    const QString& mask);
    static void remove(TRMExportFilter* filter);
};

} // namespace kestrane::report
