/*
 * Embeds a host's form: DecodeShortString turns the counted operator code into text, and EmbedForm
 * records the host values in ModuleState, has the factory create the form, then makes the form a
 * child widget of the panel, sizes it and shows it.
 */
#include "module/FormEmbedding.h"

#include "common/Gbk.h"
#include "module/ModuleState.h"
#include "module/TFrmBase.h"

#include <QWidget>
#include <cstring>

namespace kestrane::module {

QString DecodeShortString(const unsigned char* counted) {
    if (!counted)
        return {};
    // The host's buffer is copied first (length byte and bytes) into room for 255 bytes.
    unsigned char buffer[256];
    // The length byte is at most 255, so the copy of length plus one bytes fits the 256-byte
    // buffer.
    const unsigned length = counted[0];
    std::memcpy(buffer, counted, length + 1);
    return gbk::decode(QByteArrayView(reinterpret_cast<const char*>(buffer + 1), length));
}

TFrmBase* EmbedForm(QWidget* hostWindow, const unsigned char* operatorCode, QWidget* hostPanel,
                    ICoorDisp* host, const FormFactory& createForm) {
    ModuleState& state = ModuleState::instance();
    const HostContext context(host, DecodeShortString(operatorCode));
    // The host is stored before the factory runs, since the form's start-up runs inside
    // createForm.
    state.setHost(hostWindow, host, context.operatorCode);

    TFrmBase* form = createForm(hostPanel, context);
    state.setCurrentForm(form);

    // Clearing Qt::Window makes the form a child widget instead of a top-level window.
    form->setParent(hostPanel, form->windowFlags() & ~Qt::Window);
    // Without a panel the form keeps its own size.
    if (hostPanel) {
        form->setGeometry(0, 0, hostPanel->width(), hostPanel->height());
        QWidget* panel = form->contentPanel();
        panel->resize(panel->width(), hostPanel->height());
        panel->resize(hostPanel->width(), panel->height());
    }
    form->show();
    return form;
}

} // namespace kestrane::module
