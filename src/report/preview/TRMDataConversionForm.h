#pragma once
// The data conversion of a grid report: the grid converter's side file (the grid's data as
// delimited text, kept in the user's private folder) copied to a file the user names.
#include <QDialog>

class QLineEdit;

namespace kestrane::report {

class TRMDataConversionForm : public QDialog {
    Q_OBJECT
public:
    explicit TRMDataConversionForm(QWidget* parent = nullptr);

    QString targetPath() const;

    // Shows the dialog and, on OK, copies the side file to the chosen path; a blank path or a
    // failed copy is shown with the caption "转换失败". True when the file was written.
    static bool run(QWidget* parent);
    // Copies `source` to `target`, overwriting; false when the source cannot be read or the
    // target is read-only or cannot be written, with the file and the system's cause in
    // `cause`. A failed copy leaves the old target as it was.
    static bool copySideFile(const QString& source, const QString& target,
                             QString* cause = nullptr);

    static QString textCaption() { return QStringLiteral("数据转换"); }
    static QString textFailedCaption() { return QStringLiteral("转换失败"); }
    static QString textCopyFailed();
    static QString textBlankPath() { return QStringLiteral("目标路径非法。"); }

private:
    void browse();

    QLineEdit* m_path;
};

} // namespace kestrane::report
