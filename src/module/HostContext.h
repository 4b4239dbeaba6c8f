#pragma once
// What a form needs from the host that embeds it: the host service (a counted reference the
// form holds for its whole life) and the code of the operator working in it.
#include "module/HostReference.h"

#include <QString>

namespace kestrane::module {

struct HostContext {
    HostContext() = default;
    HostContext(ICoorDisp* host, const QString& operatorCode)
        : service(host), operatorCode(operatorCode) {}

    HostReference service;
    QString operatorCode;
};

} // namespace kestrane::module
