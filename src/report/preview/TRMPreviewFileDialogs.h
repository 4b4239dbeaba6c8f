#pragma once
// The open and save dialogs of the preview. The save dialog lists the prepared-report file
// first, then every registered export filter in the order the filters were made; the choice
// is read back as an index into that list (0: prepared-report file, n: the n-th filter).
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace kestrane::report {

class TRMPreviewFileDialogs {
public:
    // "Report 文件 (*.rmp)|*.rmp", then "|" description "|" mask for every filter.
    static QString saveFilterText();
    // The same entries as the dialog shows them: "description (mask)".
    static QStringList saveNameFilters();

    struct Choice {
        bool accepted = false;
        QStringList files;
        int filterIndex = 0;
    };
    // The open dialog (several files) and the save dialog, through the modal seam.
    static Choice openReports(QWidget* parent, const QString& folder);
    static Choice saveReport(QWidget* parent, const QString& folder);
    // A save dialog for one type ("excel file(*.CSV)") with a default suffix.
    static Choice saveFile(QWidget* parent, const QString& nameFilter, const QString& suffix);

    // `fileName` with its extension replaced by the mask's ("*.pdf" gives ".pdf").
    static QString withExtensionOf(const QString& fileName, const QString& mask);

    static QString textReportFiles() { return QStringLiteral("Report 文件"); }
};

} // namespace kestrane::report
