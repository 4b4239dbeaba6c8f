#pragma once
// A converter: turns one control of the form being printed into views of the grid report's
// design. One is created per control; a converter that clears AutoFree stays with the grid
// report until its next build (for state the report still needs while it runs).
class QWidget;

namespace kestrane::report {

class TRMFormReport;

class TRMFormReportObject {
public:
    virtual ~TRMFormReportObject() = default;

    // Converts `control` onto design page `pageIndex`; (x, y) is the control's origin
    // relative to the print control. Returns true when views were made.
    virtual bool OnGenerate_Object(TRMFormReport& report, int pageIndex, int x, int y,
                                   QWidget* control) = 0;

    bool AutoFree = true;
};

} // namespace kestrane::report
