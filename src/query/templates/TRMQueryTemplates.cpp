/*
 * Builds the stock print designs of the query screen, one per query view, from fixed column
 * tables. Each view's table gives field names, titles, a kind marker (text, amount or whole
 * number) and how wide the values run. The widest font that fits the page is chosen from those
 * widths, and the widths are then scaled to fill the printable width exactly. buildReport lays out
 * five bands in order: title, column titles, one data row bound to the print dataset, sums of the
 * amount columns, and page number. templateText serialises that design through the report's own
 * template writer.
 */
#include "query/templates/TRMQueryTemplates.h"

#include "query/QueryStatementBuilder.h"
#include "report/TRMReport.h"
#include "report/expressions/DisplayFormat.h"
#include "report/model/TRMBandView.h"
#include "report/model/TRMCalcMemoView.h"
#include "report/model/TRMMemoView.h"
#include "report/model/TRMPage.h"

#include <cmath>

namespace kestrane::report {

namespace {

using query::QueryStatementBuilder;
using query::QueryView;

// One grid column: the dataset field, its printed title, a kind marker in size that decides the
// cell's format, and the width its values need.
struct Column {
    const char* field;
    const char16_t* label;
    int size; // text bytes; 0 for amounts, -1 for whole numbers
    double
        shows; // width the values need, in full-width characters (a letter or digit is about 0.6)
};

// Markers stored in Column::size. Any positive size is a text column and gets no special format.
// An amount gets the two-decimal number format and a sum in the footer. A whole number is only
// aligned.
constexpr int kAmount = 0;
constexpr int kInteger = -1;

// The result fields of each view, in grid order.
const Column kBill1[] = {
    {"f_Hsdwh", u"核算单位号", 20, 1.5}, {"f_Hsdwmc", u"核算单位名称", 40, 10},
    {"f_Bmbm", u"部门编码", 12, 2.5},    {"f_Bmmc", u"部门名称", 50, 5},
    {"f_gjlx", u"购进类型", 20, 2},      {"f_Rzrq", u"入账日期", 10, 6},
    {"f_Djh", u"单据号", 10, 6},         {"f_Fptjdh", u"发票提交单号", 20, 7.5},
    {"f_Gysbm", u"供应商编码", 12, 4},   {"f_Csmc", u"供应商名称", 50, 11},
    {"f_Gjje", u"购进金额", kAmount, 6}, {"f_Ygsl", u"已兑数量", kAmount, 4.5},
    {"f_Ygws", u"已兑无税", kAmount, 6}, {"f_Ygje", u"已兑金额", kAmount, 6},
    {"f_Gdrq", u"勾兑日期", 10, 6},      {"f_Gdrbm", u"勾兑人编码", 8, 2.5},
    {"f_Gdrmc", u"勾兑人名称", 8, 3}};
const Column kBill2[] = {{"f_Gysbm", u"供应商编码", 12, 4},   {"f_Csmc", u"供应商名称", 50, 12},
                         {"f_Gjje", u"购进金额", kAmount, 6}, {"f_Ygsl", u"已兑数量", kAmount, 4.5},
                         {"f_Ygws", u"已兑无税", kAmount, 6}, {"f_Ygje", u"已兑金额", kAmount, 6}};
const Column kBill3[] = {{"f_Bmbm", u"部门编码", 12, 2.5},    {"f_Bmmc", u"部门名称", 50, 6},
                         {"f_Gjje", u"购进金额", kAmount, 6}, {"f_Ygsl", u"已兑数量", kAmount, 4.5},
                         {"f_Ygws", u"已兑无税", kAmount, 6}, {"f_Ygje", u"已兑金额", kAmount, 6}};
const Column kBill4[] = {{"f_Spbm", u"商品编码", 15, 5},      {"f_Spmc", u"商品名称", 50, 10},
                         {"f_Gjje", u"购进金额", kAmount, 6}, {"f_Ygsl", u"已兑数量", kAmount, 4.5},
                         {"f_Ygws", u"已兑无税", kAmount, 6}, {"f_Ygje", u"已兑金额", kAmount, 6}};
const Column kBill5[] = {{"f_Gysbm", u"供应商编码", 12, 4},   {"f_Csmc", u"供应商名称", 50, 11},
                         {"f_Gjje", u"购进金额", kAmount, 6}, {"f_Ygsl", u"已兑数量", kAmount, 4.5},
                         {"f_Ygws", u"已兑无税", kAmount, 6}, {"f_Ygje", u"已兑金额", kAmount, 6},
                         {"f_Fpje", u"发票金额", kAmount, 6}, {"f_Fptjdh", u"提交单号", 12, 7.5},
                         {"f_Gdrq", u"勾兑日期", 10, 6},      {"f_Gdrbm", u"勾兑人编码", 8, 2.5},
                         {"f_Gdrmc", u"勾兑人名称", 8, 3},    {"f_Bz", u"备注", 40, 10}};
const Column kBill[] = {{"f_Hsdwh", u"核算单位号", 20, 1.5}, {"f_Hsdwmc", u"核算单位名称", 40, 10},
                        {"f_Bmbm", u"部门编码", 12, 2.5},    {"f_Bmmc", u"部门名称", 50, 5},
                        {"f_gjlx", u"购进类型", 20, 2},      {"f_Rzrq", u"入账日期", 10, 6},
                        {"f_Djh", u"单据号", 10, 6},         {"f_Dnxh", u"单内序号", kInteger, 1.5},
                        {"f_Gysbm", u"供应商编码", 12, 4},   {"f_Csmc", u"供应商名称", 50, 11},
                        {"f_Spbm", u"商品编码", 15, 5},      {"f_Spmc", u"商品名称", 50, 10},
                        {"f_Gjje", u"购进金额", kAmount, 6}, {"f_Ygsl", u"已兑数量", kAmount, 4.5},
                        {"f_Ygws", u"已兑无税", kAmount, 6}, {"f_Ygje", u"已兑金额", kAmount, 6},
                        {"f_Fptjdh", u"提交单号", 12, 7.5},  {"f_Gdrq", u"勾兑日期", 10, 6},
                        {"f_Gdrbm", u"勾兑人编码", 8, 2.5},  {"f_Gdrmc", u"勾兑人名称", 8, 3}};

// Ties a query view to its column table; count is the number of entries in that table.
struct View {
    QueryView view;
    const Column* columns;
    int count;
};

// The order here is the order of viewNames, and findView matches names against it.
const View kViews[] = {{QueryView::Documents, kBill1, int(std::size(kBill1))},
                       {QueryView::Suppliers, kBill2, int(std::size(kBill2))},
                       {QueryView::Departments, kBill3, int(std::size(kBill3))},
                       {QueryView::Items, kBill4, int(std::size(kBill4))},
                       {QueryView::Submissions, kBill5, int(std::size(kBill5))},
                       {QueryView::Details, kBill, int(std::size(kBill))}};

constexpr int kRowHeight = 20;
// 2 * 20 - 4 = 36 pixels for the title row.
constexpr int kTitleHeight = 2 * kRowHeight - 4; // column titles wrap onto two lines
// Converts the page's millimetres to 96-dpi pixels, about 3.78 per millimetre.
constexpr double kPixelsPerMm = 96.0 / 25.4;
constexpr int kCellPadding = 4; // the memo's gaps on both sides
constexpr int kLargestFont = 9, kSmallestFont = 7;

// Width of n full-width characters of `fontSize` points, with the cell's padding.
int cellWidth(double chars, int fontSize) {
    // Points to 96-dpi pixels: 9 points gives lround(12.0) = 12, 8 points gives 11 (10.67
    // rounded), 7 points gives 9. So 6 characters at 9 points need ceil(6 * 12) + 4 = 76 pixels.
    const long pixelSize = std::lround(fontSize * 96.0 / 72.0); // as the font is drawn
    return int(std::ceil(chars * pixelSize)) + kCellPadding;
}

// What a column needs: its values, and its title on two lines.
double neededChars(const Column& c) {
    // Half the title's characters per line, and half a character for the bold face.
    const double titleChars = std::ceil(QString::fromUtf16(c.label).size() / 2.0) + 0.5;
    // For the title 购进金额, 4 characters give ceil(2) + 0.5 = 2.5, and shows = 6 wins. For 核算单位号, 5
    // characters give ceil(2.5) + 0.5 = 3.5, which beats shows = 1.5.
    return std::max(c.shows, titleChars);
}

// The largest font, from 9 points down to 7, at which every column shows its values within
// the printable width (7 when none does).
int fontSizeFor(const View& view, int printable) {
    // Only 9 and 8 are tried; 7 is never measured and is returned as the floor even when it does
    // not fit either.
    for (int size = kLargestFont; size > kSmallestFont; --size) {
        int total = 0;
        for (int i = 0; i < view.count; ++i)
            total += cellWidth(neededChars(view.columns[i]), size);
        if (total <= printable)
            return size;
    }
    return kSmallestFont;
}

// Every column gets what its values need at the font size; the room left over (or missing,
// when even the smallest font does not fit) is shared in proportion to those needs. The
// widths fill the printable width exactly.
QList<int> columnWidths(const View& view, int printable, int fontSize) {
    // Each column's need at the chosen font; total is their sum and is above zero, since every
    // view has columns and every cellWidth adds the padding.
    QList<int> need;
    int total = 0;
    for (int i = 0; i < view.count; ++i) {
        need.append(cellWidth(neededChars(view.columns[i]), fontSize));
        total += need.last();
    }
    QList<int> widths;
    int used = 0;
    for (int i = 0; i < need.size(); ++i) {
        // Every column but the last gets the floor of its share; the last takes what is left, so
        // the rounding never leaves a gap. Example: printable 100 and needs 1, 1, 1 give 33, 33
        // and 34.
        const int w = i + 1 < need.size() ? int(std::floor(double(printable) * need[i] / total))
                                          : printable - used;
        widths.append(w);
        used += w;
    }
    return widths;
}

// Creates a band of the given type and geometry and hands it to the page.
TRMBandView* addBand(TRMPage& page, int kind, const QString& name, int top, int height, int width) {
    auto* band = new TRMBandView;
    band->setObjectName(name);
    band->setBandType(kind);
    band->Top = top;
    band->Height = height;
    band->Width = width;
    page.addView(band);
    return band;
}

// Creates a memo, or a subclass such as TRMCalcMemoView, with the shared defaults: a 9-point font
// and one line of text. Callers override the font size with the size chosen for the grid.
template <class T = TRMMemoView>
T* addMemo(TRMPage& page, const QString& name, int left, int top, int width, int height,
           const QString& text) {
    auto* memo = new T;
    memo->setObjectName(name);
    memo->Left = left;
    memo->Top = top;
    memo->Width = width;
    memo->Height = height;
    memo->Memo = {text};
    memo->Font.Name = QStringLiteral("宋体");
    memo->Font.Size = 9;
    memo->Layout = 1;
    page.addView(memo);
    return memo;
}

// A dataset field expression; f_Gjje becomes [cdsPrint."f_Gjje"].
QString fieldReference(const char* field) {
    return QStringLiteral("[cdsPrint.\"") + QString::fromLatin1(field) + QStringLiteral("\"]");
}

// Amounts print with two decimals through both the format word and the "####0.00" format string.
// They also take alignment 1, the same value given to whole numbers.
void setAmountFormat(TRMMemoView& memo) {
    memo.FormatWord = DisplayFormat::makeWord(fcNumber, kNumberCustomIndex, 2, u'.');
    memo.FormatString = QStringLiteral("####0.00");
    memo.Alignment = 1;
}

// Linear search by the builder's display name; nullptr when no view has that name.
const View* findView(const QString& name) {
    for (const View& v : kViews)
        if (name == QueryStatementBuilder::viewName(v.view))
            return &v;
    return nullptr;
}

} // namespace

// Names in kViews order.
QStringList TRMQueryTemplates::viewNames() {
    QStringList names;
    for (const View& v : kViews)
        names.append(QueryStatementBuilder::viewName(v.view));
    return names;
}

// Returns nullptr for a name findView does not know. Otherwise it returns a new design the caller
// owns.
std::unique_ptr<TRMReport> TRMQueryTemplates::buildReport(const QString& viewName) {
    const View* view = findView(viewName);
    if (!view)
        return nullptr;
    auto report = std::make_unique<TRMReport>();
    report->ReportInfo[0] = QStringLiteral("已勾兑验收单明细查询-") + viewName;
    TRMPage* page = report->addPage();
    // Wide views print across the paper.
    page->Orientation = view->count > 8 ? poLandscape : poPortrait;
    if (page->Orientation == poLandscape)
        std::swap(page->PaperWidth, page->PaperHeight);
    // Margins are in thousandths of a millimetre: 5000 is 5 mm, which gives left = lround(18.9) =
    // 19 pixels.
    page->LeftMargin = page->RightMargin = 5000;
    page->TopMargin = page->BottomMargin = 15000;
    const int left = int(std::lround(page->LeftMargin / 1000.0 * kPixelsPerMm));
    // The paper width minus both margins, converted to pixels. A paper width of 210000 would give
    // 200 mm, which is lround(755.9) = 756 pixels.
    const int printable = int(std::lround(
        (page->PaperWidth - page->LeftMargin - page->RightMargin) / 1000.0 * kPixelsPerMm));
    const int fontSize = fontSizeFor(*view, printable);
    const QList<int> widths = columnWidths(*view, printable, fontSize);

    // Each band starts 8 pixels below the previous one: the title at 0 (64 high), the column
    // titles at 72, the data at 116, the sums at 144 and the page footer at 172.
    int top = 0;
    // Title: the view's heading, then the condition summary and the query date.
    addBand(*page, btReportTitle, QStringLiteral("ReportTitle1"), top, 64, printable);
    auto* heading = addMemo(*page, QStringLiteral("Title1"), left, top + 4, printable, 30,
                            QStringLiteral("已勾兑验收单明细查询(") + viewName + u')');
    heading->Font.Name = QStringLiteral("黑体");
    heading->Font.Size = 16;
    heading->Font.Style = fsBold;
    heading->Alignment = 2;
    // The condition summary takes the row except for the last 160 pixels, which hold the query
    // date.
    addMemo(*page, QStringLiteral("Condition1"), left, top + 40, printable - 160, kRowHeight,
            QStringLiteral("[cxtj]"));
    addMemo(*page, QStringLiteral("Date1"), left + printable - 160, top + 40, 160, kRowHeight,
            QStringLiteral("查询日期:[cxrq]"))
        ->Alignment = 1;
    top += 64 + 8;

    // Column titles.
    addBand(*page, btPageHeader, QStringLiteral("PageHeader1"), top, kTitleHeight, printable);
    int x = left;
    for (int i = 0; i < view->count; ++i) {
        // Header cells are placed side by side from the left margin, each as wide as its computed
        // width. Word wrap lets the title break onto the second line that kTitleHeight leaves room
        // for.
        auto* cell = addMemo(*page, QStringLiteral("Header") + QString::number(i + 1), x, top,
                             widths[i], kTitleHeight, QString::fromUtf16(view->columns[i].label));
        cell->setFrameTyp(15);
        cell->Alignment = 2;
        cell->Font.Size = fontSize;
        cell->Font.Style = fsBold;
        cell->setFlag(flWordWrap, true);
        x += widths[i];
    }
    top += kTitleHeight + 8;

    // One row per record.
    addBand(*page, btMasterData, QStringLiteral("MasterData1"), top, kRowHeight, printable)
        ->setDataSet(QStringLiteral("RMDBDataSet1"));
    x = left;
    for (int i = 0; i < view->count; ++i) {
        const Column& c = view->columns[i];
        // Each data cell shows its own field. Amounts and whole numbers get their format; text
        // columns keep the memo defaults.
        auto* cell = addMemo(*page, QStringLiteral("Data") + QString::number(i + 1), x, top,
                             widths[i], kRowHeight, fieldReference(c.field));
        cell->Font.Size = fontSize;
        cell->setFrameTyp(15);
        if (c.size == kAmount)
            setAmountFormat(*cell);
        else if (c.size == kInteger)
            cell->Alignment = 1;
        x += widths[i];
    }
    top += kRowHeight + 8;

    // Sums of the amount columns under the data; the first column says what they are.
    addBand(*page, btMasterFooter, QStringLiteral("MasterFooter1"), top, kRowHeight, printable);
    x = left;
    for (int i = 0; i < view->count; ++i) {
        const Column& c = view->columns[i];
        const QString name = QStringLiteral("Sum") + QString::number(i + 1);
        TRMMemoView* cell = nullptr;
        // Only amount columns are summed, over MasterData1, in the same two-decimal format. Every
        // other footer cell is empty except the first. Each table starts with a text column, so
        // the 合计 label always appears.
        if (c.size == kAmount) {
            auto* calc = addMemo<TRMCalcMemoView>(*page, name, x, top, widths[i], kRowHeight,
                                                  fieldReference(c.field));
            calc->DBCalcType = rmdcSum;
            calc->DataBand = QStringLiteral("MasterData1");
            setAmountFormat(*calc);
            calc->setProp(QStringLiteral("HideZeros"), false);
            cell = calc;
        } else {
            cell = addMemo(*page, name, x, top, widths[i], kRowHeight,
                           i == 0 ? QStringLiteral("合计") : QString());
        }
        cell->Font.Size = fontSize;
        cell->setFrameTyp(15);
        x += widths[i];
    }
    top += kRowHeight + 8;

    // Page number at the foot of every page.
    addBand(*page, btPageFooter, QStringLiteral("PageFooter1"), top, kRowHeight, printable);
    // [Page#] is filled with the current page number when the report is prepared.
    addMemo(*page, QStringLiteral("PageNo1"), left, top, printable, kRowHeight,
            QStringLiteral("第[Page#]页"))
        ->Alignment = 2;
    return report;
}

// Empty text for an unknown name, because buildReport then gives nullptr.
QString TRMQueryTemplates::templateText(const QString& viewName) {
    const std::unique_ptr<TRMReport> report = buildReport(viewName);
    return report ? report->TemplateText() : QString();
}

} // namespace kestrane::report
