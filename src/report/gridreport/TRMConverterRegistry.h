#pragma once
// The process-wide list of (control class, converter) pairs the grid report's control walk
// asks. A control is matched from the last registered pair backwards: the first pair whose
// class the control is or derives from wins, so a later, more particular registration
// overrides an earlier, general one. Converters for controls the engine does not know (the
// product's own grid) are registered from outside the engine.
#include "report/gridreport/TRMFormReportObject.h"

#include <QMetaObject>
#include <functional>
#include <memory>

class QObject;

namespace kestrane::report {

class TRMConverterRegistry {
public:
    using Factory = std::function<std::unique_ptr<TRMFormReportObject>()>;

    static void add(const QMetaObject& controlClass, Factory factory);
    // Removes every pair of the class (for add-ins that go away).
    static void remove(const QMetaObject& controlClass);
    // A new converter for the control, or null when no pair matches.
    static std::unique_ptr<TRMFormReportObject> create(const QObject& control);
    static int count();
};

} // namespace kestrane::report
