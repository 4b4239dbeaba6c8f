/*
 * Builds a main window whose central panel holds the embedded forms and a hidden notice label. A
 * filter on the panel keeps the notice covering the panel and, on each resize, sends the panel's
 * size synchronously to every embedded form as a WindowMessage. A form-closed WindowMessage sent
 * to the window sets m_closed, shows the notice and emits moduleClosedNotified.
 */
#include "host/HostMainWindow.h"

#include "kestrane/WindowMessage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kestrane::host {

HostMainWindow::HostMainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(u"HostMainWindow"_qs);
    setWindowTitle(u"Kestrane 替代宿主"_qs);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(central);
    m_panel->setObjectName(u"pnlHost"_qs);
    layout->addWidget(m_panel, 1);
    setCentralWidget(central);
    // The notice is a child of the panel, so embeddedForms has to skip it by pointer.
    m_notice = new QLabel(m_panel);
    m_notice->setObjectName(u"lblHostNotice"_qs);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->hide();
    // The panel's own Resize events, not the window's, drive eventFilter and so forwardPanelSize.
    m_panel->installEventFilter(this);
    statusBar()->showMessage(u"就绪"_qs);
    resize(1024, 700);
}

QList<QWidget*> HostMainWindow::embeddedForms() const {
    QList<QWidget*> forms;
    // A form is any widget child of the panel other than the notice, in children() order.
    for (QObject* child : m_panel->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w != m_notice)
            forms << w;
    }
    return forms;
}

void HostMainWindow::showNotice(const QString& text) {
    m_notice->setText(text);
    m_notice->setGeometry(m_panel->rect());
    m_notice->show();
    m_notice->raise();
    statusBar()->showMessage(text);
}

bool HostMainWindow::event(QEvent* event) {
    // Only kMsgFormClosed is consumed here; any other message, or any other event, goes on to
    // QMainWindow.
    if (event->type() == WindowMessage::kType) {
        const auto* message = static_cast<WindowMessage*>(event);
        if (message->message() == kMsgFormClosed) {
            m_closed = true;
            showNotice(u"查询模块已关闭"_qs);
            Q_EMIT moduleClosedNotified();
            return true;
        }
    }
    return QMainWindow::event(event);
}

bool HostMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panel && event->type() == QEvent::Resize) {
        m_notice->setGeometry(m_panel->rect());
        forwardPanelSize();
    }
    // The resize is never swallowed; the panel still handles it after the forms are told.
    return QMainWindow::eventFilter(watched, event);
}

void HostMainWindow::forwardPanelSize() {
    // Synchronous: the form has its new size when this returns.
    for (QWidget* form : embeddedForms()) {
        // The height comes before the width: an 800-wide, 600-high panel sends (kMsgResizeForm,
        // 600, 800).
        WindowMessage message(kMsgResizeForm, m_panel->height(), m_panel->width());
        QCoreApplication::sendEvent(form, &message);
    }
}

} // namespace kestrane::host
