/*
 * Asks for a CSV target path and copies the grid converter's side file there. run drives the flow:
 * the modal dialog, a check for a blank path, gridSideFilePath for the source, and then
 * copySideFile. Its QSaveFile commit replaces the target only when all bytes were written. Every
 * failure ends in an error box and a false return.
 */
#include "report/preview/TRMDataConversionForm.h"

#include "common/PrivateFiles.h"
#include "common/WholeFile.h"
#include "report/preview/TRMPreviewFileDialogs.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ModalRunner.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace kestrane::report {

QString TRMDataConversionForm::textCopyFailed() {
    // A fixed list of possible causes; run appends the actual cause after a blank line.
    return QStringLiteral("错误原因1：目标文件属性不可以为只读。\r\n"
                          "错误原因2：转换的源文件来原非数据集，\r\n"
                          "                    请用普通的导出功能。\r\n"
                          "错误原因3：源文件数据集记录数为空。\r\n"
                          "错误原因3：目标路径输入格式非法。");
}

TRMDataConversionForm::TRMDataConversionForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TRMDataConversionForm"));
    setWindowTitle(textCaption());

    auto* note = new QLabel(
        QStringLiteral(
            "按照原始数据来源，并不是按预览的效果转换为另外的格式。将排除横向换页等因素。"),
        this);
    note->setWordWrap(true);

    auto* group = new QGroupBox(QStringLiteral("转换为标准CSV格式"), this);
    auto* label = new QLabel(QStringLiteral("导出路径"), group);
    m_path = new QLineEdit(group);
    m_path->setObjectName(QStringLiteral("edtPath"));
    auto* browse = new QPushButton(QStringLiteral("..."), group);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setFixedWidth(28);
    connect(browse, &QPushButton::clicked, this, &TRMDataConversionForm::browse);
    auto* row = new QHBoxLayout(group);
    row->addWidget(label);
    // Only the path field stretches when the dialog widens.
    row->addWidget(m_path, 1);
    row->addWidget(browse);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确认"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Pressing Return accepts the dialog.
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The starting width is 420, and the height is whatever the layout needs.
    resize(420, sizeHint().height());
}

QString TRMDataConversionForm::targetPath() const {
    return m_path->text();
}

void TRMDataConversionForm::browse() {
    const TRMPreviewFileDialogs::Choice choice = TRMPreviewFileDialogs::saveFile(
        this, QStringLiteral("excel file(*.CSV)"), QStringLiteral("CSV"));
    // A cancelled chooser, or one with no file, leaves the typed path unchanged.
    if (choice.accepted && !choice.files.isEmpty())
        m_path->setText(choice.files.first());
}

bool TRMDataConversionForm::copySideFile(const QString& source, const QString& target,
                                         QString* cause) {
    // Returns false so that each failure is a single return, and puts "file：cause" into cause when
    // it is given.
    const auto fail = [cause](const QString& file, const QString& why) {
        if (cause)
            *cause = file + QStringLiteral("：") + why;
        return false;
    };
    // The source is opened first, so an unreadable source is reported even when the target is also
    // bad.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(source, in.errorString());
    // A read-only target stays as it is, whoever runs the program.
    if (QFile::exists(target) && !(QFile::permissions(target) & QFileDevice::WriteOwner))
        return fail(target, QStringLiteral("文件为只读"));
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(target, out.errorString());
    const QByteArray bytes = in.readAll();
    QString why;
    // A short write counts as a failure. commitWholeFile's reason is preferred, with the device's
    // error string as the fallback.
    if (out.write(bytes) != bytes.size() || !commitWholeFile(out, &why))
        return fail(target, why.isEmpty() ? out.errorString() : why);
    return true;
}

bool TRMDataConversionForm::run(QWidget* parent) {
    TRMDataConversionForm form(parent);
    if (ui::execDialog(form) != QDialog::Accepted)
        return false;
    // Surrounding spaces are dropped, so a path of only spaces counts as blank.
    const QString target = form.targetPath().trimmed();
    const int flags = ui::MbOk | ui::MbIconError;
    if (target.isEmpty()) {
        ui::MessageBox(parent, textBlankPath(), textFailedCaption(), flags);
        return false;
    }
    QString source;
    try {
        source = gridSideFilePath();
    } catch (const std::exception&) {
        // A private folder that cannot be made holds no side file: the copy fails below.
    }
    // Kept when there is no source: the copy never runs, so this is the cause shown.
    QString cause = QStringLiteral("没有可转换的数据");
    if (source.isEmpty() || !copySideFile(source, target, &cause)) {
        // The fixed list of likely reasons, then what really happened.
        ui::MessageBox(parent, textCopyFailed() + QStringLiteral("\r\n\r\n") + cause,
                       textFailedCaption(), flags);
        return false;
    }
    return true;
}

} // namespace kestrane::report
