/*
 * Keeps the (control class, factory) pairs in one function-local static list, which is created on
 * first use by any of the functions. add appends a pair, remove drops every pair of a class, and
 * create asks the pairs for a converter.
 */
#include "report/gridreport/TRMConverterRegistry.h"

#include <QList>
#include <QObject>

namespace kestrane::report {

namespace {
struct Pair {
    const QMetaObject* controlClass;
    TRMConverterRegistry::Factory factory;
};

QList<Pair>& pairs() {
    static QList<Pair> list;
    return list;
}
} // namespace

void TRMConverterRegistry::add(const QMetaObject& controlClass, Factory factory) {
    pairs().append({&controlClass, std::move(factory)});
}

void TRMConverterRegistry::remove(const QMetaObject& controlClass) {
    pairs().removeIf([&](const Pair& p) { return p.controlClass == &controlClass; });
}

std::unique_ptr<TRMFormReportObject> TRMConverterRegistry::create(const QObject& control) {
    const QList<Pair>& list = pairs();
    // The scan runs in reverse, so a pair added later is tried first. QMetaObject::inherits also
    // matches a control of a derived class against a base-class pair.
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (control.metaObject()->inherits(it->controlClass))
            return it->factory();
    return nullptr;
}

int TRMConverterRegistry::count() {
    return int(pairs().size());
}

} // namespace kestrane::report
