#pragma once
// One band of a design page as a preparation pass sees it: the band, its views with their
// offsets inside it, the data band it belongs to, and the counters and group state that
// change while pages are formed.
#include <QList>
#include <QVariant>

namespace kestrane::report {

class TRMView;
class TRMMemoView;
class TRMCalcMemoView;
class TRMRichView;
class TRMPictureView;
class TRMBandView;
class TRMDataset;

struct TRMViewInfo {
    TRMView* view = nullptr;
    TRMMemoView* memo = nullptr;     // also set for calculated memos
    TRMCalcMemoView* calc = nullptr; // calculated memos only
    TRMRichView* rich = nullptr;
    TRMPictureView* picture = nullptr;
    int dy = 0;        // the view's top below the band's top
    int measured = -1; // the height a stretched view needs in this print
};

struct TRMBandInfo {
    TRMBandView* band = nullptr; // nullptr: the views that lie in no band
    QList<TRMViewInfo> views;

    // Links: the data band a header, footer or group band belongs to (a data band's is
    // itself), a data band's header, footer and groups (outermost first), a group header's
    // footer, and a data band's level (0 master, 1 detail, 2 subdetail; -1 for others).
    TRMBandInfo* data = nullptr;
    TRMBandInfo* header = nullptr;
    TRMBandInfo* footer = nullptr;
    QList<TRMBandInfo*> groups;
    int level = -1;

    // Data bands: the adapter walked (the bound one, or a counting one).
    TRMDataset* adapter = nullptr;
    // "Line#" (restarts when a group changes) and "LineThough#" (restarts with the run).
    int line = 1;
    int lineThrough = 1;
    // Prints of this band on the current page or band column (the LinesPerPage rule).
    int linesOnPage = 0;
    // The band column (from 1) and the top of its first row on this page.
    int column = 1;
    int columnTop = 0;

    // Group headers: the condition's value for the current group, whether the group is
    // open, and whether its header waits to be printed before the next record.
    QVariant groupValue;
    bool groupOpen = false;
    bool headerPending = false;

    int kind() const;
    bool isData() const { return level >= 0; }
};

} // namespace kestrane::report
