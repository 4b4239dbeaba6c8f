/*
 * Forwards one dispatch call to the host, turning a DispatchError into an Error that carries the
 * dispatch id and the host's message.
 */
#include "common/HostCall.h"

#include "common/Error.h"

namespace kestrane {

QVariant InvokeHost(ICoorDisp& host, int32_t dispId, QVariantList& args) {
    try {
        return host.Invoke(dispId, args);
    } catch (const DispatchError& e) {
        throw Error(QStringLiteral("host call %1 refused: %2")
                        .arg(dispId)
                        .arg(QString::fromUtf8(e.what())));
    }
}

} // namespace kestrane
