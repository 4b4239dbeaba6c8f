#pragma once
// How the preview scales its pages, and the zoom the last preview of the process used, which
// the next one opened without a zoom of its own starts from.
namespace kestrane::report {

enum class TRMZoomMode : int {
    Percent = 0,
    PageWidth = 1,
    OnePage = 2,
    TwoPages = 3,
    PrinterResolution = 4
};

struct TRMZoom {
    TRMZoomMode mode = TRMZoomMode::Percent;
    int percent = 100; // used by Percent
    friend bool operator==(const TRMZoom&, const TRMZoom&) = default;
};

// The zoom and magnifier state of the last preview, for the whole process.
struct TRMLastPreviewZoom {
    TRMZoom zoom;
    bool magnifier = false;
    static TRMLastPreviewZoom& instance() {
        static TRMLastPreviewZoom last;
        return last;
    }
};

} // namespace kestrane::report
