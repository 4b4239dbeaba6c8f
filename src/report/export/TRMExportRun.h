#pragma once
// What a running export holds for its filter: the output files, the prepared pages, the page
// being exported and the renderer that draws it.
#include "report/export/TRMExportStream.h"

#include <QString>
#include <memory>
#include <vector>

namespace kestrane::report {

class TRMEMFPages;
class TRMPage;
class TRMPageRenderer;

struct TRMExportRun {
    TRMExportStream* file = nullptr;
    const TRMEMFPages* pages = nullptr;
    TRMPageRenderer* renderer = nullptr;
    int pageIndex = -1;
    const TRMPage* page = nullptr;
    std::vector<std::unique_ptr<TRMExportStream>> sideFiles;
};

} // namespace kestrane::report
