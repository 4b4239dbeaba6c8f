#pragma once
// One call of the host service. A call the host refuses (its dispatch raises) becomes an Error
// that says which call it was, so every caller tells it the same way as any other failure.
#include "kestrane/ICoorDisp.h"

#include <QVariant>
#include <QVariantList>

namespace kestrane {

QVariant InvokeHost(ICoorDisp& host, int32_t dispId, QVariantList& args);

} // namespace kestrane
