#pragma once
// The find dialog of the preview: the text to find (selected, so typing replaces it), case
// sensitivity, whole words, and where to start: the first page or the current page.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kestrane::report {

class TRMFindDialog : public QDialog {
    Q_OBJECT
public:
    TRMFindDialog(const QString& text, bool caseSensitive, bool wholeWords,
                  QWidget* parent = nullptr);

    QString text() const;
    bool caseSensitive() const;
    bool wholeWords() const;
    bool fromFirstPage() const;

    static QString textCaption() { return QStringLiteral("查找文本"); }

private:
    QLineEdit* m_text;
    QCheckBox* m_case;
    QCheckBox* m_wholeWords;
    QRadioButton* m_firstPage;
    QRadioButton* m_currentPage;
};

} // namespace kestrane::report
