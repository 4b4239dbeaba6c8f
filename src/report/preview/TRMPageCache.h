#pragma once
// The unpacked views of the prepared pages the preview shows. A page is unpacked from its view
// stream when it is first drawn and released when it lies far outside the visible area, so
// memory holds only the pages around the view, however long the report.
#include <memory>
#include <unordered_map>

namespace kestrane::report {

class TRMEMFPages;
class TRMPage;

class TRMPageCache {
public:
    TRMPageCache();
    ~TRMPageCache();
    TRMPageCache(const TRMPageCache&) = delete;
    TRMPageCache& operator=(const TRMPageCache&) = delete;

    // The page's views, unpacked on first use; null when its stream is damaged.
    const TRMPage* page(const TRMEMFPages& pages, int index);
    // Releases every page outside first … last.
    void keepOnly(int first, int last);
    void clear();
    int unpackedCount() const { return int(m_pages.size()); }

private:
    std::unordered_map<int, std::unique_ptr<TRMPage>> m_pages;
};

} // namespace kestrane::report
