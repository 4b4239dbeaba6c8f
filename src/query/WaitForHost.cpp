#include "query/WaitForHost.h"

#include "kestrane/IStatementProgress.h"
#include "ui/TFrmHint.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

namespace kestrane::query {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

WaitForHost::WaitForHost(ui::TFrmHint* hint, ICoorDisp* host)
    : m_hint(hint), m_progress(dynamic_cast<IStatementProgress*>(host)) {
    qApp->installEventFilter(this);
    if (m_progress) {
        if (m_hint)
            m_hint->offerCancel();
        m_progress->SetStatementProgress([this] { return progress(); }, kProgressIntervalMs);
    }
}

WaitForHost::~WaitForHost() {
    if (m_progress)
        m_progress->SetStatementProgress({}, kProgressIntervalMs);
    // What was typed while the host worked is still queued: read it now, while it is dropped.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
}

bool WaitForHost::cancelled() const {
    return m_hint && m_hint->cancelRequested();
}

bool WaitForHost::progress() {
    // Paint events, the animation's timer and the cancel button's click; other input is
    // dropped by the filter.
    QCoreApplication::processEvents();
    return !cancelled();
}

// Input reaches a widget after its window; only the window is let through, so that a click
// on the hint's cancel button can reach the button.
bool WaitForHost::eventFilter(QObject* watched, QEvent* e) {
    if (!isUserInput(e->type()) || !watched->isWidgetType())
        return false;
    const bool onCancel =
        m_hint && watched == m_hint->cancelButton() && m_hint->cancelButton()->isVisible();
    return !onCancel;
}

} // namespace kestrane::query
