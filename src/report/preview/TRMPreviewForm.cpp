/*
 * Builds the preview window: a toolbar, the TRMPreview control and a status line, all working on
 * the report the TRMPreviewHost holds. Toolbar actions are collected into groups with a separator
 * before each group after the first. applyButtons shows each action according to the report's
 * PreviewButtons bits and hides a separator whose group shows nothing. The control's pageChanged
 * and statusChanged signals drive showStatus, which mirrors page, zoom, radios and print
 * availability back into the widgets. Keys reach handleKey through an event filter. Opening,
 * appending, saving, exporting, printing and page set-up go through the host, the file dialogs,
 * the export driver and the report printer, and the control is told when the pages change.
 */
#include "report/preview/TRMPreviewForm.h"

#include "report/export/TRMExportDriver.h"
#include "report/export/TRMExportFilter.h"
#include "report/export/TRMExportFilterRegistry.h"
#include "report/model/TRMEMFPages.h"
#include "report/model/TRMReportDesign.h"
#include "report/preview/TRMDataConversionForm.h"
#include "report/preview/TRMPageSetupForm.h"
#include "report/preview/TRMPaperFit.h"
#include "report/preview/TRMPreview.h"
#include "report/preview/TRMPreviewFileDialogs.h"
#include "report/preview/TRMPreviewHost.h"
#include "report/print/TRMPrinterList.h"
#include "report/print/TRMReportPrinter.h"
#include "ui/modal/MessageBox.h"
#include "ui/modal/ModalRunner.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>
#include <tuple>

namespace kestrane::report {

namespace {

// The zoom combo's entries: the percentages, then the modes.
const int kPercents[] = {200, 150, 100, 75, 50, 25, 10};
// Must equal the number of entries in kPercents. zoomChosen and showStatus use it to split the
// zoom combo's percentage entries from its mode entries.
constexpr int kPercentEntries = 7;
// In the same order as zoomEntries lists the mode names after the percentages, so combo index
// kPercentEntries + i picks kModeEntries[i].
const TRMZoomMode kModeEntries[] = {TRMZoomMode::PageWidth, TRMZoomMode::OnePage,
                                    TRMZoomMode::TwoPages, TRMZoomMode::PrinterResolution};

// An action without this property always shows. One whose value is 0 or below never shows. Any
// other shows only when that bit is set in PreviewButtons.
const char* const kButtonFlag = "previewButton"; // the PreviewButtons flag an action needs

QString percentText(int percent) {
    return QString::number(percent) + u'%';
}

} // namespace

QStringList TRMPreviewForm::zoomEntries() {
    // Eleven texts: "200%" down to "10%" in kPercents order, then the four mode names. zoomChosen
    // reads the combo index against this order.
    QStringList entries;
    for (int percent : kPercents)
        entries << percentText(percent);
    entries << QStringLiteral("页面宽度") << QStringLiteral("整页") << QStringLiteral("双页")
            << QStringLiteral("打印机分辨率");
    return entries;
}

QString TRMPreviewForm::captionFor(const TRMReportDesign& report) {
    // Falls back from the title to the file-name part of FileName, then to the untitled text. For
    // example, an empty title with FileName ending in "sales.rmp" gives the caption text followed
    // by " - sales.rmp".
    QString name = report.Title();
    if (name.isEmpty())
        name = QFileInfo(report.FileName).fileName();
    if (name.isEmpty())
        name = textUntitled();
    return textCaption() + QStringLiteral(" - ") + name;
}

TRMPreviewForm::TRMPreviewForm(TRMPreviewHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_preview(new TRMPreview(this)),
      m_toolBar(new QToolBar(QStringLiteral("预览工具栏"), this)) {
    setObjectName(QStringLiteral("TRMPreviewForm"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(captionFor(report()));
    // The open and save dialogs start in the report's preview folder.
    m_preview->InitialDir = report().PreviewInitialDir;

    makeToolBar();
    makePageMenu();
    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_status = new QLabel(statusBar);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    statusBar->addWidget(m_status, 1);
    statusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);
    layout->addWidget(statusBar);

    connect(m_preview, &TRMPreview::pageChanged, this, &TRMPreviewForm::showStatus);
    connect(m_preview, &TRMPreview::statusChanged, this, &TRMPreviewForm::showStatus);
    connect(m_preview->surface(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_pageMenu->popup(m_preview->surface()->mapToGlobal(at)); });

    // The initial zoom is set before the host is connected. showStatus runs after both, so the
    // page edit, zoom text and radios match the control from the start.
    applyButtons();
    applyInitialZoom();
    m_preview->connectHost(&m_host);
    showStatus();

    // The filter goes on the form and on every child widget that exists at this point, so keys
    // pressed in the toolbar edits or on the preview surface reach handleKey. Widgets created
    // later are not covered.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    resize(1000, 760);
    setWindowState(Qt::WindowMaximized);
    m_preview->surface()->setFocus();
}

TRMPreviewForm::~TRMPreviewForm() = default;

TRMReportDesign& TRMPreviewForm::report() const {
    return m_host.report();
}

// --- toolbar and menu ----------------------------------------------------------------------------

QToolButton* TRMPreviewForm::addButton(const QString& name, const QString& hint,
                                       void (TRMPreviewForm::*command)(), const QString& text) {
    // Adds a button to the last group. Its text falls back to the hint. It never takes focus, so a
    // click leaves focus where it was. A null command leaves the button unconnected for the caller
    // to wire.
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(name);
    button->setText(text.isEmpty() ? hint : text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (command)
        connect(button, &QToolButton::clicked, this, command);
    // m_groups must already hold a group, which is why makeToolBar calls group() before adding
    // anything.
    m_groups.last() << m_toolBar->addWidget(button);
    return button;
}

void TRMPreviewForm::makeToolBar() {
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    // Starts a new group. Every group after the first gets a separator before it, so
    // m_separators[g - 1] belongs to group g, the pairing applyButtons relies on.
    auto group = [this] {
        if (!m_groups.isEmpty())
            m_separators << m_toolBar->addSeparator();
        m_groups.append(QList<QAction*>());
    };

    group(); // zoom
    m_zoom = new QComboBox(m_toolBar);
    m_zoom->setObjectName(QStringLiteral("cmbZoom"));
    m_zoom->setToolTip(QStringLiteral("显示比例"));
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    // Enter reads the typed text as it stands: no entry is picked or completed for it.
    m_zoom->setDuplicatesEnabled(true);
    m_zoom->setCompleter(nullptr);
    m_zoom->addItems(zoomEntries());
    m_zoom->setFixedWidth(90);
    connect(m_zoom, &QComboBox::activated, this, &TRMPreviewForm::zoomChosen);
    connect(m_zoom->lineEdit(), &QLineEdit::returnPressed, this, &TRMPreviewForm::zoomTyped);
    QAction* zoomAction = m_toolBar->addWidget(m_zoom);
    // The zoom combo shows only when pbZoom is set.
    zoomAction->setProperty(kButtonFlag, int(pbZoom));
    m_groups.last() << zoomAction;

    // The magnifier, the three zoom radios and the navigation widgets get no flag, so they always
    // show.
    QToolButton* magnifier =
        addButton(QStringLiteral("btnMagnifier"), QStringLiteral("放大镜"), nullptr);
    magnifier->setCheckable(true);
    connect(magnifier, &QToolButton::toggled, m_preview, &TRMPreview::setMagnifier);
    const std::pair<const char*, TRMZoom> radios[] = {
        {"btnOnePage", {TRMZoomMode::OnePage, 100}},
        {"btn100", {TRMZoomMode::Percent, 100}},
        {"btnPageWidth", {TRMZoomMode::PageWidth, 100}},
    };
    const QString radioTexts[] = {QStringLiteral("整页"), QStringLiteral("100%"),
                                  QStringLiteral("页宽")};
    const QString radioHints[] = {QStringLiteral("整页"), QStringLiteral("100%"),
                                  QStringLiteral("页面宽度")};
    // Each radio sets its zoom on click. Auto-exclusivity keeps at most one of them down.
    for (int i = 0; i < 3; ++i) {
        QToolButton* radio =
            addButton(QString::fromLatin1(radios[i].first), radioHints[i], nullptr, radioTexts[i]);
        radio->setCheckable(true);
        radio->setAutoExclusive(true);
        const TRMZoom zoom = radios[i].second;
        connect(radio, &QToolButton::clicked, this, [this, zoom] { m_preview->setZoom(zoom); });
    }

    group(); // navigation
    const auto arrow = [this](QToolButton* button, QStyle::StandardPixmap icon) {
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    arrow(addButton(QStringLiteral("btnFirst"), QStringLiteral("第一页"), nullptr),
          QStyle::SP_MediaSkipBackward);
    arrow(addButton(QStringLiteral("btnPrev"), QStringLiteral("上一页"), nullptr),
          QStyle::SP_MediaSeekBackward);
    m_pageEdit = new QLineEdit(m_toolBar);
    m_pageEdit->setObjectName(QStringLiteral("edtPage"));
    m_pageEdit->setFixedWidth(40);
    connect(m_pageEdit, &QLineEdit::returnPressed, this, &TRMPreviewForm::pageTyped);
    m_groups.last() << m_toolBar->addWidget(m_pageEdit);
    arrow(addButton(QStringLiteral("btnNext"), QStringLiteral("下一页"), nullptr),
          QStyle::SP_MediaSeekForward);
    arrow(addButton(QStringLiteral("btnLast"), QStringLiteral("最后一页"), nullptr),
          QStyle::SP_MediaSkipForward);
    // Navigation buttons are looked up by object name after they are made, and wired to the
    // control's page moves, which clamp to the page range.
    connect(m_toolBar->findChild<QToolButton*>(QStringLiteral("btnFirst")), &QToolButton::clicked,
            m_preview, &TRMPreview::firstPage);
    connect(m_toolBar->findChild<QToolButton*>(QStringLiteral("btnPrev")), &QToolButton::clicked,
            m_preview, &TRMPreview::prevPage);
    connect(m_toolBar->findChild<QToolButton*>(QStringLiteral("btnNext")), &QToolButton::clicked,
            m_preview, &TRMPreview::nextPage);
    connect(m_toolBar->findChild<QToolButton*>(QStringLiteral("btnLast")), &QToolButton::clicked,
            m_preview, &TRMPreview::lastPage);

    group(); // find
    QToolButton* find = addButton(QStringLiteral("btnFind"), QStringLiteral("查找文本"), nullptr,
                                  QStringLiteral("查找"));
    connect(find, &QToolButton::clicked, m_preview, &TRMPreview::find);
    // last() of the group is the action that holds the button just added.
    m_groups.last().last()->setProperty(kButtonFlag, int(pbFind));

    group(); // files and conversion
    // Name, hint, the shorter text on the button, the flag that shows it, the command.
    const std::tuple<const char*, QString, QString, int, void (TRMPreviewForm::*)()> files[] = {
        {"btnOpen", QStringLiteral("打开报表"), QStringLiteral("打开"), pbLoad,
         &TRMPreviewForm::openReports},
        {"btnSave", QStringLiteral("保存报表"), QStringLiteral("保存"), pbSave,
         &TRMPreviewForm::saveReport},
        {"btnSuperExp", QStringLiteral("超级数据格式转换"), QStringLiteral("数据转换"), pbSuperExp,
         &TRMPreviewForm::convertData},
        {"btnSaveToXLS", QStringLiteral("保存为excel格式文件"), QStringLiteral("Excel"),
         pbSaveToXLS, &TRMPreviewForm::exportToWorkbook},
    };
    // Each file button gets its command through addButton, and its flag goes on the action just
    // added.
    for (const auto& [name, hint, text, flag, command] : files) {
        addButton(QString::fromLatin1(name), hint, command, text);
        m_groups.last().last()->setProperty(kButtonFlag, flag);
    }

    group(); // print and page set-up
    addButton(QStringLiteral("btnPrint"), QStringLiteral("打印报表"), &TRMPreviewForm::print,
              QStringLiteral("打印"));
    m_groups.last().last()->setProperty(kButtonFlag, int(pbPrint));
    // The print toolbar action joins the popup's print entries in m_printActions, which showStatus
    // enables only when printing is possible.
    m_printActions << m_groups.last().last();
    addButton(QStringLiteral("btnPageSetup"), QStringLiteral("页面设置"),
              &TRMPreviewForm::pageSetup);
    m_groups.last().last()->setProperty(kButtonFlag, int(pbPageSetup));

    group(); // design: there is no designer in this system, so it never shows
    addButton(QStringLiteral("btnDesign"), QStringLiteral("修改报表"), nullptr,
              QStringLiteral("修改"));
    m_groups.last().last()->setProperty(kButtonFlag, -1);

    group(); // close
    QToolButton* exit = addButton(QStringLiteral("btnExit"), QStringLiteral("关闭预览"), nullptr,
                                  QStringLiteral("关闭"));
    // Closing through the button ends the dialog with OK, as every other way out does.
    connect(exit, &QToolButton::clicked, this, &QDialog::accept);
    m_groups.last().last()->setProperty(kButtonFlag, int(pbExit));
}

void TRMPreviewForm::makePageMenu() {
    // Context menu of the preview surface: the combo's percentages, three fit modes, then two
    // print entries that follow print availability.
    m_pageMenu = new QMenu(this);
    m_pageMenu->setObjectName(QStringLiteral("PopupMenu"));
    for (int percent : kPercents)
        m_pageMenu->addAction(percentText(percent), this, [this, percent] {
            m_preview->setZoom({TRMZoomMode::Percent, percent});
        });
    m_pageMenu->addAction(QStringLiteral("页宽(&P)"), this, [this] {
        m_preview->setZoom({TRMZoomMode::PageWidth, 100});
    });
    m_pageMenu->addAction(QStringLiteral("整页(&W)"), this, [this] {
        m_preview->setZoom({TRMZoomMode::OnePage, 100});
    });
    m_pageMenu->addAction(QStringLiteral("双页(&T)"), this, [this] {
        m_preview->setZoom({TRMZoomMode::TwoPages, 100});
    });
    m_pageMenu->addSeparator();
    m_printActions << m_pageMenu->addAction(QStringLiteral("打印..."), this,
                                            &TRMPreviewForm::print);
    m_printActions << m_pageMenu->addAction(QStringLiteral("打印当前页"), this,
                                            &TRMPreviewForm::printCurrentPage);
}

void TRMPreviewForm::applyButtons() {
    // For example, with only pbFind set, the find group shows its button. In the files group
    // nothing shows, so the separator before it is hidden. Group 0 has no separator to change.
    const int buttons = report().PreviewButtons;
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        bool any = false;
        for (QAction* action : m_groups[g]) {
            const QVariant flag = action->property(kButtonFlag);
            const bool visible = !flag.isValid() || (flag.toInt() > 0 && (buttons & flag.toInt()));
            action->setVisible(visible);
            any = any || visible;
        }
        if (g > 0)
            m_separators[g - 1]->setVisible(any);
    }
}

void TRMPreviewForm::applyInitialZoom() {
    // Only the page-width and one-page settings change the zoom; any other value keeps the
    // control's current zoom.
    switch (report().InitialZoom) {
    case pzPageWidth:
        m_preview->setZoom({TRMZoomMode::PageWidth, 100});
        break;
    case pzOnePage:
        m_preview->setZoom({TRMZoomMode::OnePage, 100});
        break;
    default:
        break; // the zoom the last preview used
    }
    // Checking the button to match the control emits toggled, and so calls setMagnifier, only when
    // the state actually changes.
    m_toolBar->findChild<QToolButton*>(QStringLiteral("btnMagnifier"))
        ->setChecked(m_preview->magnifier());
}

// --- status ------------------------------------------------------------------------------------

void TRMPreviewForm::showStatus() {
    const int page = m_preview->currentPage();
    // For example, page 3 of 12 shows "页 3/12", and "3" goes into the page edit.
    m_status->setText(QStringLiteral("页 %1/%2").arg(page).arg(m_preview->pageCount()));
    m_pageEdit->setText(QString::number(page));
    const TRMZoom zoom = m_preview->zoom();
    // A percent zoom shows as "N%". A mode's text is taken from zoomEntries past the percentages,
    // by the mode's enum value.
    m_zoom->setEditText(zoom.mode == TRMZoomMode::Percent
                            ? percentText(zoom.percent)
                            : zoomEntries().value(kPercentEntries + int(zoom.mode) - 1));
    // The radio of the zoom in use is down; another zoom leaves none down.
    const bool onePage = zoom.mode == TRMZoomMode::OnePage;
    const bool full = zoom.mode == TRMZoomMode::Percent && zoom.percent == 100;
    const bool pageWidth = zoom.mode == TRMZoomMode::PageWidth;
    // Auto-exclusivity is switched off around setChecked. While it is on, the checked radio cannot
    // be unchecked, so a zoom that matches no radio could not leave all three up.
    for (auto [name, down] : {std::pair{"btnOnePage", onePage}, std::pair{"btn100", full},
                              std::pair{"btnPageWidth", pageWidth}}) {
        QToolButton* radio = m_toolBar->findChild<QToolButton*>(QString::fromLatin1(name));
        radio->setAutoExclusive(false);
        radio->setChecked(down);
        radio->setAutoExclusive(true);
    }
    // The print entries in the menu and on the toolbar follow the same test: pages exist and a
    // printer is installed.
    const bool canPrint = printEnabled();
    for (QAction* action : m_printActions)
        action->setEnabled(canPrint);
    if (auto* print = m_toolBar->findChild<QToolButton*>(QStringLiteral("btnPrint")))
        print->setEnabled(canPrint);
}

void TRMPreviewForm::zoomChosen(int index) {
    // Index 0 to 6 picks a percentage (index 2 gives 100%). Index 7 to 10 picks a mode with
    // percent 100. Any higher index is ignored.
    if (index < kPercentEntries)
        m_preview->setZoom({TRMZoomMode::Percent, kPercents[index]});
    else if (index - kPercentEntries < int(std::size(kModeEntries)))
        m_preview->setZoom({kModeEntries[index - kPercentEntries], 100});
}

void TRMPreviewForm::zoomTyped() {
    // Enter reaches the edit once more after the zoom shows its own text: only what the user
    // typed counts.
    if (!m_zoom->lineEdit()->isModified())
        return;
    bool ok = false;
    // Text that is not a positive whole number, such as "abc" or "0", gives 100%.
    const int percent = m_zoom->lineEdit()->text().trimmed().toInt(&ok);
    m_preview->setZoom({TRMZoomMode::Percent, ok && percent > 0 ? percent : 100});
}

void TRMPreviewForm::pageTyped() {
    bool ok = false;
    // showPage clamps the number. showStatus then rewrites the edit, so text that is not a number,
    // or a page out of range, is replaced by the page actually shown.
    const int page = m_pageEdit->text().trimmed().toInt(&ok);
    if (ok)
        m_preview->showPage(page);
    showStatus();
}

// --- keyboard ----------------------------------------------------------------------------------

bool TRMPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    // A key that handleKey takes is consumed. Every other event goes on as usual.
    if (event->type() == QEvent::KeyPress && handleKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TRMPreviewForm::handleKey(QObject* watched, QKeyEvent* event) {
    // The keypad modifier is dropped, so keypad keys count as plain keys. ctrl and plain need
    // exactly those modifiers; Shift with an arrow, for example, is passed on.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool plain = mods == Qt::NoModifier;
    // The edits keep their own arrow keys.
    const bool inEdit = qobject_cast<QLineEdit*>(watched) || qobject_cast<QComboBox*>(watched);
    const int small = TRMPreview::kSmallStep;
    const int buttons = report().PreviewButtons;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!plain || inEdit)
            return false;
        // Scrolls kSmallStep pixels: Left gives (-20, 0) and Down gives (0, 20).
        m_preview->scrollBy(event->key() == Qt::Key_Left    ? -small
                            : event->key() == Qt::Key_Right ? small
                                                            : 0,
                            event->key() == Qt::Key_Up     ? -small
                            : event->key() == Qt::Key_Down ? small
                                                           : 0);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // Ctrl moves a whole page. Without modifiers the key scrolls one visible height. Any other
        // combination is passed on.
        const bool down = event->key() == Qt::Key_PageDown;
        if (ctrl)
            down ? m_preview->nextPage() : m_preview->prevPage();
        else if (plain)
            m_preview->scrollBy(0, down ? m_preview->largeStep() : -m_preview->largeStep());
        else
            return false;
        return true;
    }
    case Qt::Key_Home:
        if (!ctrl)
            return false;
        m_preview->firstPage();
        return true;
    case Qt::Key_End:
        if (!ctrl)
            return false;
        m_preview->lastPage();
        return true;
    // Escape closes with OK, whatever has the focus.
    case Qt::Key_Escape:
        accept();
        return true;
    // F3 works with any modifiers and whatever the PreviewButtons are.
    case Qt::Key_F3:
        m_preview->findNext();
        return true;
    case Qt::Key_O:
        if (!ctrl)
            return false;
        // Ctrl+O, Ctrl+S and Ctrl+F are consumed even when their button flag is off, so the key
        // then does nothing rather than reach the focused widget.
        if (buttons & pbLoad)
            openReports();
        return true;
    case Qt::Key_S:
        if (!ctrl)
            return false;
        if (buttons & pbSave)
            saveReport();
        return true;
    case Qt::Key_F:
        if (!ctrl)
            return false;
        if (buttons & pbFind)
            m_preview->find();
        return true;
    case Qt::Key_P:
        // Ctrl+P prints. Ctrl+Alt+P prints the current page. Both need pbPrint.
        if (ctrl && (buttons & pbPrint))
            print();
        else if (mods == (Qt::ControlModifier | Qt::AltModifier) && (buttons & pbPrint))
            printCurrentPage();
        else
            return false;
        return true;
    case Qt::Key_E:
        // Editing a page needs the designer, which this system does not have.
        return ctrl;
    default:
        return false;
    }
}

void TRMPreviewForm::reject() {
    // However the window is closed, a modal preview ends with OK.
    accept();
}

// --- files and export --------------------------------------------------------------------------

void TRMPreviewForm::openReports() {
    // The first file that loads replaces the pages. Every later file is appended through
    // appendReport. Files that fail before any has loaded are skipped. If none loads, the title
    // and the control are left as they were.
    const TRMPreviewFileDialogs::Choice choice =
        TRMPreviewFileDialogs::openReports(this, m_preview->InitialDir);
    if (!choice.accepted)
        return;
    QString first;
    for (const QString& path : choice.files) {
        if (first.isEmpty()) {
            if (m_host.loadPreparedReport(path))
                first = path;
        } else {
            appendReport(path);
        }
    }
    if (first.isEmpty())
        return;
    // Pages read from files count as not prepared here, which turns off data conversion and page
    // set-up.
    m_preparedHere = false;
    setWindowTitle(textCaption() + QStringLiteral(" - ") + QFileInfo(first).fileName());
    m_preview->pagesChanged();
}

void TRMPreviewForm::appendReport(const QString& path) {
    // The file is read the one way files are read (replacing the pages); the pages shown so
    // far go back in front of it, the file's backgrounds after theirs.
    TRMEMFPages& pages = *report().EMFPages();
    // Copies are taken before loading, because the load replaces the pages and their backgrounds.
    const QList<TRMEMFPage> before = pages.pages();
    const QList<TRMBackgroundPicture> backgroundsBefore = pages.Backgrounds;
    if (!m_host.loadPreparedReport(path))
        return;
    // Background indices of the loaded pages move up by the number of backgrounds kept in front.
    // With 2 earlier backgrounds, a loaded page's index 0 becomes 2. Pages whose index is 255 keep
    // it.
    const int shift = int(backgroundsBefore.size());
    for (int i = 0; i < pages.Count(); ++i)
        if (pages.page(i).BackgroundIndex != 255)
            pages.page(i).BackgroundIndex += shift;
    // Inserting at 0, 1, 2 and so on puts the earlier pages back, in their old order, ahead of the
    // loaded ones.
    for (qsizetype i = 0; i < before.size(); ++i)
        pages.insert(int(i), before[i]);
    pages.Backgrounds = backgroundsBefore + pages.Backgrounds;
}

void TRMPreviewForm::saveReport() {
    // Nothing is saved without pages.
    if (m_preview->pageCount() == 0)
        return;
    const TRMPreviewFileDialogs::Choice choice =
        TRMPreviewFileDialogs::saveReport(this, m_preview->InitialDir);
    if (!choice.accepted || choice.files.isEmpty())
        return;
    const QString file = choice.files.first();
    // Index 0, or -1 when the selected filter matched none, saves the prepared report with the
    // ".rmp" extension forced. Index n exports through registry entry n-1 with that filter's
    // extension.
    if (choice.filterIndex <= 0) {
        const QString path = TRMPreviewFileDialogs::withExtensionOf(file, QStringLiteral("*.rmp"));
        m_host.savePreparedReport(path); // a failure is shown by the report
        return;
    }
    // An index past the registry, or an entry without a filter, ends the save here.
    const TRMExportFilterEntry entry =
        TRMExportFilterRegistry::entries().value(choice.filterIndex - 1);
    if (!entry.filter)
        return;
    // The filter is given the page shown now before it exports.
    entry.filter->CurrentPage = m_preview->currentPage();
    TRMExportDriver::exportTo(report(), *entry.filter,
                              TRMPreviewFileDialogs::withExtensionOf(file, entry.mask));
}

TRMExportFilter* TRMPreviewForm::workbookFilter() const {
    // The first registry entry whose mask is "*.xls", in any letter case.
    for (const TRMExportFilterEntry& entry : TRMExportFilterRegistry::entries())
        if (entry.mask.compare(QStringLiteral("*.xls"), Qt::CaseInsensitive) == 0)
            return entry.filter;
    return nullptr;
}

void TRMPreviewForm::exportToWorkbook() {
    TRMExportFilter* filter = workbookFilter();
    if (!filter || m_preview->pageCount() == 0)
        return;
    filter->CurrentPage = m_preview->currentPage();
    // The filter's own dialog chooses the file. Cancelling it, or leaving no file name, stops the
    // export, and the driver is then told not to show its options dialog.
    if (!filter->ShowModal() || filter->FileName.isEmpty())
        return;
    TRMExportDriver::Options options;
    options.showOptionsDialog = false;
    TRMExportDriver::exportTo(report(), *filter, filter->FileName, options);
}

void TRMPreviewForm::convertData() {
    // Data conversion only runs for pages prepared in this window.
    if (m_preparedHere)
        TRMDataConversionForm::run(this);
}

// --- printing and page set-up --------------------------------------------------------------------

bool TRMPreviewForm::printEnabled() const {
    return m_preview->pageCount() > 0 && TRMPrinterList::instance().hasInstalledPrinters();
}

void TRMPreviewForm::print() {
    if (!printEnabled())
        return;
    // The printer is handed a callback that saves the report settings through the host. The
    // surface is repainted after printing.
    TRMReportPrinter(report(), [this] {
        m_host.saveReportSettings();
    }).print(m_preview->currentPage());
    m_preview->surface()->update();
}

void TRMPreviewForm::printCurrentPage() {
    if (!printEnabled())
        return;
    // Prints only the current page, passed as its number in text form. This printer is made
    // without the settings callback.
    TRMReportPrinter(report()).printPages(QString::number(m_preview->currentPage()), 1,
                                          report().DefaultCollate, oeAll);
}

void TRMPreviewForm::pageSetup() {
    // Only for pages prepared here that exist. The printer is switched first when another one was
    // chosen. The settings are then applied and saved, and the hook runs. Only after the paper
    // warning are the pages prepared again and the control told, so it lays out the new pages.
    if (!m_preparedHere || m_preview->pageCount() == 0)
        return;
    const TRMPageSettings before = TRMPageSettings::read(report());
    TRMPageSetupForm form(before, this);
    if (ui::execDialog(form) != QDialog::Accepted)
        return;
    const TRMPageSettings chosen = form.settings();
    // The printer is reselected only when the chosen entry differs from the one read before.
    if (chosen.printerEntry != before.printerEntry)
        TRMReportPrinter(report()).selectPrinter(
            TRMPrinterList::instance().reportName(chosen.printerEntry));
    chosen.apply(report());
    m_host.saveReportSettings();
    // The hook builds the design anew, which replaces the hook itself: it runs from a copy.
    if (const auto hook = report().PageSettingHook)
        hook(chosen.pageSetting(report().PrinterName));
    TRMPaperFit::warnColumnsOffPaper(this, report());
    m_host.preparePages();
    setWindowTitle(captionFor(report()));
    m_preview->pagesChanged();
}

} // namespace kestrane::report
