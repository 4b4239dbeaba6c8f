#pragma once
// Whether a report's content fits its paper. Views keep page coordinates, so a narrower paper
// (portrait instead of landscape, a smaller size, wider margins) leaves the right-hand columns
// of a template past the printable width, where they print cut or not at all. Before such a
// report prints the user is told which columns fall off, by the titles printed over them.
#include <QString>
#include <QStringList>

class QWidget;

namespace kestrane::report {

class TRMReportDesign;

class TRMPaperFit {
public:
    // The columns whose boxes reach past the printable width of their design page, left to
    // right, each named once: by the texts of the header views past the edge, else by the
    // text (or the name) of every view past the edge. Views the preparation aligns within the
    // margins do not count.
    static QStringList columnsOffPaper(const TRMReportDesign& report);
    // Warns (caption "警告") when columns fall off; true when it warned.
    static bool warnColumnsOffPaper(QWidget* parent, const TRMReportDesign& report);

    static QString textColumnsOffPaper(const QStringList& names);
};

} // namespace kestrane::report
