#pragma once
// Text made safe for HTML: "&", "<", ">", '"' and "'" as character references, control
// characters (other than the tab) and unpaired surrogates dropped, so no printed text can
// end an element or an attribute early.
#include <QString>

namespace kestrane::exporting {

QString htmlEscaped(const QString& text);

} // namespace kestrane::exporting
