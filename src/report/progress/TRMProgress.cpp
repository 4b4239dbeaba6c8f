/*
 * Tracks a report run's progress through one module-level pointer to the innermost live object:
 * the constructor pushes itself and remembers the previous one, and the destructor restores it, so
 * objects must be destroyed in reverse order of creation. Each page report builds the window line,
 * calls the handler, updates the window, then pumps events and answers whether to go on. The
 * window's cancel signal sets the stop flag.
 */
#include "report/progress/TRMProgress.h"

#include "report/model/TRMReportDesign.h"
#include "report/progress/TRMProgressForm.h"

#include <QApplication>
#include <QGuiApplication>

namespace kestrane::report {

namespace {
// The innermost progress object alive, restored from m_outer on destruction; null when none is.
TRMProgress* running = nullptr;
} // namespace

TRMProgress* TRMProgress::active() {
    return running;
}

bool TRMProgress::displayAvailable() {
    // A plain QCoreApplication fails the cast; the offscreen and minimal platforms are both
    // treated as having no screen.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

bool TRMProgress::windowWanted(const TRMReportDesign& report) {
    return report.ShowProgress && !report.OnProgress && displayAvailable();
}

QString TRMProgress::caption(const QString& reportTitle) {
    if (reportTitle.isEmpty())
        return textPreparing();
    return textPreparing() + QStringLiteral(" - ") + reportTitle;
}

TRMProgress::TRMProgress(const TRMReportDesign& report)
    : TRMProgress(report.Title(), report.OnProgress, windowWanted(report)) {}

TRMProgress::TRMProgress(const QString& reportTitle, Handler handler, bool showWindow)
    : m_handler(std::move(handler)), m_outer(running) {
    running = this;
    if (!showWindow)
        return;
    m_form = new TRMProgressForm(caption(reportTitle));
    connect(m_form, &TRMProgressForm::cancelPressed, this, &TRMProgress::requestStop);
    m_form->show();
    // Pumps events once so the window paints before the first page arrives.
    QCoreApplication::processEvents();
}

TRMProgress::~TRMProgress() {
    // Hands the pointer back to the enclosing object; m_form is a QPointer, so a window already
    // destroyed elsewhere leaves null here and the delete does nothing.
    running = m_outer;
    delete m_form;
}

bool TRMProgress::firstPass(int pageNo) {
    return report(textFirstPass(), pageNo);
}

bool TRMProgress::page(int pageNo) {
    return report(textPage(), pageNo);
}

bool TRMProgress::report(const QString& text, int pageNo) {
    // The line is the text with the page number appended, so page 7 ends in "7".
    m_line = text + QString::number(pageNo);
    // The handler runs before the window updates; if it calls requestStop() through active(), this
    // call already returns false.
    if (m_handler)
        m_handler(pageNo);
    if (m_form)
        m_form->setLine(m_line);
    return keepGoing();
}

bool TRMProgress::keepGoing() {
    // Lets the window paint and its cancel button (or Escape) be pressed.
    if (m_form)
        QCoreApplication::processEvents();
    return !m_stopRequested;
}

} // namespace kestrane::report
