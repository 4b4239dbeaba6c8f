/*
 * Builds a fixed-size, application-modal progress dialog with a centred status label above a
 * cancel button; the button's click and reject() both only emit cancelPressed, leaving the dialog
 * open for its owner to close.
 */
#include "report/progress/TRMProgressForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::report {

TRMProgressForm::TRMProgressForm(const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TRMProgressForm"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setFont(QFont(QStringLiteral("宋体"), 9));

    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("lblProgress"));
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setMinimumWidth(260);

    m_cancel = new QPushButton(textCancel(), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &TRMProgressForm::cancelPressed);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_line);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // The size is fixed once from the layout's hint, so later lines set by setLine() never resize
    // the window.
    setFixedSize(sizeHint());
}

void TRMProgressForm::setLine(const QString& text) {
    m_line->setText(text);
}

void TRMProgressForm::reject() {
    // QDialog::reject() is not called, so Escape or the close box never hides the dialog; only the
    // signal goes out.
    Q_EMIT cancelPressed();
}

QString TRMProgressForm::line() const {
    return m_line->text();
}

} // namespace kestrane::report
