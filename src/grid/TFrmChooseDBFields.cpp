/*
 * Implements the column chooser dialog for a TAdvDBGridEh. On every show it refills a check-box
 * list with one item for each grid column whose Tag is 0, keeping the column's grid index in the
 * item. OK applies the ticks to the columns' visibility, but refuses while the ticked count is not
 * greater than the grid's FrozenCols. The default button shows every offered column again and fits
 * all widths. Both close the dialog with ui::IdYes, while cancel rejects it.
 */
#include "grid/TFrmChooseDBFields.h"

#include "grid/TAdvDBGridEh.h"
#include "ui/CentreOnScreen.h"
#include "ui/modal/MessageBox.h"

#include "ui/ColorScheme.h"
#include "ui/ComponentKind.h"
#include "ui/widgets/TFlatButton.h"
#include "ui/widgets/TShape.h"

#include <QKeyEvent>

namespace kestrane::grid {

namespace {
// Holds the grid column index, so an item maps back to its column even though columns with a
// nonzero Tag are skipped.
constexpr int kColumnIndexRole = Qt::UserRole + 1;

// The default y places the button row below the list and the line at 169; every button is 23
// pixels high.
ui::TFlatButton* makeButton(QWidget* parent, const char* name, const QString& text, int x,
                            int y = 176, int width = 64) {
    auto* button = new ui::TFlatButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, width, 23);
    button->setColor(ui::kDesignYellow);
    button->setColorBorder(ui::clGreen);
    return button;
}
} // namespace

ChooserList::ChooserList(QWidget* parent) : QListWidget(parent) {
    ui::setComponentKind(this, "TLISTVIEW");
    // Applies the starting colour to the list's Base palette entry.
    setColor(m_color);
}

void ChooserList::setColor(ui::TColor c) {
    m_color = c;
    QPalette p = palette();
    p.setColor(QPalette::Base, ui::toQColor(c));
    setPalette(p);
}

TFrmChooseDBFields::TFrmChooseDBFields(TAdvDBGridEh* grid, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_grid(grid) {
    setObjectName(QStringLiteral("FrmChooseDBFields"));
    setWindowTitle(QStringLiteral("选择项目"));
    // One row more than the four buttons' for the way back to the designed columns.
    setFixedSize(312, 232);
    setFont(QFont(QStringLiteral("宋体"), 9));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::toQColor(ui::kDesignYellow));
    setPalette(pal);

    ltvChoose = new ChooserList(this);
    ltvChoose->setObjectName(QStringLiteral("ltvChoose"));
    ltvChoose->setGeometry(0, 0, 312, 169);
    ltvChoose->setFrameShape(QFrame::NoFrame);
    ltvChoose->setFlow(QListView::TopToBottom);
    ltvChoose->setWrapping(true);
    ltvChoose->setResizeMode(QListView::Adjust);
    // The filter is what lets the dialog swallow Escape while focus is in the list.
    ltvChoose->installEventFilter(this);

    zvxShape = new ui::TShape(this);
    zvxShape->setObjectName(QStringLiteral("zvxShape"));
    zvxShape->setPenColor(ui::clGreen);
    zvxShape->setGeometry(0, 169, 312, 1);

    btnAll = makeButton(this, "btnAll", QStringLiteral("全  选(&A)"), 24);
    btnno = makeButton(this, "btnno", QStringLiteral("全不选(&N)"), 93);
    btnok = makeButton(this, "btnok", QStringLiteral("确  定(&O)"), 162);
    btncancel = makeButton(this, "btncancel", QStringLiteral("取  消(&C)"), 232);
    btnDefault = makeButton(this, "btnDefault", QStringLiteral("恢复默认列(&D)"), 24, 204, 110);

    connect(btnAll, &QAbstractButton::clicked, this, &TFrmChooseDBFields::btnAllClick);
    connect(btnno, &QAbstractButton::clicked, this, &TFrmChooseDBFields::btnnoClick);
    connect(btnok, &QAbstractButton::clicked, this, &TFrmChooseDBFields::btnokClick);
    connect(btncancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(btnDefault, &QAbstractButton::clicked, this, &TFrmChooseDBFields::btnDefaultClick);

    ui::ApplyColorScheme(this);
    ui::CentreOnScreen(this);
}

void TFrmChooseDBFields::showEvent(QShowEvent* e) {
    // The list is refilled before the base show, so each opening reflects the grid as it is now.
    FormShow();
    QDialog::showEvent(e);
}

// Escape closes the chooser only when it reaches the form itself, not from inside the list.
bool TFrmChooseDBFields::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ltvChoose && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        return true;
    return QDialog::eventFilter(watched, e);
}

void TFrmChooseDBFields::FormShow() {
    // Clearing first keeps repeated openings from duplicating items.
    ltvChoose->clear();
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        const TColumnEh* column = m_grid->column(i);
        if (column->Tag != 0)
            continue;
        auto* item = new QListWidgetItem(column->caption(), ltvChoose);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(column->Visible() ? Qt::Checked : Qt::Unchecked);
        item->setData(kColumnIndexRole, i);
    }
}

void TFrmChooseDBFields::btnAllClick() {
    for (int i = 0; i < ltvChoose->count(); ++i)
        ltvChoose->item(i)->setCheckState(Qt::Checked);
}

void TFrmChooseDBFields::btnnoClick() {
    for (int i = 0; i < ltvChoose->count(); ++i)
        ltvChoose->item(i)->setCheckState(Qt::Unchecked);
}

void TFrmChooseDBFields::btnokClick() {
    int ticked = 0;
    for (int i = 0; i < ltvChoose->count(); ++i)
        ticked += ltvChoose->item(i)->checkState() == Qt::Checked;
    // Only offered columns are counted. Example: with FrozenCols 2 and two ticks, a warning is
    // shown and the dialog stays open.
    if (ticked <= m_grid->FrozenCols()) {
        ui::MessageBox(this, QStringLiteral("所选列数必须大于固定列数!"), ui::kCaptionWarning,
                       ui::MbOk | ui::MbIconWarning);
        return;
    }
    // An exception from setVisible is shown, yet the dialog still closes with IdYes, and columns
    // changed before the throw keep their new visibility.
    try {
        for (int i = 0; i < ltvChoose->count(); ++i) {
            const QListWidgetItem* item = ltvChoose->item(i);
            if (TColumnEh* column = m_grid->column(item->data(kColumnIndexRole).toInt()))
                column->setVisible(item->checkState() == Qt::Checked);
        }
    } catch (const std::exception& e) {
        ui::MessageBox(this, QString::fromUtf8(e.what()), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
    }
    done(ui::IdYes);
}

// Back to the designed columns: every column the chooser offers is shown again, and every
// column takes the width that fits its title and data.
void TFrmChooseDBFields::btnDefaultClick() {
    // Columns with a nonzero Tag are left as they are; FitColumnWidths then runs with its default
    // sample of 200 rows.
    for (int i = 0; i < m_grid->columnCount(); ++i)
        if (TColumnEh* column = m_grid->column(i); column->Tag == 0)
            column->setVisible(true);
    m_grid->FitColumnWidths();
    done(ui::IdYes);
}

} // namespace kestrane::grid
