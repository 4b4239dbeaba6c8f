#pragma once
// The small window a long run shows: its caption names the report, a line says which page is
// being worked on, and the cancel button asks the run to stop.
#include <QDialog>

class QLabel;
class QPushButton;

namespace kestrane::report {

class TRMProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TRMProgressForm(const QString& caption, QWidget* parent = nullptr);

    void setLine(const QString& text);
    QString line() const;

    static QString textCancel() { return QStringLiteral("取消"); }

Q_SIGNALS:
    void cancelPressed();

protected:
    // Escape and the window's close box ask to stop too; the window stays until the run ends.
    void reject() override;

private:
    QLabel* m_line;
    QPushButton* m_cancel;
};

} // namespace kestrane::report
