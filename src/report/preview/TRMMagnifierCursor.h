#pragma once
// The cursor over the pages while the preview's magnifier is on: a lens with a handle.
#include <QCursor>

namespace kestrane::report {

QCursor magnifierCursor();

} // namespace kestrane::report
