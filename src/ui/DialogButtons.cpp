/*
 * Builds the 确认/取消 row: both buttons are children of the dialog and are wired to accept and
 * reject. They sit right-aligned after a stretch in a parentless layout, which the caller adds to
 * the dialog's layout.
 */
#include "ui/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace kestrane::ui {

QHBoxLayout* okCancelRow(QDialog& dialog) {
    auto* ok = named(new QPushButton(QStringLiteral("确认"), &dialog), "btnOK");
    auto* cancel = named(new QPushButton(QStringLiteral("取消"), &dialog), "btnCancel");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace kestrane::ui
