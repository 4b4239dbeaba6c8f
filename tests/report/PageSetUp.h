#pragma once
// The preview's page set-up as a user answers it: the paper size chosen with the keyboard in
// its list, the orientation clicked, margins typed, then OK. And a preview (through the modal
// seam) in which the user does exactly that, looks at the new pages and closes.
#include "report/preview/TRMPreviewForm.h"
#include "ui/modal/ScriptedModalRunner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace kestrane::testing {

struct PageSetUpChoice {
    int paperCode = -1;   // an entry of the size list by its paper code; -1 keeps the size
    int orientation = -1; // report::poPortrait or report::poLandscape; -1 keeps it
    QString left, top, right, bottom; // centimetres as typed; empty keeps the margin
};

inline void clickButton(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

inline void typeCentimetres(QDialog& dialog, const char* name, const QString& text) {
    if (text.isEmpty())
        return;
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

inline void answerPageSetUp(QDialog& dialog, const PageSetUpChoice& choice) {
    QCOMPARE(dialog.objectName(), QStringLiteral("TRMPageSetupForm"));
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    QVERIFY(tabs);
    tabs->setCurrentIndex(0);
    if (choice.paperCode >= 0) {
        auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("cmbPaperSize"));
        const int target = sizes->findData(choice.paperCode);
        QVERIFY(target >= 0);
        sizes->setFocus();
        while (sizes->currentIndex() != target)
            QTest::keyClick(sizes, sizes->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
    if (choice.orientation >= 0) {
        // A click on the button's text (its middle may lie past the text in a wide row).
        auto* radio = dialog.findChild<QRadioButton*>(
            choice.orientation == 1 ? QStringLiteral("rbLandscape") : QStringLiteral("rbPortrait"));
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
        QCOMPARE(radio->isChecked(), true);
    }
    tabs->setCurrentIndex(1);
    typeCentimetres(dialog, "edtLeft", choice.left);
    typeCentimetres(dialog, "edtTop", choice.top);
    typeCentimetres(dialog, "edtRight", choice.right);
    typeCentimetres(dialog, "edtBottom", choice.bottom);
    clickButton(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")));
}

// Queues the answer of the next preview: page set-up with `choice`, `look` at the preview with
// the pages prepared again, close.
inline void queuePreviewWithPageSetUp(ui::ScriptedModalRunner& runner,
                                      const PageSetUpChoice& choice,
                                      std::function<void(QDialog& preview)> look = {}) {
    runner.queueDialog([look](QDialog& preview) {
        QCOMPARE(preview.objectName(), QStringLiteral("TRMPreviewForm"));
        clickButton(preview.findChild<QToolButton*>(QStringLiteral("btnPageSetup")));
        if (look)
            look(preview);
        clickButton(preview.findChild<QToolButton*>(QStringLiteral("btnExit")));
    });
    runner.queueDialog([choice](QDialog& setUp) { answerPageSetUp(setUp, choice); });
}

} // namespace kestrane::testing
