// Data layer against SQLite on the same rows, in the same run.
//
// Run (one command, from the repository root):
//   cmake -S . -B build-data -G Ninja -DKESTRANE_BENCH=ON && cmake --build build-data --target
//   bench_data && build-data/bench/data/bench_data
// Optional arguments: row counts (default 100000 1000000).
//
// The rows are shaped like the detail view: 12 short texts (Chinese names and codes), 5
// amounts, 1 integer, 2 dates as "YYYYMMDD" text; generated from a fixed seed. For each row
// count it measures, for our columnar recordset and for an SQLite in-memory table holding the
// same rows:
//   1. build from the generated rows (our Table + Recordset / prepared INSERTs in one
//      transaction); packet encode / sqlite3_serialize; packet decode / sqlite3_deserialize
//      followed by count(*) (which reads every page);
//   2. the filter "( f_Bmmc LIKE '%总店%' ) And ( f_Gjje > 100 ) OR ( f_Gdrq Between
//      '20050101' And '20050131' )", counting rows (Recordset::setFilter / SELECT count(*));
//   3. a sort by one text and one amount (f_Csmc ASC, f_Gjje DESC) producing the row order
//      (Recordset::setSort / SELECT rowid ... ORDER BY, stepped to the end). Ours orders the
//      text by pinyin (ICU zh_CN), SQLite by bytes;
//   4. sums of four amounts over the filtered rows (filter + four sums / SELECT SUM(...) WHERE);
// and memory: bytes held by our recordset (its columns and row view; also the RSS growth)
// against sqlite3_memory_used() growth for the table.
// Ours and SQLite alternate, at least five runs each: min / median / max and the ratio of the
// medians, ours / SQLite (below 1: ours faster).
#include "PairedRuns.h"
#include "data/DataPacket.h"
#include "data/Recordset.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kestrane;
using namespace kestrane::bench;

namespace {

// These counts, plus one integer and two date columns, give the 20 columns that both builders and
// the 20 INSERT placeholders assume.
constexpr int kTexts = 12;
constexpr int kAmounts = 5;

// Text column names, in the order both builders create them: index c here is column c in our Table
// and parameter c + 1 in the INSERT.
const char* const kTextNames[kTexts] = {"f_Hsdwh", "f_Hsdwmc", "f_Bmbm",   "f_Bmmc",
                                        "f_gjlx",  "f_Djh",    "f_Gysbm",  "f_Csmc",
                                        "f_Spbm",  "f_Spmc",   "f_Fptjdh", "f_Gdrbm"};
// Amount column names; the first four are summed in the last step, in this order, on both sides.
const char* const kAmountNames[kAmounts] = {"f_Gjje", "f_Ygsl", "f_Ygws", "f_Ygje", "f_Fpje"};

// Keeps each distinct text twice: UTF-16 for our Table and UTF-8 for SQLite's binds. Both vectors
// grow together, so one index picks the same text in both.
struct Pool {
    std::vector<QString> utf16;
    std::vector<std::string> utf8;
    void add(const QString& s) {
        utf16.push_back(s);
        utf8.push_back(s.toStdString());
    }
};

// The generated rows are held as indices into pools rather than as texts, so both builders read
// identical values and each distinct text is stored once.
struct Rows {
    std::size_t n = 0;
    Pool pools[kTexts];
    Pool dates;
    std::vector<uint32_t> text[kTexts]; // per column: pool index per row
    std::vector<double> amount[kAmounts];
    std::vector<int64_t> dnxh;
    std::vector<uint32_t> rzrq, gdrq; // date pool index
};

// Fills the pools, then draws every row from a generator with a fixed seed. Each call with the
// same n therefore yields the same rows, for both sides of every comparison.
Rows generate(std::size_t n) {
    Rows rows;
    rows.n = n;
    std::mt19937_64 rng(20050131);
    const QString shops[] = {"总店", "分店", "东城店", "西城店", "南区配送中心", "北区仓库"};
    const QString goods[] = {"食品", "饮料", "日用品", "家电", "文具", "服装", "生鲜", "烟酒"};
    const QString places[] = {"北京", "上海", "广州", "杭州", "成都", "武汉", "南京", "西安"};
    // Pool size per column. f_Djh gets n / 8 entries and f_Fptjdh gets n / 40, at least one each;
    // for n = 100000 that is 12500 and 2500. The other sizes are fixed.
    const int sizes[kTexts] = {10,
                               10,
                               50,
                               50,
                               5,
                               int(std::max<std::size_t>(n / 8, 1)),
                               1000,
                               1000,
                               10000,
                               10000,
                               int(std::max<std::size_t>(n / 40, 1)),
                               30};
    for (int c = 0; c < kTexts; ++c) {
        for (int i = 0; i < sizes[c]; ++i) {
            QString s;
            switch (c) {
            case 1:
                s = places[i % 8] + QStringLiteral("核算单位%1").arg(i);
                break;
            case 3:
                s = shops[i % 6] + QStringLiteral("%1部").arg(i / 6 + 1);
                break;
            case 4:
                // sizes[4] is 5, so i stays within the five entries of this list.
                s = QStringList{"购进", "退货", "调拨", "代销", "赠品"}[i];
                break;
            case 7:
                s = places[i % 8] + goods[(i / 8) % 8] + QStringLiteral("有限公司%1").arg(i);
                break;
            case 9:
                s = goods[i % 8] + QStringLiteral("商品%1号").arg(i);
                break;
            case 5:
                // Zero-padded to eight digits: i = 12 gives PO00000012.
                s = QStringLiteral("PO%1").arg(i, 8, 10, QLatin1Char('0'));
                break;
            case 10:
                s = QStringLiteral("TJ%1").arg(i, 8, 10, QLatin1Char('0'));
                break;
            default:
                // The remaining columns get codes counting from 1, eight digits wide for f_Spbm
                // (index 8) and four for the rest; i = 0 gives 0001.
                s = QStringLiteral("%1").arg(i + 1, c == 8 ? 8 : 4, 10, QLatin1Char('0'));
                break;
            }
            rows.pools[c].add(s);
        }
    }
    const QDate start(2004, 7, 1);
    // Builds 365 consecutive days as yyyyMMdd text; both date columns index into this pool.
    for (int d = 0; d < 365; ++d)
        rows.dates.add(start.addDays(d).toString("yyyyMMdd"));
    for (int c = 0; c < kTexts; ++c)
        rows.text[c].resize(n);
    for (int a = 0; a < kAmounts; ++a)
        rows.amount[a].resize(n);
    rows.dnxh.resize(n);
    rows.rzrq.resize(n);
    rows.gdrq.resize(n);
    // Row r takes f_Djh entry r / 8 and f_Fptjdh entry r / 40, so rows 0 to 7 share PO00000000.
    // The modulo only matters when a pool was raised to one entry for a small n.
    for (std::size_t r = 0; r < n; ++r) {
        for (int c = 0; c < kTexts; ++c) {
            // Document-bound columns follow the document; the rest are drawn.
            if (c == 5)
                rows.text[c][r] = uint32_t(r / 8 % rows.pools[c].utf16.size());
            else if (c == 10)
                rows.text[c][r] = uint32_t(r / 40 % rows.pools[c].utf16.size());
            else
                rows.text[c][r] = uint32_t(rng() % rows.pools[c].utf16.size());
        }
        // Amounts are drawn in whole cents, from 0.00 to 19999.99.
        for (int a = 0; a < kAmounts; ++a)
            rows.amount[a][r] = double(int64_t(rng() % 2000000)) / 100.0;
        // The line number within a document runs 1 to 8, matching the eight rows that share one
        // f_Djh.
        rows.dnxh[r] = int64_t(r % 8 + 1);
        // f_Gdrq lies 0 to 29 days after f_Rzrq and is capped at the pool's last index 364, so it
        // never runs past the pool: a draw of 350 plus 20 gives 364.
        rows.rzrq[r] = uint32_t(rng() % 365);
        rows.gdrq[r] = uint32_t(std::min<uint64_t>(rows.rzrq[r] + rng() % 30, 364));
    }
    return rows;
}

// Resident size in bytes: the second field of /proc/self/statm counts resident pages. When the
// file cannot be read both fields stay 0, and so does the result.
long rssBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// ---- ours ---------------------------------------------------------------------------------

std::shared_ptr<Recordset> buildOurs(const Rows& rows) {
    // Twelve strings, five floats, one integer and two date strings, in the same order as
    // buildSqlite's columns. The setters below address columns as kTexts + offset, so this order
    // fixes those indices.
    QList<FieldDef> fields;
    for (int c = 0; c < kTexts; ++c)
        fields.append({kTextNames[c], "", FieldType::String, 50});
    for (int a = 0; a < kAmounts; ++a)
        fields.append({kAmountNames[a], "", FieldType::Float, 0, true, 0, "####0.00"});
    fields.append({"f_Dnxh", "", FieldType::Integer});
    fields.append({"f_Rzrq", "", FieldType::String, 10});
    fields.append({"f_Gdrq", "", FieldType::String, 10});
    Table t(fields);
    t.reserve(qsizetype(rows.n));
    for (std::size_t r = 0; r < rows.n; ++r) {
        const qsizetype row = t.appendRow();
        for (int c = 0; c < kTexts; ++c)
            t.setText(row, c, rows.pools[c].utf16[rows.text[c][r]]);
        for (int a = 0; a < kAmounts; ++a)
            t.setFloat(row, kTexts + a, rows.amount[a][r]);
        t.setInteger(row, kTexts + kAmounts, rows.dnxh[r]);
        t.setText(row, kTexts + kAmounts + 1, rows.dates.utf16[rows.rzrq[r]]);
        t.setText(row, kTexts + kAmounts + 2, rows.dates.utf16[rows.gdrq[r]]);
    }
    // The Table is moved into the new Recordset, which the caller holds through the shared
    // pointer.
    return std::make_shared<Recordset>(std::move(t));
}

// ---- SQLite -------------------------------------------------------------------------------

void check(int rc, sqlite3* db, const char* what) {
    // SQLITE_DONE and SQLITE_ROW count as success because this also checks sqlite3_step results.
    // Any other code prints SQLite's last message and ends the process.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void exec(sqlite3* db, const std::string& sql) {
    check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, sql.c_str());
}

// Builds an in-memory database holding the same rows; the caller owns the handle and closes it
// with sqlite3_close.
sqlite3* buildSqlite(const Rows& rows) {
    sqlite3* db = nullptr;
    check(sqlite3_open(":memory:", &db), db, "open");
    std::string create = "CREATE TABLE t(";
    std::string insert = "INSERT INTO t VALUES(";
    for (int c = 0; c < kTexts; ++c)
        create += std::string(kTextNames[c]) + " TEXT,";
    for (int a = 0; a < kAmounts; ++a)
        create += std::string(kAmountNames[a]) + " REAL,";
    create += "f_Dnxh INTEGER, f_Rzrq TEXT, f_Gdrq TEXT)";
    // Twenty placeholders, one per column of the CREATE above.
    for (int i = 0; i < 20; ++i)
        insert += i ? ",?" : "?";
    insert += ")";
    exec(db, create);
    // All inserts run in one transaction, committed after the last row.
    exec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, insert.c_str(), -1, &st, nullptr), db, "prepare insert");
    for (std::size_t r = 0; r < rows.n; ++r) {
        for (int c = 0; c < kTexts; ++c) {
            const std::string& s = rows.pools[c].utf8[rows.text[c][r]];
            // Parameters are 1-based, so text column c binds to c + 1. SQLITE_STATIC suffices
            // because the pool strings live in rows, which outlives every step.
            sqlite3_bind_text(st, c + 1, s.data(), int(s.size()), SQLITE_STATIC);
        }
        for (int a = 0; a < kAmounts; ++a)
            sqlite3_bind_double(st, kTexts + a + 1, rows.amount[a][r]);
        sqlite3_bind_int64(st, kTexts + kAmounts + 1, rows.dnxh[r]);
        const std::string& rz = rows.dates.utf8[rows.rzrq[r]];
        const std::string& gd = rows.dates.utf8[rows.gdrq[r]];
        sqlite3_bind_text(st, kTexts + kAmounts + 2, rz.data(), int(rz.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, kTexts + kAmounts + 3, gd.data(), int(gd.size()), SQLITE_STATIC);
        check(sqlite3_step(st), db, "insert");
        // Reset lets the one prepared statement serve the next row; every parameter is bound again
        // before that step.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    return db;
}

// Returns the first column of the first result row as an integer; it serves count(*) queries,
// which return one row.
int64_t queryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, sql);
    check(sqlite3_step(st), db, sql);
    const int64_t v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// ---- the run ------------------------------------------------------------------------------

const QString kFilter = QStringLiteral("( f_Bmmc LIKE '%总店%' ) And ( f_Gjje > 100 ) OR ( f_Gdrq "
                                       "Between '20050101' And '20050131' )");
// The same condition as kFilter, written as SQL, so both sides filter by the same text. The counts
// printed at the end show whether they kept the same rows.
const char* const kSqlWhere = " WHERE ( f_Bmmc LIKE '%总店%' ) And ( f_Gjje > 100 ) OR ( f_Gdrq "
                              "Between '20050101' And '20050131' )";

// Ours against SQLite on one step, alternating; `title` names the step.
void pair(std::size_t n, const char* title, const std::function<void()>& ours,
          const std::function<void()>& sqlite) {
    // The side lambdas capture ours and sqlite by reference; compare runs and reports both sides
    // before returning, so those references stay valid.
    compare(std::to_string(n) + " rows: " + title, {"ours", [&] { return measure(ours); }},
            {"sqlite", [&] { return measure(sqlite); }});
}

void run(std::size_t n) {
    std::printf("\n%zu rows x 20 columns\n", n);
    const Rows rows = generate(n);

    // Memory first, on fresh structures.
    const long rss0 = rssBytes();
    // Memory is taken before any timed step: RSS growth around buildOurs only, and the heap SQLite
    // reports around buildSqlite.
    std::shared_ptr<Recordset> rs = buildOurs(rows);
    const long rss1 = rssBytes();
    // Columns plus the row view at 4 bytes per uint32_t index; a view with capacity 100000 adds
    // 400000 bytes.
    const std::size_t ourBytes = rs->table().memoryBytes() + rs->rows().capacity() * 4;
    const int64_t sq0 = sqlite3_memory_used();
    sqlite3* db = buildSqlite(rows);
    const int64_t sqliteBytes = sqlite3_memory_used() - sq0;

    std::shared_ptr<Recordset> scratch;
    // Each build run also frees one structure inside its timing: ours drops the previous scratch
    // recordset on assignment, and SQLite closes the database it just built.
    pair(
        n, "build from rows", [&] { scratch = buildOurs(rows); },
        [&] { sqlite3_close(buildSqlite(rows)); });
    scratch.reset();

    QByteArray packet;
    sqlite3_int64 dbSize = 0;
    unsigned char* image = nullptr;
    pair(
        n, "encode packet / sqlite3_serialize",
        [&] {
            packet = QByteArray(); // each side lets its last result go first
            packet = encodePacket(rs->table());
        },
        [&] {
            // Frees the previous image; on the first run image is null, which sqlite3_free
            // ignores. With flags 0, sqlite3_serialize returns a fresh copy that the caller frees.
            sqlite3_free(image);
            image = sqlite3_serialize(db, "main", &dbSize, 0);
        });
    Table decoded;
    int64_t sqliteCount = 0;
    pair(
        n, "decode packet / deserialize + count(*)",
        [&] {
            decoded = Table(); // as the other side closes its database each time
            decoded = decodePacket(QByteArrayView(packet));
            // Aborts when the decoded table has a different row count, so a broken packet is never
            // reported as a fast one.
            if (decoded.rowCount() != qsizetype(n))
                std::abort();
        },
        [&] {
            sqlite3* db2 = nullptr;
            sqlite3_open(":memory:", &db2);
            // FREEONCLOSE hands the buffer to db2, which frees it on close. Each run therefore
            // works on its own copy from sqlite3_malloc64, and image stays intact for the next
            // run.
            unsigned char* copy =
                static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(dbSize)));
            std::memcpy(copy, image, std::size_t(dbSize));
            check(
                sqlite3_deserialize(db2, "main", copy, dbSize, dbSize,
                                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE),
                db2, "deserialize");
            sqliteCount = queryInt(db2, "SELECT count(*) FROM t");
            sqlite3_close(db2);
        });
    // Frees both decoded results; the packet is kept because its size is printed at the end.
    decoded = Table();
    sqlite3_free(image);
    if (sqliteCount != int64_t(n))
        std::abort();

    int ourCount = 0;
    int64_t theirCount = 0;
    const std::string countSql = std::string("SELECT count(*) FROM t") + kSqlWhere;
    pair(
        n, "filter, count rows",
        [&] {
            // Clears the previous run's filter first, so every run filters the full recordset.
            rs->setFilter(QString());
            rs->setFilter(kFilter);
            ourCount = rs->recordCount();
        },
        [&] { theirCount = queryInt(db, countSql.c_str()); });
    // Leaves the recordset unfiltered for the sort step.
    rs->setFilter(QString());

    int64_t stepped = 0;
    pair(
        n, "sort f_Csmc ASC, f_Gjje DESC",
        [&] {
            // Clears the previous sort first, so every run sorts from the unsorted order.
            rs->setSort(QString());
            rs->setSort("f_Csmc ASC,f_Gjje DESC");
        },
        [&] {
            sqlite3_stmt* st = nullptr;
            // Steps through every row so SQLite finishes the whole ORDER BY; the count must then
            // equal n.
            sqlite3_prepare_v2(db, "SELECT rowid FROM t ORDER BY f_Csmc ASC, f_Gjje DESC", -1, &st,
                               nullptr);
            stepped = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                ++stepped;
            sqlite3_finalize(st);
        });
    // Leaves the recordset unsorted for the sums step.
    rs->setSort(QString());
    if (stepped != int64_t(n))
        std::abort();

    double ourSums[4] = {};
    double theirSums[4] = {};
    const std::string sumSql =
        std::string("SELECT SUM(f_Gjje), SUM(f_Ygsl), SUM(f_Ygws), SUM(f_Ygje) FROM t") + kSqlWhere;
    pair(
        n, "filter + sums of 4 amounts",
        [&] {
            rs->setFilter(QString());
            rs->setFilter(kFilter);
            // Sums as the grid's footers take them: over the dataset's visible rows.
            const Table& t = rs->table();
            // Sums the first four amount columns, f_Gjje to f_Ygje, the same ones the SQL below
            // sums.
            for (int a = 0; a < 4; ++a) {
                const double* v = t.floats(kTexts + a);
                const uint64_t* nulls = t.nullBits(kTexts + a);
                double s = 0, comp = 0;
                for (uint32_t r : rs->rows()) {
                    // Null bits pack 64 rows per word, so row 130 is bit 2 of word 2. Null rows
                    // are skipped, as SUM skips NULL.
                    if ((nulls[r >> 6] >> (r & 63)) & 1u)
                        continue;
                    const double x = v[r];
                    // Neumaier summation: comp collects the low-order bits each addition loses,
                    // taken from whichever of s and x is smaller in magnitude, and is added back
                    // at the end.
                    const double t2 = s + x;
                    comp += std::abs(s) >= std::abs(x) ? (s - t2) + x : (x - t2) + s;
                    s = t2;
                }
                ourSums[a] = s + comp;
            }
        },
        [&] {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sumSql.c_str(), -1, &st, nullptr);
            sqlite3_step(st);
            for (int a = 0; a < 4; ++a)
                theirSums[a] = sqlite3_column_double(st, a);
            sqlite3_finalize(st);
        });

    // A ratio below 1 means our recordset holds the table in fewer bytes than SQLite's heap grew.
    std::printf("memory of the table: ours %.1f MiB (columns and row view), sqlite heap %.1f MiB, "
                "ratio %.3f\n",
                double(ourBytes) / (1024 * 1024), double(sqliteBytes) / (1024 * 1024),
                double(ourBytes) / double(sqliteBytes));
    std::printf(
        "RSS growth while building ours: %.1f MiB; packet %.1f MiB; sqlite image %.1f MiB\n",
        double(rss1 - rss0) / (1024 * 1024), double(packet.size()) / (1024 * 1024),
        double(dbSize) / (1024 * 1024));
    // Prints the counts and sums of both sides next to each other to be compared by eye.
    std::printf("check: filter count ours %d sqlite %lld; sums ours %.2f %.2f %.2f %.2f sqlite "
                "%.2f %.2f %.2f %.2f\n",
                ourCount, static_cast<long long>(theirCount), ourSums[0], ourSums[1], ourSums[2],
                ourSums[3], theirSums[0], theirSums[1], theirSums[2], theirSums[3]);
    sqlite3_close(db);
}

} // namespace

// Each argument is a row count parsed with std::stoull; with none, 100000 and 1000000 rows run.
// Each size generates its rows and builds its structures anew.
int main(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::size_t(std::stoull(argv[i])));
    if (sizes.empty())
        sizes = {100000, 1000000};
    std::printf("SQLite %s\n", sqlite3_libversion());
    for (std::size_t n : sizes)
        run(n);
    return 0;
}
