/*
 * Loads the screen module, lets it build its form inside a window of its own, and then works the
 * form as a user would: choosing combo entries, setting dates and clicking buttons found by object
 * name. The Runner is installed into the module as its modal runner, so the screen's dialogs and
 * message boxes come back here. The condition dialog is answered by a handler queued just before
 * the button that opens it, and error boxes are collected for the caller. start() must succeed
 * first, because query(), filter() and choosePrint() use the form without checking for it.
 */
#include "FormDriver.h"

#include "host/CountedShortString.h"
#include "kestrane/GetFormOne.h"
#include "kestrane/ModalHook.h"
#include "ui/modal/MessageBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

namespace kestrane::batch {

// Answers the screen's dialogs from the queued handlers and reports every message box: error
// boxes are collected, the others written as notes and answered with their first button. The
// text of the condition dialog's own message window is kept: it tells why a row was refused.
class FormDriver::Runner : public ui::ScriptedModalRunner {
public:
    // Holds the driver by reference; the driver owns this runner through m_runner, so the runner
    // does not outlive it.
    Runner(FormDriver& driver) : m_driver(driver) {}
    int runDialog(QDialog& dialog) override {
        // The label is read before the base runner handles the dialog, so a later refusal can
        // quote why the row was turned away.
        if (dialog.objectName() == QStringLiteral("MessageWindow"))
            if (auto* text = dialog.findChild<QLabel*>(QStringLiteral("Message")))
                m_driver.m_lastDialogMessage = text->text();
        return ui::ScriptedModalRunner::runDialog(dialog);
    }
    int showMessage(const ui::MessageRequest& request) override {
        // Only the icon bits of the flags decide. An error icon goes into m_errors for the caller
        // to report, anything else is only written to the error stream, and the base runner
        // answers both.
        if ((request.flags & ui::kMbIconMask) == ui::MbIconError)
            m_driver.m_errors << request.text;
        else
            m_driver.m_err << "kestrane: " << request.caption << ": " << request.text << "\n";
        return ui::ScriptedModalRunner::showMessage(request);
    }

private:
    FormDriver& m_driver;
};

namespace {

// A missing combo, or a text it does not list, gives false and changes nothing.
bool selectText(QComboBox* combo, const QString& text) {
    const int index = combo ? combo->findText(text) : -1;
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices; emitting it
    // lets the screen react as if a user had picked the entry.
    Q_EMIT combo->activated(index);
    return true;
}

// A button that is not found is skipped without any message.
void click(QWidget* parent, const char* name) {
    if (auto* button = parent->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        button->click();
}

} // namespace

FormDriver::FormDriver(const QString& modulePath, QTextStream& err)
    : m_library(modulePath), m_err(err), m_runner(std::make_unique<Runner>(*this)) {}

FormDriver::~FormDriver() {
    m_hostWindow.reset(); // the form goes with the panel, without a close notification
    // The module is told to drop the runner only once the form is gone, because the runner is
    // destroyed with this driver right after.
    if (m_library.isLoaded()) {
        if (auto hook = reinterpret_cast<KestraneSetModalRunnerFunction>(
                m_library.resolve("KestraneSetModalRunner")))
            hook(nullptr);
    }
}

bool FormDriver::start(ICoorDisp* host, const QString& operatorCode) {
    if (!m_library.load()) {
        m_err << "kestrane: the module could not be loaded: " << m_library.errorString() << "\n";
        return false;
    }
    auto getFormOne = reinterpret_cast<GetFormOneFunction>(m_library.resolve("GetFormOne"));
    auto hook = reinterpret_cast<KestraneSetModalRunnerFunction>(
        m_library.resolve("KestraneSetModalRunner"));
    if (!getFormOne || !hook) {
        m_err << "kestrane: " << m_library.fileName() << " does not export GetFormOne\n";
        return false;
    }
    // The runner is installed before the form is built, so dialogs opened while the form starts
    // are already answered here.
    hook(m_runner.get());
    m_hostWindow = std::make_unique<QWidget>();
    m_hostWindow->resize(1200, 700);
    m_panel = new QWidget(m_hostWindow.get());
    m_panel->resize(1200, 700);
    // The window is shown so the form's widgets count as visible; the visibility check on the
    // condition panel in choosePrint() relies on this.
    m_hostWindow->show();
    const QByteArray code = host::countedShortString(operatorCode);
    getFormOne(0, m_hostWindow.get(), reinterpret_cast<const unsigned char*>(code.constData()),
               m_panel, host);
    const auto forms = m_panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The form is taken to be the panel's last direct child widget; when GetFormOne added none,
    // start() fails.
    m_form = forms.isEmpty() ? nullptr : forms.last();
    return m_form != nullptr;
}

void FormDriver::answerConditionDialog(const QList<ConditionInput>& rows) {
    m_runner->queueDialog([this, rows](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lvwLogic"));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ConditionInput& row = rows[i];
            QString unknown;
            // An unknown field or operator is a usage error: the dialog is left through btnExit
            // and the remaining rows are dropped.
            if (!selectText(dialog.findChild<QComboBox*>("cbxField"), row.label))
                unknown = QStringLiteral("the condition dialog offers no field ") + row.label;
            else if (!selectText(dialog.findChild<QComboBox*>("cbxFactor"), row.op))
                unknown = QStringLiteral("the condition dialog has no operator ") + row.op;
            if (!unknown.isEmpty()) {
                m_usageErrors << unknown;
                click(&dialog, "btnExit");
                return;
            }
            if (auto* edit = dialog.findChild<QLineEdit*>("editValue"))
                edit->setText(row.value);
            // The relation comes from the previous row, and a row with none is joined by the first
            // relation word.
            if (i > 0) {
                // The dialog asks how the new row joins the previous one.
                const QString relation =
                    rows[i - 1].relation.isEmpty() ? QStringLiteral("并且") : rows[i - 1].relation;
                // This handler is queued before btnAddLogic is clicked, because adding the second
                // and later rows opens the choice dialog from inside that click.
                m_runner->queueDialog([relation](QDialog& choice) {
                    selectText(choice.findChild<QComboBox*>("cbxItems"), relation);
                    click(&choice, "btnOK");
                });
            }
            // Comparing the tree's row count before and after the click shows whether the row was
            // accepted. The message is cleared so only a text from this click is quoted.
            const int before = list ? list->topLevelItemCount() : 0;
            m_lastDialogMessage.clear();
            click(&dialog, "btnAddLogic");
            if (!dialog.isVisible())
                return; // the same row as the last one confirmed the dialog
            if (list && list->topLevelItemCount() == before) {
                // A refused row is not left out quietly: nothing runs without it.
                m_errors << QStringLiteral("the condition dialog refused the row \"%1,%2,%3\": %4")
                                .arg(row.label, row.op, row.value, m_lastDialogMessage);
                click(&dialog, "btnExit");
                return;
            }
        }
        // With no rows at all, the dialog is confirmed empty.
        click(&dialog, "btnOK");
    });
}

void FormDriver::press(const char* buttonName) {
    click(m_form, buttonName);
}

void FormDriver::query(const BatchOptions& options) {
    // An unknown view stops the query before any date or condition is touched.
    if (auto* fcb = m_form->findChild<QComboBox*>("FCB"); !selectText(fcb, options.view)) {
        m_usageErrors << QStringLiteral("the screen offers no view ") + options.view;
        return;
    }
    // An invalid date leaves the screen's own default in place.
    if (options.from.isValid())
        m_form->findChild<QDateEdit*>("FDTPStart")->setDate(options.from);
    if (options.to.isValid())
        m_form->findChild<QDateEdit*>("FDTPEnd")->setDate(options.to);
    // The handler is queued before btnSearch is pressed so it is already waiting when the search
    // opens the condition dialog.
    answerConditionDialog(options.conditions);
    press("btnSearch");
}

void FormDriver::filter(const QList<ConditionInput>& rows) {
    answerConditionDialog(rows);
    press("btnFilter");
}

void FormDriver::choosePrint(const BatchOptions& options) {
    // Any mode other than "plain" picks the template box; the parser lets only these two through.
    press(options.printMode == QStringLiteral("plain") ? "chkNormal" : "chktemp");
    // btnCondition is pressed only while the panel is hidden, so a panel already shown stays
    // shown.
    if (options.showConditions)
        if (auto* memo = m_form->findChild<QWidget*>("MemoCondition"); memo && !memo->isVisible())
            press("btnCondition");
    if (options.templateName.isEmpty())
        return;
    auto* list = m_form->findChild<QComboBox*>("ChkTemplate");
    // Without a template list the name is ignored; a name the list holds is simply selected.
    if (!list || selectText(list, options.templateName))
        return;
    // A name the list does not hold is typed in, as a user could: the screen answers it.
    list->setEditable(true);
    list->setEditText(options.templateName);
}

int FormDriver::preparePrint() {
    // The value stays -1 when the form has no such method or the call fails, and runPrint() treats
    // anything below 1 as no pages.
    int pages = -1;
    QMetaObject::invokeMethod(m_form, "PreparePrint", Qt::DirectConnection,
                              Q_RETURN_ARG(int, pages));
    return pages;
}

QStringList FormDriver::pageText(int page) {
    QStringList lines;
    // A direct connection runs the method at once on this thread; if the call fails, the list
    // stays empty.
    QMetaObject::invokeMethod(m_form, "PreparedPageText", Qt::DirectConnection,
                              Q_RETURN_ARG(QStringList, lines), Q_ARG(int, page));
    return lines;
}

QImage FormDriver::pageImage(int page, double dpi) {
    QImage image;
    QMetaObject::invokeMethod(m_form, "PreparedPageImage", Qt::DirectConnection,
                              Q_RETURN_ARG(QImage, image), Q_ARG(int, page), Q_ARG(double, dpi));
    return image;
}

bool FormDriver::exportPrint(const QString& fileName) {
    // false stays when the call cannot be made, so a missing method reads as a failed export.
    bool done = false;
    QMetaObject::invokeMethod(m_form, "ExportPrint", Qt::DirectConnection, Q_RETURN_ARG(bool, done),
                              Q_ARG(QString, fileName));
    return done;
}

bool FormDriver::printOn(const QString& printer) {
    bool done = false;
    QMetaObject::invokeMethod(m_form, "PrintOn", Qt::DirectConnection, Q_RETURN_ARG(bool, done),
                              Q_ARG(QString, printer));
    return done;
}

bool FormDriver::screenshot(const QString& path) const {
    // Renders only the form, not the whole host window; gives false when there is no form or the
    // file cannot be written.
    return m_form && m_form->grab().save(path, "PNG");
}

QTableView* FormDriver::grid() const {
    return m_form ? m_form->findChild<QTableView*>("dgdView") : nullptr;
}

QStringList FormDriver::footers() const {
    auto* view = m_form ? m_form->findChild<QTableView*>("dgdView") : nullptr;
    // The footer texts come from the grid's "footerValues" property; no form, no grid or no such
    // property gives an empty list.
    return view ? view->property("footerValues").toStringList() : QStringList();
}

} // namespace kestrane::batch
