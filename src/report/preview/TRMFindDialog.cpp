/*
 * Builds the preview's find dialog from the last search's text and options, and hands the choices
 * back through accessors after it closes. The text field, the option boxes and the origin radio
 * buttons are kept as members so that text, caseSensitive, wholeWords and fromFirstPage can read
 * their state.
 */
#include "report/preview/TRMFindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrane::report {

TRMFindDialog::TRMFindDialog(const QString& text, bool caseSensitive, bool wholeWords,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TRMFindDialog"));
    setWindowTitle(textCaption());

    auto* label = new QLabel(QStringLiteral("待查文本(&F)"), this);
    m_text = new QLineEdit(text, this);
    m_text->setObjectName(QStringLiteral("edtText"));
    m_text->selectAll();
    // The &F mnemonic in the label moves focus to the text field.
    label->setBuddy(m_text);

    auto* options = new QGroupBox(QStringLiteral("选项"), this);
    m_case = new QCheckBox(QStringLiteral("大小写敏感"), options);
    m_case->setObjectName(QStringLiteral("chkCase"));
    m_case->setChecked(caseSensitive);
    m_wholeWords = new QCheckBox(QStringLiteral("全字匹配"), options);
    m_wholeWords->setObjectName(QStringLiteral("chkWholeWords"));
    m_wholeWords->setChecked(wholeWords);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_case);
    optionsLayout->addWidget(m_wholeWords);

    auto* origin = new QGroupBox(QStringLiteral("起点"), this);
    // The two radio buttons share a parent group box, so Qt makes them mutually exclusive.
    m_firstPage = new QRadioButton(QStringLiteral("首页"), origin);
    m_firstPage->setObjectName(QStringLiteral("rbFirstPage"));
    m_currentPage = new QRadioButton(QStringLiteral("当前页"), origin);
    m_currentPage->setObjectName(QStringLiteral("rbCurrentPage"));
    // Starting from the first page is preselected every time the dialog opens, whatever was chosen
    // last time.
    m_firstPage->setChecked(true);
    auto* originLayout = new QVBoxLayout(origin);
    originLayout->addWidget(m_firstPage);
    originLayout->addWidget(m_currentPage);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确认"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Pressing Return accepts the dialog.
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The option and origin groups sit side by side; this layout gets its parent when it is added
    // to the main layout.
    auto* groups = new QHBoxLayout;
    groups->addWidget(options);
    groups->addWidget(origin);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_text);
    layout->addLayout(groups);
    layout->addWidget(buttons);
}

QString TRMFindDialog::text() const {
    return m_text->text();
}
bool TRMFindDialog::caseSensitive() const {
    return m_case->isChecked();
}
bool TRMFindDialog::wholeWords() const {
    return m_wholeWords->isChecked();
}
// False means the search starts at the current page, the only other choice.
bool TRMFindDialog::fromFirstPage() const {
    return m_firstPage->isChecked();
}

} // namespace kestrane::report
