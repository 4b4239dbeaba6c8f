/*
 * Builds a Qt query screen: a toolbar, a date range, a view selector, a hidden condition grid and
 * a result grid, then fills start-up values (system parameters, server date, print templates,
 * operator name) from the host service. A search asks for conditions through the hidden grid's
 * dialog, has QueryStatementBuilder turn the view, dates, conditions, operator and database kind
 * into one statement, runs it through the host under a wait hint and rebinds the result grid to
 * that view's dataset. Every button, key and combo action goes through run, which turns a thrown
 * std::exception into an error box or, once errors are silenced, into a status line and a log
 * entry. The state these methods share is m_currentView, which names the column-layout section;
 * m_queryRunning, which stops width saves during a query; m_operatorUnknown, which refuses
 * filtering and searching; and m_values, the start-up bounds.
 */
#include "query/TFrmKestrane.h"

#include "common/ErrorExplanation.h"
#include "common/ErrorLog.h"
#include "common/HostErrors.h"
#include "common/IniProfile.h"
#include "data/MemTable.h"
#include "data/RecordsetDataset.h"
#include "grid/TAdvDBGridEh.h"
#include "query/FieldCatalogues.h"
#include "query/ToolBarImages.h"
#include "query/WaitForHost.h"
#include "ui/TColor.h"
#include "ui/TFrmHint.h"
#include "ui/TRopWin.h"
#include "ui/modal/CommandBoundary.h"
#include "ui/modal/MessageBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::query {

namespace {

const QString kCaption = QStringLiteral("已勾兑验收单明细查询");
const QString kConditionTitle = QStringLiteral("已勾兑验收单明细查询条件");
const QString kFilterTitle = QStringLiteral("已勾兑验收单明细查询过滤");
// Also the prefix of every column-layout section in the user's ini file, followed by the view
// index.
const QString kFormName = QStringLiteral("FrmKestrane");
// Row shades; the cell callback picks between them by record number.
const QColor kOddRow(196, 196, 255);
const QColor kEvenRow(221, 221, 255);

// The design-time column set shown before the first query.
const char* const kDesignColumns[] = {
    "f_Bmbm", "f_Bmmc", "f_Rzrq", "f_Djh",  "f_Dnxh",   "f_Gysbm", "f_Csmc",  "f_Spbm", "f_Spmc",
    "f_Gjje", "f_Ygsl", "f_Ygws", "f_Ygje", "f_Fptjdh", "f_Gdrq",  "f_Gdrbm", "f_Gdrmc"};

// Places a label at a fixed position, then sizes it to its text so that the caller never has to
// give a width.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Starts on the client's date; FormCreate replaces it with the server's date once that is read.
QDateEdit* datePicker(QWidget* parent, const char* name, int x, int y) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setGeometry(x, y, 110, 21);
    picker->setDate(QDate::currentDate());
    return picker;
}

} // namespace

// The steps run in order: the datasets exist before the layout is built, and FormCreate runs last
// because it fills widgets that buildLayout creates (template list, date pickers). The
// application-wide filter lets the form see keys before its child controls do.
TFrmKestrane::TFrmKestrane(QWidget* owner, const module::HostContext& host)
    : module::TFrmBase(owner), m_host(host) {
    setObjectName(kFormName);
    setWindowTitle(kCaption);
    setFont(QFont(QStringLiteral("宋体"), 9));
    pnlMain = PanelMain;
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    buildDatasets();
    buildLayout();
    buildReports();
    qApp->installEventFilter(this);
    FormCreate();
}

// Without this the application would keep calling eventFilter on a destroyed form.
TFrmKestrane::~TFrmKestrane() {
    qApp->removeEventFilter(this);
}

HostService TFrmKestrane::host() const {
    return HostService(m_host.service.get());
}

// ---- layout ------------------------------------------------------------------------------

void TFrmKestrane::buildDatasets() {
    // Receives the system-parameter rows in FormCreate; the search never uses it.
    cdsquery = new MemTable(this);
    cdsquery->setObjectName(QStringLiteral("cdsquery"));
    CdsTemplate = new MemTable(this);
    CdsTemplate->setObjectName(QStringLiteral("CdsTemplate"));
    cdsWhere = new MemTable(this);
    cdsWhere->setObjectName(QStringLiteral("cdsWhere"));
    // Condition fields for every view except Submissions, which has its own set in cdsWhere1;
    // btnSearchClick picks between the two.
    cdsWhere->setFieldDefs(conditionFields(QueryView::Documents));
    cdsWhere1 = new MemTable(this);
    cdsWhere1->setObjectName(QStringLiteral("cdsWhere1"));
    cdsWhere1->setFieldDefs(conditionFields(QueryView::Submissions));
    // One dataset per view, stored at the view's integer value, so m_results[std::size_t(view)] in
    // showResult finds the dataset whose field definitions match that view's statement.
    for (int v = 0; v < kQueryViewCount; ++v) {
        auto* ds = new RecordsetDataset(this);
        ds->setObjectName(resultDatasetName(QueryView(v)));
        ds->setFieldDefs(resultFields(QueryView(v)));
        m_results[std::size_t(v)] = ds;
    }
    cdsPrint = new RecordsetDataset(this);
    cdsPrint->setObjectName(QStringLiteral("cdsPrint"));
}

void TFrmKestrane::buildToolBar() {
    ToolBar1 = new QToolBar(pnlMain);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setMovable(false);
    ToolBar1->setFixedHeight(37);
    // Each handler is a member-function pointer and name a string literal, so the connected lambda
    // can keep both for the life of the button.
    auto button = [this](const char* name, const QString& caption, int image, auto handler) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(toolBarImage(image));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(43, 35);
        b->setFocusPolicy(Qt::NoFocus);
        ToolBar1->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, name, handler] { run(name, handler); });
        return b;
    };
    btnSearch = button("btnSearch", QStringLiteral("查  询"), 0, &TFrmKestrane::btnSearchClick);
    btnSelect = button("btnSelect", QStringLiteral("选  择"), 1, &TFrmKestrane::btnSelectClick);
    btnCondition =
        button("btnCondition", QStringLiteral("条  件"), 2, &TFrmKestrane::btnConditionClick);
    // Its checked state mirrors whether the condition panel is shown; btnConditionClick keeps the
    // two in step.
    btnCondition->setCheckable(true);
    btnFilter = button("btnFilter", QStringLiteral("过  滤"), 3, &TFrmKestrane::btnFilterClick);
    ToolBar1->addSeparator();

    Panel2 = new QFrame(ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedSize(148, 35);
    Label25 = label(Panel2, "Label25", QStringLiteral("打印模板列表"), 2, 1);
    ChkTemplate = new QComboBox(Panel2);
    ChkTemplate->setObjectName(QStringLiteral("ChkTemplate"));
    ChkTemplate->setEditable(false);
    ChkTemplate->setGeometry(76, 0, 72, 17);
    chkNormal = new QRadioButton(QStringLiteral("普通打印"), Panel2);
    chkNormal->setObjectName(QStringLiteral("chkNormal"));
    chkNormal->setGeometry(0, 18, 74, 17);
    chktemp = new QRadioButton(QStringLiteral("模板打印"), Panel2);
    chktemp->setObjectName(QStringLiteral("chktemp"));
    chktemp->setGeometry(74, 18, 74, 17);
    // Template printing is the default choice.
    chktemp->setChecked(true);
    ToolBar1->addWidget(Panel2);

    btnPreview = button("btnPreview", QStringLiteral("预  览"), 4, &TFrmKestrane::btnPreviewClick);
    btnPrint = button("btnPrint", QStringLiteral("打  印"), 5, &TFrmKestrane::btnPrintClick);
    ToolBar1->addSeparator();
    btnHelp = button("btnHelp", QStringLiteral("助  手"), 6, &TFrmKestrane::btnHelpClick);
    ToolBar1->addSeparator();
    btnExit = button("btnExit", QStringLiteral("退  出"), 7, &TFrmKestrane::btnExitClick);
}

void TFrmKestrane::buildLayout() {
    // Shared by the condition panel, the date panel and the grid background.
    const QColor yellow = ui::toQColor(ui::kDesignYellow);
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buildToolBar();
    layout->addWidget(ToolBar1);

    MemoCondition = new QTextEdit(pnlMain);
    MemoCondition->setObjectName(QStringLiteral("MemoCondition"));
    MemoCondition->setReadOnly(true);
    MemoCondition->setFixedHeight(70);
    MemoCondition->setFrameShape(QFrame::NoFrame);
    MemoCondition->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoCondition->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoCondition->setLineWrapMode(QTextEdit::NoWrap);
    QFont memoFont(QStringLiteral("宋体"));
    memoFont.setPixelSize(12);
    MemoCondition->setFont(memoFont);
    MemoCondition->setStyleSheet(
        QStringLiteral("QTextEdit { background: %1; }").arg(yellow.name()));
    // Hidden until btnCondition or F4 toggles it.
    MemoCondition->hide();
    layout->addWidget(MemoCondition);

    Shape1 = new QFrame(pnlMain);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedHeight(1);
    Shape1->setStyleSheet(QStringLiteral("background: #008000;"));
    layout->addWidget(Shape1);

    Panel1 = new QFrame(pnlMain);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(53);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, yellow);
    Panel1->setPalette(pal);
    Label1 = label(Panel1, "Label1", QStringLiteral("勾兑日期："), 8, 7);
    FDTPStart = datePicker(Panel1, "FDTPStart", 76, 3);
    Label2 = label(Panel1, "Label2", QStringLiteral("到"), 192, 7);
    FDTPEnd = datePicker(Panel1, "FDTPEnd", 210, 3);
    Label3 = label(Panel1, "Label3", QStringLiteral("查询方式："), 8, 32);
    FCB = new QComboBox(Panel1);
    FCB->setObjectName(QStringLiteral("FCB"));
    FCB->setGeometry(76, 28, 110, 21);
    // The entries follow the QueryView order, so FCB's index converts straight to a QueryView.
    for (int v = 0; v < kQueryViewCount; ++v)
        FCB->addItem(QueryStatementBuilder::viewName(QueryView(v)));
    FCB->setCurrentIndex(0);
    // activated fires only on a user choice, not when FCB's index is set in code.
    connect(FCB, &QComboBox::activated, this, [this] { run("FCB", &TFrmKestrane::FCBChange); });
    // Never shown: it exists only for its query-condition dialog and the condition text it
    // produces.
    dgdview1 = new grid::TAdvDBGridEh(Panel1);
    dgdview1->setObjectName(QStringLiteral("dgdview1"));
    dgdview1->hide();
    layout->addWidget(Panel1);

    dgdView = new grid::TAdvDBGridEh(pnlMain);
    dgdView->setObjectName(QStringLiteral("dgdView"));
    dgdView->AutoSorted = true;
    // Several rows can be selected, to copy them out with Ctrl+C.
    dgdView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dgdView->setFooterColor(Qt::yellow);
    // The rules name the grid and its own title rows (those of its frozen part too): the
    // dialogs the grid owns are its children and must keep their own scheme.
    dgdView->setStyleSheet(
        QStringLiteral("QTableView#dgdView, QTableView#dgdView > QTableView { background: %1; }"
                       "QTableView#dgdView > QHeaderView::section,"
                       "QTableView#dgdView > QTableView > QHeaderView::section"
                       " { background: #008000; border: 1px solid #006000; }")
            .arg(yellow.name()));
    dgdView->setTitleFontColor(Qt::white);
    // Example: row index 0 is record 1, which is odd and gets kOddRow; row index 1 gets kEvenRow.
    dgdView->setCellParams([](int row, int, QColor& background, QColor&) {
        // Record numbers count from 1: odd records darker, even ones lighter.
        background = (row + 1) % 2 == 1 ? kOddRow : kEvenRow;
    });
    connect(dgdView, &grid::TAdvDBGridEh::ColWidthsChanged, this,
            [this] { run("dgdView", &TFrmKestrane::dgdViewColWidthsChanged); });
    // Stretch factor 1 gives the grid all the height the fixed-height panels leave.
    layout->addWidget(dgdView, 1);
    designTimeColumns();
    buildStatusArea();
    layout->addWidget(pnlStatus);

    RopWin = new ui::TRopWin(this);
    RopWin->setObjectName(QStringLiteral("RopWin"));
    RopWin->Font = QFont(QStringLiteral("宋体"), 9);
    RopWin->Lines = helpLines();
}

// Titles come from the Details view's field definitions; a design column name not found there gets
// an empty title.
void TFrmKestrane::designTimeColumns() {
    const QList<FieldDef> fields = resultFields(QueryView::Details);
    for (const char* name : kDesignColumns) {
        const int f = fieldIndexOf(fields, QString::fromLatin1(name));
        dgdView->addColumn(QString::fromLatin1(name), f >= 0 ? fields[f].displayLabel : QString());
    }
    dgdView->FitColumnWidths();
    // The first column's footer is static text, filled by showRecordCount with the record count.
    dgdView->column(0)->Footer.ValueType = grid::fvtStaticText;
    // Keeps the first column in place while the others scroll.
    dgdView->setFrozenCols(1);
}

void TFrmKestrane::buildStatusArea() {
    pnlStatus = new QFrame(pnlMain);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFixedHeight(22);
    auto* row = new QHBoxLayout(pnlStatus);
    row->setContentsMargins(4, 1, 4, 1);
    lblStatus = new QLabel(pnlStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    row->addWidget(lblStatus, 1);
    lblFilter = new QLabel(pnlStatus);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    row->addWidget(lblFilter);
    btnClearFilter = new QToolButton(pnlStatus);
    btnClearFilter->setObjectName(QStringLiteral("btnClearFilter"));
    btnClearFilter->setText(QStringLiteral("清除过滤"));
    btnClearFilter->setFocusPolicy(Qt::NoFocus);
    connect(btnClearFilter, &QToolButton::clicked, this,
            [this] { run("btnClearFilter", &TFrmKestrane::btnClearFilterClick); });
    row->addWidget(btnClearFilter);
    // Both filter widgets start hidden, because no dataset is bound yet.
    showFilterState();
}

// The template list shows whole names: it widens (and its panel with it) to the longest.
void TFrmKestrane::fitTemplateList() {
    QStyleOptionComboBox option;
    option.initFrom(ChkTemplate);
    option.editable = ChkTemplate->isEditable();
    const QRect field = ChkTemplate->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, ChkTemplate);
    // frame is everything that is not text room (borders and arrow). Example: a 72-pixel combo
    // with a 52-pixel edit field gives frame 20; a widest name of 90 pixels then gives width 114.
    const int frame = ChkTemplate->width() - field.width();
    int widest = 0;
    for (int i = 0; i < ChkTemplate->count(); ++i)
        widest =
            qMax(widest, ChkTemplate->fontMetrics().horizontalAdvance(ChkTemplate->itemText(i)));
    // The 4 pixels are slack beyond the measured text; the combo never shrinks below its current
    // width.
    const int width = qMax(ChkTemplate->width(), widest + frame + 4);
    // The panel grows by the same amount as the combo, e.g. 148 + (114 − 72) = 190, so the radio
    // buttons keep their places.
    Panel2->setFixedWidth(Panel2->width() + width - ChkTemplate->width());
    ChkTemplate->resize(width, ChkTemplate->height());
    // The drop-down list gets its own minimum so that long names are not cut in the popup either.
    ChkTemplate->view()->setMinimumWidth(widest + 16);
}

// ---- start-up ----------------------------------------------------------------------------

// A start-up read whose answer cannot be read (or that the host refuses) is told, and the
// start-up goes on as after a false answer: the screen opens in every case.
bool TFrmKestrane::readAtStart(const std::function<bool()>& read) {
    // Only std::exception is caught; the box shows ExplainError's wording of what() rather than
    // the raw text.
    try {
        return read();
    } catch (const std::exception& e) {
        ui::ShowError(this, ExplainError(QString::fromUtf8(e.what())));
        return false;
    }
}

void TFrmKestrane::FormCreate() {
    HostService service = host();
    QVariant errors;

    m_loader = std::make_unique<params::TMirvoClass>(m_host.service.get(), this);
    m_info.operCode = m_host.operatorCode;
    QString errorText;
    // The numbers select which system parameters the loader fetches into m_info; dbType, used
    // later by the search, comes from here.
    if (!m_loader->GetSysmsgInfo(m_info, params::TSysParamSet{0, 1, 3, 4, 12, 61, 100},
                                 errorText)) {
        ui::ShowError(this, ExplainError(errorText));
        // The loader's words are about a missing value; the clerk needs to hear why.
        if (m_loader->operatorUnknown()) {
            m_operatorUnknown = true;
            ui::ShowError(this, textUnknownOperator(m_host.operatorCode));
        }
        // With no parameters the rest of the start-up is skipped, so the dates, templates,
        // operator name and bounds stay as first set.
        return;
    }

    QString text;
    if (readAtStart([&] { return service.GetCurrentDate(text, errors); }))
        m_values.printDate = text.left(8);
    if (readAtStart([&] { return service.GetCurrentDateTime(text, errors); }))
        m_values.printTime = text.mid(8, 6);

    if (readAtStart([&] {
            return service.OpenQuery(QueryStatementBuilder::templateListStatement(), *CdsTemplate,
                                     errors);
        }) &&
        !CdsTemplate->isEmpty()) {
        // One entry per template row, in the order the host returns them; the first is
        // preselected.
        for (CdsTemplate->first(); !CdsTemplate->eof(); CdsTemplate->next())
            ChkTemplate->addItem(CdsTemplate->fieldText(u"f_Reportname"));
        ChkTemplate->setCurrentIndex(0);
        fitTemplateList();
    } else {
        // Index -1 means no template is chosen when the read failed or found no rows.
        ChkTemplate->setCurrentIndex(-1);
    }

    {
        MemTable operatorTable;
        readAtStart([&] {
            if (!service.OpenQuery(
                    QueryStatementBuilder::operatorNameStatement(m_host.operatorCode),
                    operatorTable, errors)) {
                ShowHostErrors(this, errors);
                return false;
            }
            // An operator without a name row is shown by code instead.
            m_values.operatorName =
                operatorTable.isEmpty() ? m_host.operatorCode : operatorTable.fieldText(u"f_zymc");
            return true;
        });
    }

    // Matches FCB's initial index 0, so layoutSection names section 0 until FCBChange runs.
    m_currentView = 1;
    // The date is read again here because the earlier read only stored the first eight characters
    // for printing; this one becomes the search's upper bound.
    if (!readAtStart([&] { return service.GetCurrentDate(text, errors); })) {
        ui::ShowError(this, QStringLiteral("取系统当前日期时出错!"));
        return;
    }
    m_values.serverDate = text;
    // A text that does not parse gives an invalid QDate, and the pickers then keep the client's
    // date.
    const QDate today(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    if (today.isValid()) {
        // The default range runs from the first of the current month to today.
        FDTPStart->setDate(QDate(today.year(), today.month(), 1));
        FDTPEnd->setDate(today);
    }

    if (!readAtStart([&] { return service.GetSysParams(*cdsquery, errors); }))
        return;
    // Looks up the system-start-month parameter by name, matched as a partial key; without it
    // startYearMonth stays invalid and btnSearchClick skips that check.
    if (cdsquery->locate(u"f_Csmc", QStringLiteral("qyny"), MemTable::LocatePartialKey))
        m_values.startYearMonth = cdsquery->fieldText(u"f_Csz");
    else
        ui::ShowError(this, QStringLiteral("取系统启用日期时出错!"));
}

// ---- commands ----------------------------------------------------------------------------

QString TFrmKestrane::layoutSection() const {
    // m_currentView counts from 1, so the section is kFormName plus the FCB index, e.g. view 3
    // (Items) gives "FrmKestrane2".
    return kFormName + QString::number(m_currentView - 1);
}

void TFrmKestrane::refreshConditionText() {
    // The panel's lines are the grid's condition text (one empty line when there are no
    // conditions) and then the date line, set at once: appending to an empty box would write
    // the first piece into the box's only line instead of adding a line.
    QString text = dgdview1->ConditionText(QString());
    // Example: "A\r\nB\r\n" becomes "A\r\nB", then "A\nB", and the panel shows A, B and the date
    // line as three lines.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString dateLine = QStringLiteral("勾兑日期:从") +
                             FDTPStart->date().toString("yyyyMMdd") + QStringLiteral(" 到 ") +
                             FDTPEnd->date().toString("yyyyMMdd");
    MemoCondition->setPlainText(text + u'\n' + dateLine);
}

bool TFrmKestrane::conditionPanelShown() const {
    return !MemoCondition->isHidden();
}

void TFrmKestrane::btnConditionClick() {
    // The button's checked state is read back from the panel, not toggled on its own, so the two
    // cannot drift apart.
    MemoCondition->setVisible(!conditionPanelShown());
    btnCondition->setChecked(conditionPanelShown());
    refreshConditionText();
}

void TFrmKestrane::btnSelectClick() {
    dgdView->ChooseColumns();
    // The chosen columns are stored at once under the current view's section.
    dgdView->SaveColumnLayout(kUserIniFile, layoutSection(), QString());
}

void TFrmKestrane::btnFilterClick() {
    if (refusedForUnknownOperator())
        return;
    try {
        // A cancelled dialog leaves the count, the condition text and the filter label as they
        // were.
        if (!dgdView->FilterDialog(kFilterTitle, QString(), false))
            return;
        showRecordCount();
        refreshConditionText();
        showFilterState();
    } catch (...) {
        // Whatever goes wrong in a filter stays quiet: the grid keeps what it showed.
    }
}

void TFrmKestrane::btnClearFilterClick() {
    // Both the grid's condition rows and the dataset's filter are reset; showFilterState then
    // hides the label and the button.
    dgdView->FilterConditions.clear();
    if (Dataset* data = dgdView->dataSet()) {
        data->setFiltered(false);
        data->setFilterText(QString());
    }
    showRecordCount();
    refreshConditionText();
    showFilterState();
}

void TFrmKestrane::showRecordCount() {
    if (grid::TColumnEh* first = dgdView->column(0)) {
        // Example: 12 records show "合计:12条"; with no dataset bound the count is 0.
        const int count = dgdView->dataSet() ? dgdView->dataSet()->recordCount() : 0;
        first->Footer.Value =
            QStringLiteral("合计:") + QString::number(count) + QStringLiteral("条");
    }
    // The footer lives in the viewport, so it is repainted explicitly.
    dgdView->viewport()->update();
}

// The filter in force, in the words of its rows, beside the button that drops it; nothing
// when the rows shown are not filtered.
void TFrmKestrane::showFilterState() {
    const Dataset* data = dgdView->dataSet();
    // All four must hold: a bound dataset, filtering on, a non-blank filter text and at least one
    // condition row.
    const bool filtered = data && data->isFiltered() && !data->filterText().trimmed().isEmpty() &&
                          !dgdView->FilterConditions.isEmpty();
    QString words;
    if (filtered)
        for (const conditions::ConditionRow& row : dgdView->FilterConditions)
            words += row.isLogic() ? QString(u' ' + row.Logic + u' ')
                                   : QString(row.Caption + u' ' + row.Op + u' ' + row.Value);
    lblFilter->setText(filtered ? QStringLiteral("过滤：") + words : QString());
    // The tooltip carries the full text, which a narrow label may cut.
    lblFilter->setToolTip(lblFilter->text());
    lblFilter->setVisible(filtered);
    btnClearFilter->setVisible(filtered);
}

void TFrmKestrane::btnHelpClick() {
    RopWin->ShowPopup(this);
}

void TFrmKestrane::btnExitClick() {
    close();
}

void TFrmKestrane::FCBChange() {
    // A blank entry falls back to the first view.
    if (FCB->currentText().trimmed().isEmpty())
        FCB->setCurrentIndex(0);
    // Kept one above the index, as layoutSection expects.
    m_currentView = FCB->currentIndex() + 1;
    const QString name = FCB->currentText();
    int found = -1;
    for (int i = 0; i < ChkTemplate->count(); ++i)
        if (ChkTemplate->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    ChkTemplate->setCurrentIndex(found);
}

void TFrmKestrane::dgdViewColWidthsChanged() {
    // While a query rebuilds and fits the columns, width changes are not saved, so the user's
    // stored widths survive for loadLayout to restore.
    if (!m_queryRunning)
        dgdView->SaveColumnLayout(kUserIniFile, layoutSection(), QString());
}

void TFrmKestrane::loadLayout() {
    // Uses the FCB index directly, which equals m_currentView − 1 once FCBChange has run.
    dgdView->LoadColumnLayout(kUserIniFile, kFormName + QString::number(FCB->currentIndex()),
                              QString());
}

// ---- keys --------------------------------------------------------------------------------

// The form sees every key meant for its own controls first (dialogs it opens are other
// windows and keep their keys); the key then goes on to the control.
bool TFrmKestrane::eventFilter(QObject* watched, QEvent* e) {
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(e);
        // Only keys for this form's own window count; widgets in a separate dialog window are
        // ignored.
        if ((widget == this || isAncestorOf(widget)) && widget->window() == window()) {
            if (e->type() == QEvent::KeyRelease) {
                // A release clears the memory, so the next press, even of the same key, fires
                // again.
                m_lastKey = {};
            } else {
                // A key no control takes travels up to the parents as the same event: the
                // form runs its shortcut once, for the first receiver.
                const SeenKey current{key, key->key(), key->modifiers(), key->timestamp()};
                // The same QKeyEvent, with the same key, modifiers and timestamp, passing a parent
                // is a repeat; an auto-repeat press carries a new timestamp and fires again.
                if (!(current == m_lastKey)) {
                    m_lastKey = current;
                    FormKeyDown(key);
                }
            }
        }
    }
    // The event is never consumed here; the base class decides.
    return module::TFrmBase::eventFilter(watched, e);
}

void TFrmKestrane::FormKeyDown(QKeyEvent* e) {
    // Ctrl+P and Ctrl+V are checked first; the switch below looks at the key alone.
    if (e->modifiers() & Qt::ControlModifier) {
        if (e->key() == Qt::Key_P)
            run("btnPrint", &TFrmKestrane::btnPrintClick);
        else if (e->key() == Qt::Key_V)
            run("btnPreview", &TFrmKestrane::btnPreviewClick);
    }
    switch (e->key()) {
    case Qt::Key_Escape:
        run("btnExit", &TFrmKestrane::btnExitClick);
        break;
    case Qt::Key_F1:
        run("btnHelp", &TFrmKestrane::btnHelpClick);
        break;
    case Qt::Key_F2:
        run("btnSearch", &TFrmKestrane::btnSearchClick);
        break;
    case Qt::Key_F3:
        run("btnSelect", &TFrmKestrane::btnSelectClick);
        break;
    case Qt::Key_F4:
        run("btnCondition", &TFrmKestrane::btnConditionClick);
        break;
    case Qt::Key_F5:
        run("btnFilter", &TFrmKestrane::btnFilterClick);
        break;
    default:
        break;
    }
}

// ---- commands and their failures ---------------------------------------------------------

void TFrmKestrane::run(const char* name, void (TFrmKestrane::*command)()) {
    // The command runs inside ui::runCommand's boundary; only std::exception is turned into a
    // message here.
    ui::runCommand(this, [this, name, command] {
        try {
            (this->*command)();
        } catch (const std::exception& e) {
            // Until the first query an error box tells of the failure. After it the boxes
            // stay silent, as the wait hint has always left them; the screen still says what
            // failed, in its status area, and keeps it in the user's log.
            const QString text = QString::fromUtf8(e.what());
            // Either branch writes the log; only the silenced one also reports on the status line.
            if (ui::topLevelErrorsSilenced()) {
                reportSilencedFailure(QString::fromLatin1(name), text);
            } else {
                AppendErrorLog(m_host.operatorCode, QString::fromLatin1(name), text);
                ui::ShowError(this, ExplainError(text));
            }
        }
    });
}

void TFrmKestrane::reportSilencedFailure(const QString& command, const QString& text) {
    const bool logged = AppendErrorLog(m_host.operatorCode, command, text);
    // The status line has room for the sentence; the technical text is in the log.
    const QString sentence = ExplainError(text).section(QStringLiteral("\r\n\r\n"), 0, 0);
    showStatus(
        QStringLiteral("操作没有完成：%1%2")
            .arg(sentence.simplified(), logged ? QStringLiteral("（已记入日志）") : QString()),
        true);
}

void TFrmKestrane::showStatus(const QString& text, bool failure) {
    lblStatus->setText(text);
    lblStatus->setToolTip(text);
    // Failures are shown in red; a normal status clears the colour.
    lblStatus->setStyleSheet(failure ? QStringLiteral("color: #C00000;") : QString());
}

// ---- the query ---------------------------------------------------------------------------

bool TFrmKestrane::refusedForUnknownOperator() {
    // A code without permission rows sees every unit, so an unknown code must not get as far
    // as a statement: it would see every unit's rows.
    if (!m_operatorUnknown)
        return false;
    ui::ShowError(this, textUnknownOperator(m_host.operatorCode));
    return true;
}

// The order is: date checks, condition dialog, statement, host call, result display.
void TFrmKestrane::btnSearchClick() {
    if (refusedForUnknownOperator())
        return;
    const QString startMonth = FDTPStart->date().toString(QStringLiteral("yyyyMM"));
    const QString start = FDTPStart->date().toString(QStringLiteral("yyyyMMdd"));
    const QString end = FDTPEnd->date().toString(QStringLiteral("yyyyMMdd"));
    // A bound the start-up could not read has nothing to compare with: no check then.
    if (m_values.startYearMonth.isValid() && startMonth < m_values.startYearMonth.toString()) {
        ui::ShowError(this, QStringLiteral("开始日期不应小于系统启用日期"));
        return;
    }
    // serverDate holds the YYYYMMDD text read at start-up; an invalid value skips the check.
    if (m_values.serverDate.isValid() && end > m_values.serverDate.toString()) {
        ui::ShowError(this, QStringLiteral("结束日期不应大于系统当前日期"));
        return;
    }
    if (start > end) {
        ui::ShowError(this, QStringLiteral("开始日期不应大于结束日期"));
        return;
    }

    // Set before the hint appears and cleared by the guard on every return, so cancelling the
    // dialog or failing at the host also clears it and reloads the layout.
    m_queryRunning = true;
    // The hint frees itself when closed; a guarded pointer sees that.
    QPointer<ui::TFrmHint> hint;
    // The QPointer reads null once the hint has destroyed itself, and delete of null does nothing,
    // so freeHint may run both in the failure path and again in the guard.
    auto freeHint = [&hint] { delete hint.data(); };
    auto cleanUp = qScopeGuard([&] {
        freeHint();
        loadLayout();
        m_queryRunning = false;
    });

    hint = new ui::TFrmHint(this);
    hint->show();
    hint->repaint();

    const auto view = QueryView(FCB->currentIndex());
    // The Submissions view asks its own set of conditions; every other view uses the Documents
    // set.
    dgdview1->setDataSet(view == QueryView::Submissions ? cdsWhere1 : cdsWhere);
    // Hidden so it does not cover the modal condition dialog; shown again once the user confirms.
    hint->hide();

    QString condition;
    if (!dgdview1->QueryConditionDialog(condition, kConditionTitle, QString(), QString(),
                                        QString()))
        return;

    hint->show();
    hint->repaint();
    refreshConditionText();

    QueryStatementRequest request;
    request.view = view;
    request.start = FDTPStart->date();
    request.end = FDTPEnd->date();
    request.condition = condition;
    request.operatorCode = m_host.operatorCode;
    request.dbKind = m_info.dbType;
    // build returns an empty text when the view has no statement for dbKind, a date is invalid or
    // the months run backwards; that text goes to the host as it is.
    const QString sql = QueryStatementBuilder::build(request);

    std::shared_ptr<Recordset> recordset;
    QVariant errors;
    bool answered = false;
    bool cancelled = false;
    {
        // The wait object lives only for the host call; cancelled() is read before it is
        // destroyed.
        const WaitForHost wait(hint, m_host.service.get());
        answered = host().QueryData(sql, recordset, errors);
        cancelled = wait.cancelled();
    }
    if (!answered) {
        freeHint();
        // A cancelled query is only noted in the status line; a real failure is shown and its text
        // logged.
        if (cancelled)
            showStatus(QStringLiteral("查询已取消，表格中的结果没有改变。"));
        else
            AppendErrorLog(m_host.operatorCode, QStringLiteral("btnSearch"),
                           ShowHostErrors(this, errors));
        return;
    }
    // Reached only with an answer; the guard then frees the hint, restores the layout and clears
    // m_queryRunning.
    showResult(view, std::move(recordset));
}

void TFrmKestrane::showResult(QueryView view, std::shared_ptr<Recordset> recordset) {
    dgdView->setFrozenCols(0);
    dgdView->clearColumns();

    RecordsetDataset* ds = m_results[std::size_t(view)];
    // The old rows are released first, the grid bound, the dataset created from its field
    // definitions, and only then is the new recordset attached.
    ds->setRecordset(nullptr);
    dgdView->setDataSet(ds);
    ds->createDataSet();
    ds->setRecordset(std::move(recordset));

    const QList<FieldDef> fields = ds->fields();
    // Columns follow the order of the result's fields, not the design-time set.
    for (const FieldDef& field : fields)
        dgdView->addColumn(field.name, field.displayName());
    // Designed widths fit the titles and the data; the user's own widths come back from the
    // layout afterwards.
    dgdView->FitColumnWidths();

    const QStringList sums = sumFooterFields(view);
    for (int i = 0; i < dgdView->columnCount(); ++i) {
        grid::TColumnEh* column = dgdView->column(i);
        column->Title.TitleButton = true;
        column->Title.SortMarker = grid::smNoneEh;
        column->Title.SortIndex = 0;
        // The first column's footer holds the record count; if its field is also a sum field, the
        // sum check below wins.
        if (i == 0)
            column->Footer.ValueType = grid::fvtStaticText;
        // Sum fields are matched to column names ignoring case.
        if (sums.contains(column->FieldName, Qt::CaseInsensitive))
            column->Footer.ValueType = grid::fvtSum;
    }
    dgdView->AutoSorted = true;
    dgdView->OptionsEh = grid::dghAutoSortMarking | grid::dghMultiSortMarking;
    // Sort markers reset with every result, so an old sort does not show on new columns.
    dgdView->ClearSortMarkers();
    dgdView->recalcFooters();
    showRecordCount();
    refreshConditionText();
    showFilterState();
}

// ---- help --------------------------------------------------------------------------------

QStringList TFrmKestrane::helpLines() {
    // The shortcut list matches FormKeyDown; the lines below add each view's fields in the form
    // [cdsPrint."name"].
    QStringList lines{QStringLiteral("快捷键:"),
                      QStringLiteral("     助  手: F1             "),
                      QStringLiteral("     查  询: F2             "),
                      QStringLiteral("     选  择: F3             "),
                      QStringLiteral("     条  件: F4             "),
                      QStringLiteral("     过  滤: F5             "),
                      QStringLiteral("     预  览: Ctrl+V         "),
                      QStringLiteral("     打  印: Ctrl+P         "),
                      QStringLiteral("     退  出: Escape         "),
                      QString(),
                      QStringLiteral("报表名称:已勾兑验收单")};
    for (int v = 0; v < kQueryViewCount; ++v) {
        const auto view = QueryView(v);
        lines << QueryStatementBuilder::viewName(view) + QStringLiteral("数据项:");
        const QList<FieldDef> fields = resultFields(view);
        // Fields are listed two per line; e.g. five fields give three lines, the last with one
        // field.
        for (qsizetype i = 0; i < fields.size(); i += 2) {
            QString line;
            for (qsizetype j = i; j < qMin(i + 2, fields.size()); ++j)
                line += QStringLiteral("     %1:[cdsPrint.\"%2\"]")
                            .arg(fields[j].displayLabel, fields[j].name)
                            .leftJustified(36);
            // Trailing padding is dropped and a five-blank indent put in front.
            lines << line.trimmed().prepend(QStringLiteral("     "));
        }
    }
    return lines;
}

} // namespace kestrane::query
