#pragma once
// The time the query screen waits for the host's answer to its query, with the wait hint up.
//
// The host's calls are synchronous by contract, on the thread that owns the host's object,
// which is the screen's own: while the host runs the statement the screen's event loop does
// not run, nothing is painted and whatever the user types waits in the queue, to act when
// the call returns (an Escape would close the screen and its new result). So, for the whole
// wait:
// - input typed or clicked meanwhile is dropped, never replayed: it is read from the queue
//   and thrown away before the screen takes input again;
// - when the host offers the progress extension (IStatementProgress), each of its calls
//   paints and animates the hint and lets the hint's cancel button stop the statement. A host
//   without it keeps the hint as it was painted before the call.
#include "kestrane/ICoorDisp.h"

#include <QObject>
#include <QPointer>

namespace kestrane {
class IStatementProgress;
}

namespace kestrane::ui {
class TFrmHint;
}

namespace kestrane::query {

class WaitForHost : public QObject {
    Q_OBJECT
public:
    WaitForHost(ui::TFrmHint* hint, ICoorDisp* host);
    ~WaitForHost() override;
    WaitForHost(const WaitForHost&) = delete;
    WaitForHost& operator=(const WaitForHost&) = delete;

    // Whether the user stopped the statement from the hint.
    bool cancelled() const;

    // How often the host is asked to call back while a statement runs.
    static constexpr int kProgressIntervalMs = 50;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool progress();

    QPointer<ui::TFrmHint> m_hint;
    IStatementProgress* m_progress = nullptr;
};

} // namespace kestrane::query
