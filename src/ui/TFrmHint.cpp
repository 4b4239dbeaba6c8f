/*
 * Builds the wait hint: an owned top-level window that stays on top, with an animation, a status
 * label and a hidden cancel button. The animation plays the clip from animationFile when that clip
 * loads, else the built-in one, and the layout differs between the two. Clicking cancel only
 * records the request, which the host polls through cancelRequested.
 */
#include "ui/TFrmHint.h"

#include "ui/CentreOnScreen.h"
#include "ui/RemoveCaptionBar.h"
#include "ui/TAnimate.h"
#include "ui/TColor.h"
#include "ui/modal/CommandBoundary.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace kestrane::ui {

QString TFrmHint::animationFile() {
    return QDir::current().filePath(QStringLiteral("Resource/Turtle.avi"));
}

// Qt::Window makes the hint a separate window even when it has an owner, and the owner still
// deletes it.
TFrmHint::TFrmHint(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmHint"));
    setTopLevelErrorsSilenced(true);
    setAttribute(Qt::WA_DeleteOnClose);

    setProperty(kBorderStyleProperty, QStringLiteral("bsSizeable"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(clBtnFace));
    setPalette(p);
    setAutoFillBackground(true);
    resize(332, 87);

    Animate1 = new TAnimate(this);
    Label1 = new QLabel(QStringLiteral("正在统计，请稍候..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont labelFont(QStringLiteral("宋体"));
    labelFont.setPixelSize(14);
    Label1->setFont(labelFont);
    Label1->adjustSize();

    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Placed after the resize: 332 − 64 = 268, so the 56-pixel button ends 8 pixels from the right
    // edge.
    btnCancel->setGeometry(width() - 64, 4, 56, 22);
    btnCancel->hide();
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_cancelRequested = true;
        // The button is disabled so a second click cannot repeat the request, and adjustSize lets
        // the label fit its longer text.
        btnCancel->setEnabled(false);
        Label1->setText(QStringLiteral("正在取消，请稍候..."));
        Label1->adjustSize();
    });

    RemoveCaptionBar(this);

    bool fromFile = false;
    if (QFileInfo::exists(animationFile())) {
        try {
            Animate1->setFileName(animationFile());
            // The flag is set only after setFileName returns, so a clip that throws leaves
            // fromFile false and the built-in animation is used.
            fromFile = true;
        } catch (const std::exception&) {
            // A clip that cannot be played leaves the built-in animation.
        }
    }
    if (fromFile) {
        Animate1->move(32, 2);
        Label1->move(93, 69);
    } else {
        Animate1->useFindFolder();
        Animate1->move(16, 20);
        Label1->move(116, 40);
    }
    Animate1->setActive(true);

    // Centring comes last, after the final size is set, because it uses the window's own rect.
    CentreOnScreen(this);
}

void TFrmHint::offerCancel() {
    btnCancel->show();
}

} // namespace kestrane::ui
