/*
 * Runs the condition dialog, where the user picks a field, an operator and a value and adds them
 * as rows of a four-column list. Adding a condition after the first one also inserts a logic row
 * (And or Or) that joins it to the one before. The list itself holds the state: Conditions reads
 * it back, and OK turns it through composeExpression into text in a hidden memo before accepting,
 * which SqlText then returns. CreateForQuery and CreateForFilter build the form and fix its mode.
 * Each show refills the field choices from m_dataSet, and an event filter on the form and its
 * controls handles the dialog's keys.
 */
#include "conditions/TFrmQuerySet.h"

#include "common/TextRoutines.h"
#include "conditions/ChoiceWindow.h"
#include "conditions/ConditionOperators.h"
#include "conditions/ConditionValue.h"
#include "conditions/ExpressionComposer.h"
#include "conditions/InputWindow.h"
#include "conditions/MessageWindow.h"
#include "data/Dataset.h"
#include "ui/CentreOnScreen.h"
#include "ui/ColorScheme.h"
#include "ui/RemoveCaptionBar.h"
#include "ui/modal/CommandBoundary.h"
#include "ui/widgets/TEdit.h"
#include "ui/widgets/TFlatButton.h"
#include "ui/widgets/TFlatComboBox.h"
#include "ui/widgets/TGroupBox.h"
#include "ui/widgets/TLabel.h"
#include "ui/widgets/TListView.h"
#include "ui/widgets/TMemo.h"
#include "ui/widgets/TShape.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <limits>

namespace kestrane::conditions {

namespace {

// These are the list's column indices, in the order rowOf and writeRow map the four ConditionRow
// texts.
enum Column { ColCaption = 0, ColOp = 1, ColValue = 2, ColLogic = 3 };

const QString kDefaultTitle = QStringLiteral("查询过滤条件设置：");
// This is shown whenever modify or delete finds no usable selected row.
const QString kSelectRow = QStringLiteral("请选择一个逻辑表达式。");

// The designed colours of the dialog, which the user's colour scheme may replace.
constexpr ui::TColor kFormColor = ui::kDesignYellow;
constexpr ui::TColor kDesignedBorder = ui::clGreen;

// Fields are read positionally, so the aggregate's member order must stay Caption, Op, Value,
// Logic.
ConditionRow rowOf(const QTreeWidgetItem* item) {
    return ConditionRow{item->text(ColCaption), item->text(ColOp), item->text(ColValue),
                        item->text(ColLogic)};
}

void writeRow(QTreeWidgetItem* item, const ConditionRow& row) {
    item->setText(ColCaption, row.Caption);
    item->setText(ColOp, row.Op);
    item->setText(ColValue, row.Value);
    item->setText(ColLogic, row.Logic);
}

// Buttons get the designed colours; ApplyColorScheme in the factory functions may replace them
// afterwards.
ui::TFlatButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                            const QString& hint, const QRect& geometry) {
    auto* button = new ui::TFlatButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setGeometry(geometry);
    button->setColor(kFormColor);
    button->setColorBorder(kDesignedBorder);
    return button;
}

ui::TLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* label = new ui::TLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setColor(kFormColor);
    label->move(x, y);
    label->adjustSize();
    return label;
}

ui::TShape* makeShape(QWidget* parent, const char* name, const QRect& geometry) {
    auto* shape = new ui::TShape(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setPenColor(kDesignedBorder);
    shape->setGeometry(geometry);
    return shape;
}

} // namespace

// ---- construction ----------------------------------------------------------------------

TFrmQuerySet::TFrmQuerySet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmQuerySet"));
    // Single border style, matching the fixed size set just below.
    setProperty(ui::kBorderStyleProperty, QStringLiteral("bsSingle"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(629, 264);
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::toQColor(kFormColor));
    setPalette(p);
    setAutoFillBackground(true);
    setProperty("color", kFormColor);
    // The fixed size is set before CentreOnScreen runs, so centring uses the final dimensions.
    buildControls();
    // The group box caption is the title; the caption bar would only repeat it.
    ui::RemoveCaptionBar(this);
    ui::CentreOnScreen(this);
}

void TFrmQuerySet::buildControls() {
    // The memo only receives the composed text; it lies under the group box, unseen.
    memSQL = new ui::TMemo(this);
    memSQL->setObjectName(QStringLiteral("memSQL"));
    memSQL->setGeometry(8, 191, 613, 65);

    gbxGoodsInfo = new ui::TGroupBox(this);
    gbxGoodsInfo->setObjectName(QStringLiteral("gbxGoodsInfo"));
    gbxGoodsInfo->setTitle(kDefaultTitle);
    gbxGoodsInfo->setColor(kFormColor);
    // The group box fills the whole form, so every later control uses its coordinates.
    gbxGoodsInfo->setGeometry(0, 0, 629, 264);
    QWidget* box = gbxGoodsInfo;

    lblField = makeLabel(box, "lblField", QStringLiteral("字段名称："), 8, 25);
    lblFactor = makeLabel(box, "lblFactor", QStringLiteral("条件："), 211, 25);
    lblValue = makeLabel(box, "lblValue", QStringLiteral("值："), 372, 25);

    zvxShapeLine = makeShape(box, "zvxShapeLine", QRect(8, 72, 613, 1));
    // This shape draws the frame of editValue: the edit at 372,44 sized 237 by 18 sits just inside
    // this 370,41 box sized 241 by 22, which is why the edit's own frame is turned off.
    zvxShapevalue = makeShape(box, "zvxShapevalue", QRect(370, 41, 241, 22));
    // The same pairing applies to the list: it lies one pixel inside this shape, and its own frame
    // is removed below.
    zvxShapeList = makeShape(box, "zvxShapeList", QRect(8, 82, 504, 169));

    cbxField = new ui::TFlatComboBox(box);
    cbxField->setObjectName(QStringLiteral("cbxField"));
    cbxField->setGeometry(8, 42, 194, 21);
    cbxField->setColorBorder(kDesignedBorder);

    cbxFactor = new ui::TFlatComboBox(box);
    cbxFactor->setObjectName(QStringLiteral("cbxFactor"));
    cbxFactor->setGeometry(211, 42, 148, 21);
    cbxFactor->setColorBorder(kDesignedBorder);
    cbxFactor->addItems(operatorWords());
    // No operator starts chosen, so selectedWord returns empty until the user picks one, and
    // missingChoice then stops an add.
    cbxFactor->setCurrentIndex(-1);

    editValue = new ui::TEdit(box);
    editValue->setObjectName(QStringLiteral("editValue"));
    editValue->setFrame(false);
    editValue->setGeometry(372, 44, 237, 18);
    // A value longer than a value may be is refused when it is added, never cut silently.
    editValue->setMaxLength(std::numeric_limits<int>::max());

    lvwLogic = new ui::TListView(box);
    lvwLogic->setObjectName(QStringLiteral("lvwLogic"));
    lvwLogic->setGeometry(9, 83, 502, 167);
    lvwLogic->setColumnCount(4);
    lvwLogic->setHeaderLabels({QStringLiteral("字段名称"), QStringLiteral("条件"),
                               QStringLiteral("值"), QStringLiteral("逻辑关系")});
    lvwLogic->setColumnWidth(ColCaption, 198);
    lvwLogic->setColumnWidth(ColOp, 100);
    lvwLogic->setColumnWidth(ColValue, 79);
    lvwLogic->setColumnWidth(ColLogic, 69);
    // The list's titles keep the dialog's own look wherever it opens: the grid that owns the
    // dialog may give its own title row other colours.
    lvwLogic->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: black; "
                       "border: 1px solid %2; padding: 1px 4px; }")
            .arg(ui::toQColor(ui::clBtnFace).name(), ui::toQColor(ui::clBtnShadow).name()));
    lvwLogic->setRootIsDecorated(false);
    lvwLogic->setItemsExpandable(false);
    lvwLogic->setUniformRowHeights(true);
    // Rows change only through the buttons and the menu, never by editing in place.
    lvwLogic->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwLogic->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwLogic->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwLogic->setFrameShape(QFrame::NoFrame);
    lvwLogic->header()->setSectionsClickable(false);
    lvwLogic->header()->setSectionsMovable(false);
    lvwLogic->header()->setStretchLastSection(false);
    {
        // The selection stays visible while another control has the focus.
        QPalette lp = lvwLogic->palette();
        lp.setColor(QPalette::Inactive, QPalette::Highlight,
                    lp.color(QPalette::Active, QPalette::Highlight));
        lp.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    lp.color(QPalette::Active, QPalette::HighlightedText));
        lvwLogic->setPalette(lp);
    }
    // Right-clicking opens pmnuSetField through pmnuSetFieldPopup.
    lvwLogic->setContextMenuPolicy(Qt::CustomContextMenu);
    // The frame shapes are pushed to the bottom so they stay behind the list and edit they
    // outline.
    zvxShapeList->lower();
    zvxShapevalue->lower();

    btnAddLogic = makeButton(box, "btnAddLogic", QStringLiteral("加  入(&A)"),
                             QStringLiteral("加入逻辑表达式"), QRect(519, 81, 97, 28));
    // The two modify buttons share the add button's place and are shown only while a row is being
    // modified.
    btnModifyOK = makeButton(box, "btnModifyOK", QStringLiteral("修改 &M"),
                             QStringLiteral("确认对逻辑表达式的修改"), QRect(520, 81, 64, 28));
    btnModifyCancel = makeButton(box, "btnModifyCancel", QString(),
                                 QStringLiteral("放弃对逻辑表达式的修改"), QRect(587, 81, 29, 28));
    btnModifyCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnModifyCancel->setIconSize(QSize(16, 16));
    // The small glyph button is designed without the green border.
    btnModifyCancel->setColorBorder(ui::clBtnShadow);
    btnModifyOK->hide();
    btnModifyCancel->hide();
    // It occupies the same place too and stays hidden; its click only composes the expression.
    btnRunLogic = makeButton(box, "btnRunLogic", QStringLiteral("运行 &R"), QString(),
                             QRect(520, 81, 97, 28));
    btnRunLogic->hide();
    btnClearLogic = makeButton(box, "btnClearLogic", QStringLiteral("清  空(&C)"), QString(),
                               QRect(520, 117, 97, 28));
    // Its caption comes from the factory: 查询 in query mode, 过滤 in filter mode.
    btnOK = makeButton(box, "btnOK", QString(), QString(), QRect(520, 152, 97, 28));
    btnHelp = makeButton(box, "btnHelp", QStringLiteral("帮  助(&H)"), QString(),
                         QRect(520, 190, 97, 28));
    btnExit = makeButton(box, "btnExit", QStringLiteral("退  出(&X)"), QString(),
                         QRect(520, 226, 97, 28));

    pmnuSetField = new QMenu(this);
    pmnuSetField->setObjectName(QStringLiteral("pmnuSetField"));
    mnuAddField = pmnuSetField->addAction(QStringLiteral("加入字段表达式"));
    mnuAddField->setObjectName(QStringLiteral("mnuAddField"));
    mnuModifyField = pmnuSetField->addAction(QStringLiteral("修改字段表达式"));
    mnuModifyField->setObjectName(QStringLiteral("mnuModifyField"));
    mnuModifyLogic = pmnuSetField->addMenu(QStringLiteral("修改逻辑表达式"));
    mnuModifyLogic->setObjectName(QStringLiteral("mnuModifyLogic"));
    // This stays disabled until a popup finds a logic row selected.
    mnuModifyLogic->menuAction()->setEnabled(false);
    mnuLogicOr = mnuModifyLogic->addAction(QStringLiteral("A 或者 B"));
    mnuLogicOr->setObjectName(QStringLiteral("mnuLogicOr"));
    mnuLogicAnd = mnuModifyLogic->addAction(QStringLiteral("A 并且 B"));
    mnuLogicAnd->setObjectName(QStringLiteral("mnuLogicAnd"));
    mnuDeleteField = pmnuSetField->addAction(QStringLiteral("删除字段表达式"));
    mnuDeleteField->setObjectName(QStringLiteral("mnuDeleteField"));

    // Handlers wrapped in guarded run through ui::runCommand instead of being called directly.
    connect(btnAddLogic, &QAbstractButton::clicked, this,
            [this] { guarded(&TFrmQuerySet::btnAddLogicClick); });
    connect(btnModifyOK, &QAbstractButton::clicked, this,
            [this] { guarded(&TFrmQuerySet::btnModifyOKClick); });
    connect(btnModifyCancel, &QAbstractButton::clicked, this, &TFrmQuerySet::btnModifyCancelClick);
    connect(btnRunLogic, &QAbstractButton::clicked, this, &TFrmQuerySet::btnRunLogicClick);
    connect(btnClearLogic, &QAbstractButton::clicked, this, &TFrmQuerySet::btnClearLogicClick);
    connect(btnOK, &QAbstractButton::clicked, this, &TFrmQuerySet::btnOKClick);
    connect(btnHelp, &QAbstractButton::clicked, this,
            [this] { guarded(&TFrmQuerySet::btnHelpClick); });
    connect(btnExit, &QAbstractButton::clicked, this, &TFrmQuerySet::btnExitClick);
    // This is also fired by the index changes that refilling and modify mode make, which
    // m_fillingFields tells apart.
    connect(cbxField, &QComboBox::currentIndexChanged, this, &TFrmQuerySet::cbxFieldChange);
    connect(lvwLogic, &QWidget::customContextMenuRequested, this, &TFrmQuerySet::pmnuSetFieldPopup);
    connect(mnuAddField, &QAction::triggered, this, &TFrmQuerySet::mnuAddFieldClick);
    connect(mnuModifyField, &QAction::triggered, this,
            [this] { guarded(&TFrmQuerySet::mnuModifyFieldClick); });
    connect(mnuLogicOr, &QAction::triggered, this, [this] { mnuSetLogicClick(kLogicOr); });
    connect(mnuLogicAnd, &QAction::triggered, this, [this] { mnuSetLogicClick(kLogicAnd); });
    connect(mnuDeleteField, &QAction::triggered, this,
            [this] { guarded(&TFrmQuerySet::mnuDeleteFieldClick); });

    // The form sees keys before its controls.
    installEventFilter(this);
    // Key events go first to the widget with the focus, so each control that can hold the focus
    // gets the filter; otherwise the form would see only the keys those controls pass on.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cbxField, cbxFactor, editValue, lvwLogic, btnAddLogic, btnModifyOK, btnModifyCancel,
             btnClearLogic, btnOK, btnHelp, btnExit, gbxGoodsInfo})
        w->installEventFilter(this);
    lvwLogic->viewport()->installEventFilter(this);
}

// Query mode offers only visible fields and applies a field map given as ";"-separated
// "field=expression" entries. The colour scheme is applied before the caption is set, and a blank
// title keeps the default one.
std::unique_ptr<TFrmQuerySet> TFrmQuerySet::CreateForQuery(QWidget* parent, const QString& title,
                                                           const QString& aliasList,
                                                           const QString& helpText,
                                                           const ConditionList* rows,
                                                           const QString& fieldMapText) {
    std::unique_ptr<TFrmQuerySet> form(new TFrmQuerySet(parent));
    ui::ApplyColorScheme(form.get());
    form->btnOK->setText(QStringLiteral("查  询(&O)"));
    if (!title.trimmed().isEmpty())
        form->gbxGoodsInfo->setTitle(title);
    form->setWindowTitle(form->gbxGoodsInfo->title());
    form->m_aliasList = aliasList;
    // The help text shown by the help button always starts with this heading line.
    form->m_helpText = QStringLiteral("字段名称值的要求:\r\n") + helpText;
    SplitText(QStringLiteral(";"), fieldMapText, form->m_fieldMap);
    // A null row list starts the dialog empty.
    form->setConditions(rows ? *rows : ConditionList());
    form->m_visibleOnly = true;
    form->m_filterMode = false;
    return form;
}

// Filter mode uses no field map; visibleOnly decides whether hidden fields are offered too.
std::unique_ptr<TFrmQuerySet> TFrmQuerySet::CreateForFilter(QWidget* parent, const QString& title,
                                                            const QString& aliasList,
                                                            const QString& helpText,
                                                            const ConditionList* rows,
                                                            bool visibleOnly) {
    std::unique_ptr<TFrmQuerySet> form(new TFrmQuerySet(parent));
    ui::ApplyColorScheme(form.get());
    form->btnOK->setText(QStringLiteral("过  滤(&O)"));
    if (!title.trimmed().isEmpty())
        form->gbxGoodsInfo->setTitle(title);
    form->setWindowTitle(form->gbxGoodsInfo->title());
    form->m_aliasList = aliasList;
    form->m_helpText = QStringLiteral("字段名称值的要求:\r\n") + helpText;
    form->m_fieldMap.clear();
    form->setConditions(rows ? *rows : ConditionList());
    form->m_visibleOnly = visibleOnly;
    form->m_filterMode = true;
    return form;
}

// ---- the condition list ----------------------------------------------------------------

ConditionList TFrmQuerySet::Conditions() const {
    ConditionList rows;
    // Rows come back in list order, logic rows included, exactly as the texts stand.
    for (int i = 0; i < lvwLogic->topLevelItemCount(); ++i)
        rows.append(rowOf(lvwLogic->topLevelItem(i)));
    return rows;
}

void TFrmQuerySet::setConditions(const ConditionList& rows) {
    // Any rows already there are replaced, not added to.
    lvwLogic->clear();
    for (const ConditionRow& row : rows)
        appendRow(row);
}

void TFrmQuerySet::appendRow(const ConditionRow& row) {
    auto* item = new QTreeWidgetItem(lvwLogic);
    writeRow(item, row);
}

QTreeWidgetItem* TFrmQuerySet::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = lvwLogic->selectedItems();
    // Selection is single, so this is the one selected row, or null when none is.
    return selected.isEmpty() ? nullptr : selected.first();
}

QString TFrmQuerySet::selectedWord(const ui::TFlatComboBox* combo) const {
    // Only a chosen item counts; with no current item the word is empty even if the combo shows
    // some text.
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

QString TFrmQuerySet::SqlText() const {
    // It stays empty until ComposeExpression has run once.
    return memSQL->toPlainText().trimmed();
}

void TFrmQuerySet::ComposeExpression() {
    // Without a dataset there are no fields, so every row composes with an empty field name.
    const QList<FieldDef> fields = m_dataSet ? m_dataSet->fields() : QList<FieldDef>();
    const ComposeResult result = composeExpression(
        Conditions(), fields, ComposeSettings{m_aliasList, m_fieldMap, m_filterMode});
    // The 部分不等于 parts are kept for the caller to expand; they are empty when there is no such row
    // or the dialog is in query mode.
    m_notLikeFilter = result.notLikeFilter;
    m_notLikeField = result.notLikeField;
    memSQL->clear();
    memSQL->setPlainText(result.expression);
}

void TFrmQuerySet::guarded(void (TFrmQuerySet::*handler)()) {
    ui::runCommand(this, [this, handler] { (this->*handler)(); });
}

// ---- showing ---------------------------------------------------------------------------

void TFrmQuerySet::showEvent(QShowEvent* event) {
    // Clearing and refilling the combo changes its index; the flag keeps cbxFieldChange from
    // clearing the value meanwhile.
    m_fillingFields = true;
    cbxField->clear();
    if (m_dataSet)
        for (const FieldDef& field : m_dataSet->fields())
            if (field.visible || !m_visibleOnly)
                cbxField->addItem(field.displayName());
    // Both choices start empty on each show, so the user must pick them again.
    cbxField->setCurrentIndex(-1);
    cbxFactor->setCurrentIndex(-1);
    m_fillingFields = false;
    QDialog::showEvent(event);
}

void TFrmQuerySet::cbxFieldChange() {
    // Another field makes the old value meaningless.
    if (!m_fillingFields)
        editValue->clear();
}

// ---- adding, modifying, deleting ---------------------------------------------------------

void TFrmQuerySet::btnAddLogicClick() {
    // The checks run in order: an empty value first, then a missing field or operator, then a
    // value refused for that field and operator.
    if (editValue->text().isEmpty()) {
        MessageWindow::ask(this, QStringLiteral("请输入一个值。"), MessageWindow::Warning,
                           MessageWindow::OK);
        editValue->setFocus();
        return;
    }
    if (missingChoice())
        return;
    if (refusedValue())
        return;
    const ConditionRow added =
        ConditionRow::condition(selectedWord(cbxField), selectedWord(cbxFactor), editValue->text());
    const int count = lvwLogic->topLevelItemCount();
    // Logic rows are skipped, and a duplicate must match field, operator and value exactly.
    for (int i = 0; i < count; ++i) {
        const ConditionRow row = rowOf(lvwLogic->topLevelItem(i));
        if (row.isLogic() || row.Caption != added.Caption || row.Op != added.Op ||
            row.Value != added.Value)
            continue;
        // The same condition entered again at the end confirms the dialog: Enter, Enter.
        if (i == count - 1 && !btnAddLogic->isHidden())
            btnOKClick();
        else
            MessageWindow::ask(this, QStringLiteral("该逻辑表达式已经存在。"),
                               MessageWindow::Information, MessageWindow::OK);
        return;
    }
    // The first condition needs no joining word. Any later one is preceded by the logic row the
    // user picks, and cancelling that choice adds nothing.
    if (count > 0) {
        // The relation chosen last is offered first: 1 means Or, 0 means And.
        const QStringList items = m_lastRelation == 1 ? QStringList{kLogicOr, kLogicAnd}
                                                      : QStringList{kLogicAnd, kLogicOr};
        QString answer;
        if (!ChoiceWindow::ask(this, QStringLiteral("选择框"),
                               QStringLiteral("请选择一个逻辑关系："), items, answer))
            return;
        m_lastRelation = answer == kLogicOr ? 1 : 0;
        appendRow(ConditionRow::logic(answer));
    }
    appendRow(added);
}

void TFrmQuerySet::btnModifyOKClick() {
    // With no row selected, nothing is written and modify mode is simply left.
    if (QTreeWidgetItem* item = selectedRow()) {
        // A refused value keeps the modification open for the user to correct.
        if (refusedValue())
            return;
        writeRow(item, ConditionRow::condition(selectedWord(cbxField), selectedWord(cbxFactor),
                                               editValue->text()));
    }
    leaveModifyMode();
}

// A row needs its field and its operator: without them it composes to text the database
// cannot run, and the remembered row would fail every later query.
bool TFrmQuerySet::missingChoice() {
    // The field is checked before the operator, so with both missing the user is asked for the
    // field first.
    ui::TFlatComboBox* missing = selectedWord(cbxField).isEmpty()    ? cbxField
                                 : selectedWord(cbxFactor).isEmpty() ? cbxFactor
                                                                     : nullptr;
    if (!missing)
        return false;
    MessageWindow::ask(this, missing == cbxField ? textChooseField() : textChooseOperator(),
                       MessageWindow::Warning, MessageWindow::OK);
    missing->setFocus();
    return true;
}

// A value that cannot go with the chosen field (the field composition will take for it) or
// operator (a list under an ordering) is refused with a warning, before it ever reaches the
// list.
bool TFrmQuerySet::refusedValue() {
    const QList<FieldDef> fields = m_dataSet ? m_dataSet->fields() : QList<FieldDef>();
    // An unknown caption falls back to the first field; with no fields at all an empty FieldDef is
    // checked instead.
    const FieldDef* field = conditionField(fields, selectedWord(cbxField));
    const QString refusal =
        valueRefusal(field ? *field : FieldDef(), selectedWord(cbxFactor), editValue->text());
    if (refusal.isEmpty())
        return false;
    MessageWindow::ask(this, refusal, MessageWindow::Warning, MessageWindow::OK);
    editValue->setFocus();
    return true;
}

void TFrmQuerySet::btnModifyCancelClick() {
    leaveModifyMode();
}

void TFrmQuerySet::leaveModifyMode() {
    // This restores the add button in the shared place.
    btnModifyOK->hide();
    btnModifyCancel->hide();
    btnAddLogic->show();
}

void TFrmQuerySet::btnClearLogicClick() {
    // All rows go at once, with no confirmation; the memo keeps its last text until the next
    // compose.
    lvwLogic->clear();
}

void TFrmQuerySet::btnOKClick() {
    // Composing comes before accepting, so SqlText and the 部分不等于 parts match the final list.
    ComposeExpression();
    accept();
}

void TFrmQuerySet::btnExitClick() {
    reject();
}

void TFrmQuerySet::btnHelpClick() {
    MessageWindow::ask(this, m_helpText, MessageWindow::Information, MessageWindow::OK);
}

void TFrmQuerySet::btnRunLogicClick() {
    ComposeExpression();
}

void TFrmQuerySet::pmnuSetFieldPopup(const QPoint& pos) {
    // Only the enabled states follow the selected row; with nothing selected the menu keeps its
    // previous states.
    if (const QTreeWidgetItem* item = selectedRow()) {
        const bool logic = rowOf(item).isLogic();
        mnuModifyLogic->menuAction()->setEnabled(logic);
        mnuModifyField->setEnabled(!logic);
    }
    // pos is in viewport coordinates, the frame customContextMenuRequested reports for a scroll
    // area.
    pmnuSetField->popup(lvwLogic->viewport()->mapToGlobal(pos));
}

void TFrmQuerySet::mnuAddFieldClick() {
    cbxField->setFocus();
}

void TFrmQuerySet::mnuModifyFieldClick() {
    QTreeWidgetItem* item = selectedRow();
    if (!item || rowOf(item).isLogic()) {
        MessageWindow::ask(this, kSelectRow, MessageWindow::Information, MessageWindow::OK);
        lvwLogic->setFocus();
        return;
    }
    const ConditionRow row = rowOf(item);
    btnModifyOK->show();
    btnModifyCancel->show();
    btnAddLogic->hide();
    // The flag keeps the field change from clearing the value; the value is set last, after both
    // combos.
    m_fillingFields = true;
    // findText gives -1 for a caption the combo does not offer (for example, a hidden field),
    // which leaves no field chosen.
    cbxField->setCurrentIndex(cbxField->findText(row.Caption, Qt::MatchExactly));
    cbxFactor->setCurrentIndex(cbxFactor->findText(row.Op, Qt::MatchExactly));
    m_fillingFields = false;
    editValue->setText(row.Value);
}

void TFrmQuerySet::mnuSetLogicClick(const QString& word) {
    // The word is written into the Logic column of the selected row.
    if (QTreeWidgetItem* item = selectedRow())
        item->setText(ColLogic, word);
}

void TFrmQuerySet::mnuDeleteFieldClick() {
    QTreeWidgetItem* item = selectedRow();
    if (!item) {
        MessageWindow::ask(this, kSelectRow, MessageWindow::Information, MessageWindow::OK);
        lvwLogic->setFocus();
        return;
    }
    // For example, with rows C0 L1 C2 L3 C4, deleting L3 also removes C4 (the row that moves into
    // index 3), which leaves C0 L1 C2.
    const int index = lvwLogic->indexOfTopLevelItem(item);
    if (rowOf(item).isLogic()) {
        // A logic row goes with the condition it joins on.
        if (MessageWindow::ask(this,
                               QStringLiteral("删除该逻辑关系，将同时删除与之关联的逻辑表达式。"
                                              "\r\n您确认继续吗？"),
                               MessageWindow::Confirmation,
                               MessageWindow::Yes | MessageWindow::No) != MessageWindow::mrYes)
            return;
        delete lvwLogic->takeTopLevelItem(index);
        if (index < lvwLogic->topLevelItemCount())
            delete lvwLogic->takeTopLevelItem(index);
        return;
    }
    if (MessageWindow::ask(this, QStringLiteral("您确认删除该逻辑表达式吗？"),
                           MessageWindow::Confirmation,
                           MessageWindow::Yes | MessageWindow::No) != MessageWindow::mrYes)
        return;
    // A condition goes with the logic row before it; the first one with the logic row after.
    delete lvwLogic->takeTopLevelItem(index);
    // Deleting C2 from C0 L1 C2 L3 C4 removes C2 and then L1, leaving C0 L3 C4. Deleting C0
    // removes C0 and then L1, which has moved to index 0.
    const int partner = index > 0 ? index - 1 : 0;
    if (partner < lvwLogic->topLevelItemCount())
        delete lvwLogic->takeTopLevelItem(partner);
}

void TFrmQuerySet::showTestDisplay() {
    ComposeExpression();
    QString text = memSQL->toPlainText();
    // The composed text is shown for reading; any edit made in the input window is not used.
    InputWindow::ask(this, QStringLiteral("测试信息"), QStringLiteral("查询语句"), text);
}

// ---- keys ------------------------------------------------------------------------------

bool TFrmQuerySet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The test is a mask, so Alt with other modifiers also opens the test display.
        if (key->key() == Qt::Key_F2 && (key->modifiers() & Qt::AltModifier)) {
            guarded(&TFrmQuerySet::showTestDisplay);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape cancels from any filtered control, even during a modification.
            reject();
            return true;
        }
        if (watched == editValue && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter adds the condition (even while a modification is pending, through the
            // hidden add button) and never reaches the edit.
            btnAddLogic->click();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == editValue) {
        // On release, the up arrow selects the whole value, so the next typing replaces it.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up)
            editValue->selectAll();
    }
    // Anything not handled above goes on to its target unchanged.
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrane::conditions
