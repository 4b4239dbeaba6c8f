#pragma once
// What a preparation asks of the layers around it. Preparation has no user interface: the
// progress window, its cancel button and the measuring of stretched views are supplied by
// the layers above (the printing layer and the page renderer), or left empty.
#include <QString>
#include <functional>

namespace kestrane::report {

class TRMView;

struct TRMPrepareHooks {
    // A line for the progress window: the caption "正在准备报表" (with " - " and the report
    // title when there is one) once when preparation starts, then "进行第一次处理:" (the
    // counting pass) or "正在处理页:" with the number of each page as it is started. Returning
    // false cancels the preparation.
    std::function<bool(const QString& text)> progress;
    // The number of each page as it is started (from 1, counted again in the final pass) and
    // whether this is the counting pass. Returning false cancels the preparation.
    std::function<bool(int pageNo, bool countingPass)> pageStarted;
    // Asked between bands; returning false cancels. The progress window pumps its events and
    // reports its cancel button here, so it should answer quickly.
    std::function<bool()> keepGoing;
    // The height in design pixels a stretched view needs to show its expanded text (Memo1)
    // at the given width. Empty: TRMDefaultMeasure::height.
    std::function<int(const TRMView& view, int width)> measureHeight;
};

} // namespace kestrane::report
