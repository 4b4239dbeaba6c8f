/*
 * Opens a SQLite file and offers the backend's operations on it: read-only single-statement
 * queries returned as a Table, free-form statements, transactions, a table lookup, table creation
 * and bulk inserts. query gives each column a type from its declared SQL type, or else from the
 * first row's value. When a later row does not fit that type, the statement is run again from the
 * start with the column widened. While a query runs, ProgressHandler connects the backend's
 * progress function to SQLite. Failures throw SqlError with SQLite's own message first and any
 * context after it.
 */
#include "host/SqliteBackend.h"

#include "host/SqlError.h"

#include <QElapsedTimer>
#include <sqlite3.h>

#include <memory>
#include <optional>

namespace kestrane::host {

namespace {

// Lets a Statement finalize the prepared statement on every return and throw after a successful
// prepare.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The field type a declared column type stands for; nullopt for expressions, whose type
// shows only in their values.
std::optional<FieldType> typeOfDecl(const char* decl) {
    if (!decl)
        return std::nullopt;
    const QByteArray d = QByteArray(decl).toUpper();
    // The order of the checks decides mixed names: "BIGINT" gives Integer, "VARCHAR(20)" gives
    // String and "DECIMAL(10,2)" gives Float, but "FLOATING POINT" contains "INT" and so gives
    // Integer.
    if (d.contains("INT"))
        return FieldType::Integer;
    if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"))
        return FieldType::String;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") ||
        d.contains("DEC"))
        return FieldType::Float;
    // Names such as "DATE" or "BLOB", and an empty one, fall through, so the values in the first
    // row decide the type.
    return std::nullopt;
}

// SQLITE_NULL and any other storage class give nullopt; makeTable then falls back to String for
// that column.
std::optional<FieldType> typeOfValue(int sqliteType) {
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return FieldType::Integer;
    case SQLITE_FLOAT:
        return FieldType::Float;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return FieldType::String;
    default:
        return std::nullopt;
    }
}

// Stores a text cell straight from SQLite's UTF-8 bytes; NULL leaves the cell null. The
// value's type is asked only in the rare case that SQLite hands over no bytes.
void storeText(sqlite3_stmt* s, int column, Table& table, qsizetype row) {
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count measures the
    // UTF-8 text this call produced.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (p)
        table.setTextUtf8(row, column, QByteArrayView(p, sqlite3_column_bytes(s, column)));
    else if (sqlite3_column_type(s, column) != SQLITE_NULL) // a zero-length blob
        table.setTextUtf8(row, column, {});
}

} // namespace

SqliteBackend::SqliteBackend(const QString& path) : m_path(path) {
    // The connection is used from one thread only: no per-call mutex.
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open can still hand back a connection; its message is the more specific one, and
    // only without it does the bare result code get described.
    if (rc != SQLITE_OK) {
        const QString message =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqlError({u"无法打开数据库 %1: %2"_qs.arg(path, message)});
    }
    // Extended codes give finer error codes to any code that reads them; sqlite3_errmsg's text is
    // unaffected.
    sqlite3_extended_result_codes(m_db, 1);
    // A locked database is retried for up to 5 seconds before the call fails with a "locked" or
    // "busy" message.
    sqlite3_busy_timeout(m_db, 5000);
}

SqliteBackend::~SqliteBackend() {
    sqlite3_close(m_db);
}

QString SqliteBackend::description() const {
    return u"SQLite "_qs + m_path;
}

// Never returns: the thrown SqlError lists SQLite's latest message first and then the context,
// when one is given.
void SqliteBackend::fail(const QString& context) const {
    QStringList messages{QString::fromUtf8(sqlite3_errmsg(m_db))};
    if (!context.isEmpty())
        messages << context;
    throw SqlError(messages);
}

namespace {

// Calls the backend's progress function about every interval while SQLite works; a false
// answer makes SQLite stop the statement ("interrupted").
class ProgressHandler {
public:
    // The handler is installed only when a progress function is set, and the destructor removes
    // it, so it is active only while one query runs.
    ProgressHandler(sqlite3* db, const std::function<bool()>& progress, int intervalMs)
        : m_db(db), m_progress(progress), m_interval(intervalMs) {
        if (!m_progress)
            return;
        m_clock.start();
        // Every thousand virtual machine steps is often enough to keep to the interval.
        sqlite3_progress_handler(m_db, 1000, &ProgressHandler::call, this);
    }
    ~ProgressHandler() {
        if (m_progress)
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    }
    ProgressHandler(const ProgressHandler&) = delete;
    ProgressHandler& operator=(const ProgressHandler&) = delete;

private:
    // A nonzero return interrupts the statement, and sqlite3_step fails, which query turns into a
    // thrown "interrupted" error. With an interval of 200, checks less than 200 ms after the last
    // call return 0 without calling the function.
    static int call(void* self) {
        auto* handler = static_cast<ProgressHandler*>(self);
        if (handler->m_clock.elapsed() < handler->m_interval)
            return 0;
        handler->m_clock.restart();
        return handler->m_progress() ? 0 : 1;
    }

    sqlite3* m_db;
    // A reference to the backend's own function, so the handler must not outlive the backend's
    // member.
    const std::function<bool()>& m_progress;
    int m_interval;
    QElapsedTimer m_clock;
};

} // namespace

// Each pass prepares the statement anew. A pass that finds a misfitting cell discards its table
// and restarts with the widened types held in forced.
Table SqliteBackend::query(const QString& sql, const QVariantList& params) {
    const ProgressHandler progress(m_db, m_progress, m_progressInterval);
    const QByteArray utf8 = sql.toUtf8();
    // Columns whose values turned out to need a wider type than the first rows suggested;
    // the statement is then run again with the wider type.
    std::vector<std::optional<FieldType>> forced;
    // Each new run widens at least one column (integer to float to text), so this ends.
    for (;;) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        // Only the first statement is compiled; tail points to the text after it.
        if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &raw, &tail) != SQLITE_OK)
            fail({});
        Statement stmt(raw);
        // A null statement with SQLITE_OK means the text held only whitespace or comments.
        if (!stmt)
            throw SqlError({u"语句为空"_qs});
        // "select 1;" and "select 1;;" pass because the tail trims to nothing or to ";", but
        // "select 1; select 2" is refused.
        if (tail && !QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";")
            throw SqlError({u"只能执行一条语句"_qs});
        if (!sqlite3_stmt_readonly(stmt.get()))
            throw SqlError({u"只允许查询语句"_qs});
        // Every parameter is bound as UTF-8 text, in order, from position 1. SQLITE_TRANSIENT
        // makes SQLite copy the bytes, because v is destroyed at the end of each iteration.
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray v = params[i].toString().toUtf8();
            sqlite3_bind_text(stmt.get(), i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }

        const int columns = sqlite3_column_count(stmt.get());
        // resize keeps the widened types from earlier passes, and only the first pass grows the
        // vector.
        forced.resize(std::size_t(columns));
        std::vector<std::optional<FieldType>> types(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            types[c] = forced[c] ? forced[c] : typeOfDecl(sqlite3_column_decltype(stmt.get(), c));
        }

        std::vector<std::vector<QVariant>> pending; // rows read before every type was known
        bool widened = false;
        Table table;
        bool tableReady = false;
        auto makeTable = [&] {
            QList<FieldDef> fields;
            for (int c = 0; c < columns; ++c) {
                FieldDef f;
                f.name = QString::fromUtf8(sqlite3_column_name(stmt.get(), c));
                // A column whose type is still unknown becomes a 255-wide String column.
                f.type = types[c].value_or(FieldType::String);
                f.size = f.type == FieldType::String ? 255 : 0;
                fields << f;
            }
            table = Table(fields);
            tableReady = true;
        };
        // Returns false after recording a wider type in forced. For example, an INTEGER column
        // that meets 2.5 becomes Float on the next pass, and the value 'abc' would make it String
        // on a further pass.
        auto storeCell = [&](qsizetype row, int c) -> bool {
            if (isTextType(table.columnType(c))) {
                storeText(stmt.get(), c, table, row);
                return true;
            }
            const int t = sqlite3_column_type(stmt.get(), c);
            if (t == SQLITE_NULL)
                return true;
            switch (table.columnType(c)) {
            case FieldType::Integer:
                if (t != SQLITE_INTEGER) {
                    forced[c] = t == SQLITE_FLOAT ? FieldType::Float : FieldType::String;
                    return false;
                }
                table.setInteger(row, c, sqlite3_column_int64(stmt.get(), c));
                return true;
            case FieldType::Float:
                if (t != SQLITE_INTEGER && t != SQLITE_FLOAT) {
                    forced[c] = FieldType::String;
                    return false;
                }
                table.setFloat(row, c, sqlite3_column_double(stmt.get(), c));
                return true;
            default:
                return true;
            }
        };

        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            // Value types are read from the first row only, so a later row can contradict them,
            // which is the case storeCell handles.
            if (!tableReady) {
                for (int c = 0; c < columns; ++c) {
                    if (!types[c])
                        types[c] = typeOfValue(sqlite3_column_type(stmt.get(), c));
                }
                makeTable();
            }
            const qsizetype row = table.appendRow();
            for (int c = 0; c < columns && !widened; ++c) {
                if (!storeCell(row, c))
                    widened = true;
            }
            if (widened)
                break;
        }
        // The Statement for this pass is finalized at the end of the loop body, before the next
        // prepare.
        if (widened)
            continue;
        // Any outcome other than SQLITE_DONE, including an interrupt from the progress handler,
        // throws here.
        if (rc != SQLITE_DONE)
            fail({});
        // An empty result still gets named columns, typed from their declarations or else as
        // String.
        if (!tableReady)
            makeTable();
        table.squeeze();
        return table;
    }
}

// sqlite3_exec runs every statement in the text. Its allocated error text is preferred, then freed
// before the throw.
void SqliteBackend::execute(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw SqlError({message});
    }
}

void SqliteBackend::begin() {
    execute(u"begin"_qs);
}

void SqliteBackend::commit() {
    execute(u"commit"_qs);
}

void SqliteBackend::rollback() {
    // Errors are ignored, so a rollback can run during cleanup without throwing again.
    sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
}

// Table names are matched case-insensitively. The lookup goes through query, so the read-only and
// single-statement checks apply to it too.
bool SqliteBackend::tableExists(const QString& name) {
    const Table t =
        query(u"select name from sqlite_master where type = 'table' and lower(name) = lower(?)"_qs,
              {name});
    return t.rowCount() > 0;
}

void SqliteBackend::createTable(const QString& name, const QList<SqlColumn>& columns,
                                const QStringList& primaryKey) {
    // REAL keeps every amount a float; NUMERIC would store 12.00 as the integer 12.
    execute(createTableStatement(name, columns, primaryKey, u"real"_qs));
}

// Prepares the insert once and rebinds every column for each row. Values missing at the end of a
// row, and null values, are bound as NULL. Amount columns are bound as doubles, Integer columns as
// 64-bit integers and all others as text.
void SqliteBackend::insertRows(const QString& table, const QList<SqlColumn>& columns,
                               const std::vector<QVariantList>& rows) {
    QStringList names, marks;
    for (const SqlColumn& c : columns) {
        names << c.name;
        marks << u"?"_qs;
    }
    const QByteArray sql =
        u"insert into %1 (%2) values (%3)"_qs.arg(table, names.join(u','), marks.join(u','))
            .toUtf8();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
        fail(table);
    Statement stmt(raw);
    for (const QVariantList& row : rows) {
        sqlite3_reset(stmt.get());
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = c < row.size() ? row[c] : QVariant();
            if (!v.isValid() || v.isNull()) {
                sqlite3_bind_null(stmt.get(), c + 1);
                continue;
            }
            switch (columns[c].type) {
            case SqlColumn::Integer:
                sqlite3_bind_int64(stmt.get(), c + 1, v.toLongLong());
                break;
            case SqlColumn::Amount:
                sqlite3_bind_double(stmt.get(), c + 1, v.toDouble());
                break;
            default: {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(stmt.get(), c + 1, t.constData(), int(t.size()),
                                  SQLITE_TRANSIENT);
            }
            }
        }
        // The first failing row throws. Rows already inserted stay in place unless a transaction
        // around the call is rolled back.
        if (sqlite3_step(stmt.get()) != SQLITE_DONE)
            fail(table);
    }
}

} // namespace kestrane::host
