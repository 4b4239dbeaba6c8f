/*
 * Keeps unpacked pages keyed by index. page unpacks on a miss, and keepOnly drops entries outside
 * a range.
 */
#include "report/preview/TRMPageCache.h"

#include "common/Error.h"
#include "report/model/TRMPage.h"
#include "report/streams/TRMPreparedReport.h"

namespace kestrane::report {

TRMPageCache::TRMPageCache() = default;
TRMPageCache::~TRMPageCache() = default;

void TRMPageCache::clear() {
    m_pages.clear();
}

const TRMPage* TRMPageCache::page(const TRMEMFPages& pages, int index) {
    auto it = m_pages.find(index);
    if (it == m_pages.end()) {
        std::unique_ptr<TRMPage> unpacked;
        try {
            unpacked = TRMPreparedReport::unpackPage(pages, index);
        } catch (const kestrane::Error&) {
            // A damaged page shows as a blank sheet; printing and export report the damage.
        }
        // A damaged page is stored as null too, so it is not unpacked again on every repaint.
        it = m_pages.emplace(index, std::move(unpacked)).first;
    }
    return it->second.get();
}

void TRMPageCache::keepOnly(int first, int last) {
    // Both bounds are inclusive: pages first and last are kept.
    std::erase_if(m_pages,
                  [&](const auto& entry) { return entry.first < first || entry.first > last; });
}

} // namespace kestrane::report
