#pragma once
// The progress of a long run of a report (preparing, printing, exporting) and the user's way
// to stop it. A run makes one object and reports each page to it; between pages it asks
// whether to go on.
//
// What the user sees follows the report: its OnProgress handler, when it has one, gets every
// page number; otherwise, with ShowProgress set, the progress window shows the report and the
// page, pumping window messages so that it paints and its cancel button works. The window
// never appears without a display (no GUI application, or the offscreen platform that tests
// and the batch driver use): the run then goes on unseen.
//
// The stop request belongs to the run, and one run goes at a time: the window's cancel
// button sets it, and so can any code during the run through active(), an OnProgress handler
// among them, with or without a window.
#include "report/progress/TRMProgressForm.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace kestrane::report {

class TRMReportDesign;

class TRMProgress : public QObject {
    Q_OBJECT
public:
    // The report's OnProgress: called with every page number.
    using Handler = std::function<void(int pageNo)>;

    // Progress as the report asks for it (handler, window or nothing).
    explicit TRMProgress(const TRMReportDesign& report);
    // Progress with a given handler (may be empty) and window choice; with `showWindow` the
    // window is shown whatever the platform (tests look at it this way).
    TRMProgress(const QString& reportTitle, Handler handler, bool showWindow);
    ~TRMProgress() override;

    // A report run shows the window: ShowProgress set, no OnProgress handler, a display.
    static bool windowWanted(const TRMReportDesign& report);
    // A screen to show windows on: a GUI application on a platform other than offscreen.
    static bool displayAvailable();

    // Texts of the window.
    static QString textPreparing() { return QStringLiteral("正在准备报表"); }
    static QString textFirstPass() { return QStringLiteral("进行第一次处理:"); }
    static QString textPage() { return QStringLiteral("正在处理页:"); }
    // "正在准备报表", followed by " - " and the title when there is one.
    static QString caption(const QString& reportTitle);

    // Reports a page formed by the counting pass, or a page being prepared, printed or
    // exported. Returns false once a stop has been requested: the run then stops.
    bool firstPass(int pageNo);
    bool page(int pageNo);
    // Asked between pieces of work (the bands of a page): lets the window paint and its
    // cancel button work; false once a stop has been requested.
    bool keepGoing();

    // The progress of the run going on now; null between runs.
    static TRMProgress* active();

    void requestStop() { m_stopRequested = true; }
    bool stopRequested() const { return m_stopRequested; }

    // The window while it is shown (null when none is), and its current line.
    TRMProgressForm* window() const { return m_form; }
    QString line() const { return m_line; }

private:
    bool report(const QString& text, int pageNo);

    Handler m_handler;
    QPointer<TRMProgressForm> m_form;
    QString m_line;
    bool m_stopRequested = false;
    TRMProgress* m_outer;
};

} // namespace kestrane::report
