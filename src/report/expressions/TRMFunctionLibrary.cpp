/*
 * Keeps a process-wide list of function libraries, not owned, which the evaluator searches in
 * registration order.
 */
#include "report/expressions/TRMFunctionLibrary.h"

#include <QList>

namespace kestrane::report {

namespace {
QList<TRMFunctionLibrary*>& libraries() {
    static QList<TRMFunctionLibrary*> list;
    return list;
}
} // namespace

void TRMFunctionLibrary::registerLibrary(TRMFunctionLibrary* library) {
    // Null pointers and libraries already registered are ignored, so each library is asked at most
    // once.
    if (library && !libraries().contains(library))
        libraries().append(library);
}

void TRMFunctionLibrary::unregisterLibrary(TRMFunctionLibrary* library) {
    libraries().removeAll(library);
}

const QList<TRMFunctionLibrary*>& TRMFunctionLibrary::registered() {
    return libraries();
}

} // namespace kestrane::report
