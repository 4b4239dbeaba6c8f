/*
 * Builds the preview's open and save file dialogs and reads the user's choice back. The save
 * filter text and the dialog's name filters both start with the prepared-report entry and then
 * follow TRMExportFilterRegistry::entries() in order, so a filter index of 0 means the
 * prepared-report file and index n means registry entry n-1. Every dialog goes through run(),
 * which uses Qt's own dialog, runs it through ui::execDialog and fills a Choice only on
 * acceptance. withExtensionOf then swaps a chosen name's extension for the one a mask gives.
 */
#include "report/preview/TRMPreviewFileDialogs.h"

#include "report/export/TRMExportFilterRegistry.h"
#include "ui/modal/ModalRunner.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kestrane::report {

namespace {

const QString kReportMask = QStringLiteral("*.rmp");

// Builds one "description (mask)" filter: "PDF file" with "*.pdf" gives "PDF file (*.pdf)", while
// "PDF file (*.pdf)" is returned unchanged, so the mask is never doubled.
QString nameFilter(const QString& description, const QString& mask) {
    // Descriptions that name their mask already ("… (*.pdf)") stand as they are.
    if (description.endsWith(QStringLiteral("(") + mask + QStringLiteral(")")))
        return description;
    return description + QStringLiteral(" (") + mask + QStringLiteral(")");
}

TRMPreviewFileDialogs::Choice run(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    TRMPreviewFileDialogs::Choice choice;
    // On cancel, files stays empty and filterIndex keeps its default of 0. On acceptance, the
    // index is the selected filter's position among the dialog's filters.
    choice.accepted = ui::execDialog(dialog) == QDialog::Accepted;
    if (choice.accepted) {
        choice.files = dialog.selectedFiles();
        choice.filterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    }
    return choice;
}

} // namespace

QString TRMPreviewFileDialogs::saveFilterText() {
    // Description and mask are separated by '|'. The prepared-report pair comes first, so an empty
    // registry leaves just that pair.
    QString text = textReportFiles() + QStringLiteral(" (*.rmp)|") + kReportMask;
    for (const TRMExportFilterEntry& entry : TRMExportFilterRegistry::entries())
        text += u'|' + entry.description + u'|' + entry.mask;
    return text;
}

QStringList TRMPreviewFileDialogs::saveNameFilters() {
    // Same order as saveFilterText, so the dialog's filter positions match the indices described
    // there.
    QStringList filters{nameFilter(textReportFiles(), kReportMask)};
    for (const TRMExportFilterEntry& entry : TRMExportFilterRegistry::entries())
        filters << nameFilter(entry.description, entry.mask);
    return filters;
}

TRMPreviewFileDialogs::Choice TRMPreviewFileDialogs::openReports(QWidget* parent,
                                                                 const QString& folder) {
    QFileDialog dialog(parent, QString(), folder);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({nameFilter(textReportFiles(), kReportMask)});
    return run(dialog);
}

TRMPreviewFileDialogs::Choice TRMPreviewFileDialogs::saveReport(QWidget* parent,
                                                                const QString& folder) {
    QFileDialog dialog(parent, QString(), folder);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(saveNameFilters());
    // Preselects the prepared-report entry, so accepting without changing the type gives
    // filterIndex 0.
    dialog.selectNameFilter(dialog.nameFilters().value(0));
    return run(dialog);
}

TRMPreviewFileDialogs::Choice
TRMPreviewFileDialogs::saveFile(QWidget* parent, const QString& nameFilter, const QString& suffix) {
    // No start folder is given here, unlike the open and report-save dialogs.
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({nameFilter});
    dialog.setDefaultSuffix(suffix);
    return run(dialog);
}

QString TRMPreviewFileDialogs::withExtensionOf(const QString& fileName, const QString& mask) {
    // The extension runs from the mask's last dot, so "*.pdf" gives ".pdf". A name with a suffix
    // loses the part after its last dot first ("out.txt" becomes "out.pdf", "a.v2.txt" becomes
    // "a.v2.pdf"). A name without one just gets the extension appended ("out" becomes "out.pdf").
    const QString extension = mask.mid(mask.lastIndexOf(u'.'));
    const QFileInfo info(fileName);
    const QString base = info.suffix().isEmpty()
                             ? fileName
                             : fileName.left(fileName.size() - info.suffix().size() - 1);
    return base + extension;
}

} // namespace kestrane::report
