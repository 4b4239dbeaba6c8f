#pragma once
// Drives the module's real query screen, loaded from DllKestrane.so the way a host loads it,
// through its widgets: dates, view, the condition and filter dialogs (answered through the
// module's modal hook), the query and the grid it fills.
#include "BatchOptions.h"

#include "kestrane/ICoorDisp.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QImage>
#include <QLibrary>
#include <QPointer>
#include <QStringList>
#include <QTextStream>
#include <QWidget>

class QTableView;

namespace kestrane::batch {

class FormDriver {
public:
    FormDriver(const QString& modulePath, QTextStream& err);
    ~FormDriver();

    // Loads the module and embeds the screen. False (with the reason written) when the
    // module cannot be loaded.
    bool start(ICoorDisp* host, const QString& operatorCode);
    // Sets view and dates, answers the condition dialog with `rows` and runs the query.
    void query(const BatchOptions& options);
    // Answers the filter dialog with `rows`.
    void filter(const QList<ConditionInput>& rows);

    // Chooses the print mode and template (and shows the condition panel) as BatchOptions say.
    void choosePrint(const BatchOptions& options);
    // The screen's preparation: the page count (-1 when nothing was prepared) and the text
    // lines of a page (from 1).
    int preparePrint();
    QStringList pageText(int page);
    // Page `page` (from 1) of the prepared print drawn at `dpi`; null when there is none.
    QImage pageImage(int page, double dpi);
    // Prepares and exports to a file, or prints on a printer; false when the screen refused.
    bool exportPrint(const QString& fileName);
    bool printOn(const QString& printer);

    // The result grid.
    QTableView* grid() const;
    QStringList footers() const;
    // Saves a picture of the screen as it stands.
    bool screenshot(const QString& path) const;
    // The error boxes the screen showed, and the condition rows its dialogs refused, in order.
    QStringList errors() const { return m_errors; }
    // What the arguments asked of the screen that it does not offer (a view, a condition field
    // or operator); the dialog was left then and nothing was queried or filtered.
    QStringList usageErrors() const { return m_usageErrors; }

private:
    // Queues a handler for the next condition dialog that enters `rows` and confirms.
    void answerConditionDialog(const QList<ConditionInput>& rows);
    void press(const char* buttonName);

    class Runner;
    QLibrary m_library;
    QTextStream& m_err;
    std::unique_ptr<Runner> m_runner;
    std::unique_ptr<QWidget> m_hostWindow;
    QWidget* m_panel = nullptr;
    QPointer<QWidget> m_form;
    QStringList m_errors;
    QStringList m_usageErrors;
    QString m_lastDialogMessage; // the condition dialog's last message window
};

} // namespace kestrane::batch
