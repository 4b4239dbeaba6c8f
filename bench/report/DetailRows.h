/*
 * Builds the detail view's field list and fills a MemTable with generated rows that match it, so
 * the benchmarks prepare the same data on every run. The records that fillRows appends line up
 * value by value with the 20 FieldDefs that detailFields returns, so the two must change together.
 * Text fields carry their size, number fields carry none.
 */
#pragma once
// Generated result rows of the detail view ("明细"), for the benchmarks that prepare, draw and
// export the stock detail template.
#include "data/MemTable.h"

#include <QString>
#include <cmath>
#include <random>

namespace kestrane::bench {

// The detail view's result fields, in the template's order.
inline QList<FieldDef> detailFields() {
    auto text = [](const char* name, int size) {
        return FieldDef{QString::fromLatin1(name), QString(), FieldType::String, size};
    };
    auto number = [](const char* name) {
        return FieldDef{QString::fromLatin1(name), QString(), FieldType::Float};
    };
    return {text("f_Hsdwh", 20),  text("f_Hsdwmc", 40),
            text("f_Bmbm", 12),   text("f_Bmmc", 50),
            text("f_gjlx", 20),   text("f_Rzrq", 10),
            text("f_Djh", 10),    {"f_Dnxh", QString(), FieldType::Integer},
            text("f_Gysbm", 12),  text("f_Csmc", 50),
            text("f_Spbm", 15),   text("f_Spmc", 50),
            number("f_Gjje"),     number("f_Ygsl"),
            number("f_Ygws"),     number("f_Ygje"),
            text("f_Fptjdh", 12), text("f_Gdrq", 10),
            text("f_Gdrbm", 8),   text("f_Gdrmc", 8)};
}

// Receipt lines as a month of a mid-sized store produces them: documents of a few lines
// from a few dozen suppliers, items of the supplier's department, amounts with cents.
inline void fillRows(MemTable& table, int rows) {
    static const char16_t* const units[] = {u"总店", u"东城分店", u"西城分店"};
    static const char16_t* const departments[] = {u"食品部", u"日化部", u"家电部",
                                                  u"服装部", u"生鲜部", u"烟酒部"};
    static const char16_t* const kinds[] = {u"购进", u"代销", u"联营"};
    static const char16_t* const suppliers[] = {u"华联食品有限公司", u"顺达日用品批发部",
                                                u"金海电器贸易公司", u"新世纪服饰有限公司",
                                                u"绿源农产品合作社", u"名酒汇商贸公司"};
    static const char16_t* const items[] = {u"康师傅红烧牛肉面",  u"蓝月亮洗衣液2kg",
                                            u"美的电饭煲MB-FB40", u"纯棉男士短袖T恤",
                                            u"散装鲜鸡蛋",        u"五粮液52度500ml"};
    static const char16_t* const clerks[] = {u"张敏", u"李强", u"王芳", u"赵磊"};
    // With a fixed seed every run yields identical rows, so timings from separate runs measure the
    // same data.
    std::mt19937 rng(20250320);
    // The range 0..5 of pick indexes the six-entry departments, suppliers and items arrays, and
    // each document gets 1 to 8 lines.
    std::uniform_int_distribution<int> pick(0, 5), line(1, 8), day(1, 28), qty(1, 240);
    // Prices run from 1.50 to 980.00.
    std::uniform_int_distribution<int> cents(150, 98000);
    int document = 100000, lineNo = 0, linesInDocument = 0;
    for (int r = 0; r < rows; ++r) {
        // On the first row lineNo and linesInDocument are both 0, so the first document is
        // numbered 100001.
        if (lineNo >= linesInDocument) {
            ++document;
            lineNo = 0;
            linesInDocument = line(rng);
        }
        ++lineNo;
        // One d picks both the department and its item, so an item always belongs to its
        // department. The unit and the receipt kind both follow r % 3.
        const int d = pick(rng), u = r % 3, s = pick(rng);
        const double price = cents(rng) / 100.0, quantity = qty(rng);
        // The amount is rounded to cents: 12.34 × 3 gives 37.02.
        const double amount = std::round(price * quantity * 100) / 100;
        // The day is padded to two digits, so 5 becomes "05".
        const QString date = QStringLiteral("202503%1").arg(day(rng), 2, 10, QLatin1Char('0'));
        // Supplier codes run from G1000 to G1185 in steps of 37. Item codes are 69 followed by
        // eight digits. The fifteenth value is the amount divided by 1.13 and rounded, so 113.00
        // gives 100.00. Each TJ number covers ten consecutive documents.
        table.appendRecord({QStringLiteral("000%1").arg(u + 1),
                            QString::fromUtf16(units[u]),
                            QStringLiteral("06%1").arg(d + 1, 2, 10, QLatin1Char('0')),
                            QString::fromUtf16(departments[d]),
                            QString::fromUtf16(kinds[r % 3]),
                            date,
                            QStringLiteral("YS%1").arg(document),
                            lineNo,
                            QStringLiteral("G%1").arg(1000 + s * 37),
                            QString::fromUtf16(suppliers[s]),
                            QStringLiteral("69%1").arg(10000000 + (r * 7919) % 9000000),
                            QString::fromUtf16(items[d]),
                            amount,
                            quantity,
                            std::round(amount / 1.13 * 100) / 100,
                            amount,
                            QStringLiteral("TJ%1").arg(document / 10),
                            date,
                            QStringLiteral("0%1").arg(r % 4 + 1),
                            QString::fromUtf16(clerks[r % 4])});
    }
}

} // namespace kestrane::bench
