/*
 * Clearing pages also drops backgrounds, which pages refer to by index.
 */
#include "report/model/TRMEMFPages.h"

namespace kestrane::report {

void TRMEMFPages::Clear() {
    m_pages.clear();
    Backgrounds.clear();
}

} // namespace kestrane::report
