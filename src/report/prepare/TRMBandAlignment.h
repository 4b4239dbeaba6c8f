#pragma once
// Band alignment at design level, applied to a design before it is prepared: baLeft puts a
// view right after the nearest baLeft view to its left on the same line (views whose heights
// overlap), or at the left margin, and cuts it at the right margin; baRight puts it just
// before the nearest baRight view to its right, or at the right margin; baCenter centres it
// between the margins; baWidth spans the printable width. The alignments against the band
// (baBottom, baClient, baHeight, baRest) are applied where the band is printed.
namespace kestrane::report {

class TRMReportDesign;
class TRMPage;

class TRMBandAlignment {
public:
    static void alignDesign(TRMReportDesign& report);
    static void alignPage(TRMPage& page);
};

} // namespace kestrane::report
