/*
 * Puts SqlBackend on top of libpq. query numbers the '?' placeholders as $1, $2 and so on. Unless
 * the generator's transaction is open, it wraps the statement in a read-only transaction. It runs
 * the statement either blocking or through runWatched, which can cancel it, and turns the
 * text-format answer into a typed Table. begin, commit and rollback keep m_inTransaction, which
 * also stops reconnection in the middle of a transaction. insertRows streams rows through COPY in
 * text format, with copyField escaping each value.
 */
#include "host/PostgresBackend.h"

#include "host/SqlError.h"
#include "host/SqlTokenizer.h"

#include <libpq-fe.h>
#include <poll.h>

#include <charconv>
#include <memory>

namespace kestrane::host {

namespace {

// Result owns a PGresult, so every exit path, thrown errors included, clears it.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Type numbers of the built-in types (pg_type.oid), fixed since the first releases.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

// Any oid outside the listed ones (text, dates, varchar and others) becomes String, which keeps
// the server's text form.
FieldType fieldTypeOf(Oid type) {
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
        return FieldType::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return FieldType::Float;
    case kBool:
        return FieldType::Boolean;
    default:
        return FieldType::String;
    }
}

// The list always has at least one entry: with no result, or no diagnostic fields, it falls back
// to the connection's last error message.
QStringList errorsOf(const PGresult* r, pg_conn* conn) {
    QStringList out;
    if (r) {
        for (int field : {PG_DIAG_MESSAGE_PRIMARY, PG_DIAG_MESSAGE_DETAIL, PG_DIAG_MESSAGE_HINT}) {
            if (const char* t = PQresultErrorField(r, field))
                out << QString::fromUtf8(t);
        }
    }
    if (out.isEmpty())
        out << QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return out;
}

// '?' placeholders (outside strings and names) become $1, $2, ...
QString numberPlaceholders(const QString& sql) {
    // Numbering follows order of appearance: "a = ? and b = ?" becomes "a = $1 and b = $2".
    std::vector<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    int n = 0;
    for (SqlToken& t : tokens) {
        if (t.isSymbol(u"?"))
            t.text = u'$' + QString::number(++n);
    }
    return SqlTokenizer::join(tokens);
}

// In COPY text format, a null or invalid value is the \N marker. Backslash, tab, newline and CR
// are escaped so they cannot split columns or rows: a value a<TAB>b goes out as the four bytes a,
// \, t, b.
QByteArray copyField(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return "\\N";
    QByteArray out;
    const QByteArray raw = v.toString().toUtf8();
    out.reserve(raw.size());
    for (char c : raw) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Sends the statement and waits for its answer in steps of the progress interval, calling the
// progress function between them; a false answer asks the server to cancel the statement,
// whose answer is then the server's error.
Result runWatched(PGconn* conn, const QByteArray& text, const std::vector<const char*>& params,
                  const std::function<bool()>& progress, int intervalMs) {
    // Null types, lengths and formats send every parameter as text and let the server infer its
    // type.
    if (!PQsendQueryParams(conn, text.constData(), int(params.size()), nullptr, params.data(),
                           nullptr, nullptr, 0))
        throw SqlError({QString::fromUtf8(PQerrorMessage(conn)).trimmed()});
    bool cancelled = false;
    while (PQisBusy(conn)) {
        // poll waits at most intervalMs, and its outcome is not checked, so both a timeout and
        // ready data go on to PQconsumeInput.
        pollfd socket{PQsocket(conn), POLLIN, 0};
        ::poll(&socket, 1, intervalMs);
        // A failed read means the connection broke; the loop ends and PQgetResult below yields a
        // result or nothing.
        if (!PQconsumeInput(conn))
            break;
        // The progress function is asked only while the statement is still busy and only until the
        // first cancel, after which the loop just waits for the server's answer.
        if (!cancelled && PQisBusy(conn) && !progress()) {
            cancelled = true;
            char why[256];
            if (PGcancel* cancel = PQgetCancel(conn)) {
                PQcancel(cancel, why, int(sizeof why));
                PQfreeCancel(cancel);
            }
        }
    }
    // The last result is the statement's answer; the ones before it (none for one statement)
    // are dropped.
    Result answer;
    // Reading results until PQgetResult returns null is also what frees the connection for its
    // next command.
    while (PGresult* next = PQgetResult(conn))
        answer.reset(next);
    if (!answer)
        throw SqlError({QString::fromUtf8(PQerrorMessage(conn)).trimmed()});
    return answer;
}

// A number in the server's text form, read in place (0 when it is not one).
template <class Number> Number numberOf(const char* text, int length) {
    // from_chars leaves value untouched when it fails, so the value-initialised 0 is returned;
    // "12.3400" read as a double gives 12.34.
    Number value{};
    std::from_chars(text, text + length, value);
    return value;
}

} // namespace

PostgresBackend::PostgresBackend(const QString& connection) : m_connection(connection) {
    // A failed connection still has to be freed here, because the destructor does not run when the
    // constructor throws.
    m_conn = PQconnectdb(connection.toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw SqlError({u"无法连接数据库: "_qs + message});
    }
    // UTF8 on the client matches the fromUtf8 and toUtf8 conversions used everywhere in this
    // class.
    PQsetClientEncoding(m_conn, "UTF8");
    // Notices (for instance from "drop table if exists") are not errors; keep them quiet.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
}

PostgresBackend::~PostgresBackend() {
    PQfinish(m_conn);
}

QString PostgresBackend::description() const {
    return u"PostgreSQL "_qs + m_connection;
}

Table PostgresBackend::query(const QString& sql, const QVariantList& params) {
    if (sql.trimmed().isEmpty())
        throw SqlError({u"语句为空"_qs});
    // Reconnecting comes before the wrapping begin, so the begin opens on the restored session.
    reconnectIfLost();
    // The module only reads; outside the generator's own transaction every answer runs in a
    // read-only transaction so that no statement can change the data.
    const bool wrap = !m_inTransaction;
    if (wrap)
        execute(u"begin transaction read only"_qs);
    // values owns the UTF-8 bytes for the whole call. Every pointer is non-null, so a null
    // parameter arrives as an empty string, not SQL NULL.
    std::vector<QByteArray> values;
    std::vector<const char*> pointers;
    for (const QVariant& p : params)
        values.push_back(p.toString().toUtf8());
    for (const QByteArray& v : values)
        pointers.push_back(v.constData());
    const QByteArray text = numberPlaceholders(sql).toUtf8();
    // With a progress function set, the statement runs asynchronously so it can be cancelled;
    // otherwise PQexecParams blocks until the answer comes.
    Result r = m_progress ? runWatched(m_conn, text, pointers, m_progress, m_progressInterval)
                          : Result(PQexecParams(m_conn, text.constData(), int(pointers.size()),
                                                nullptr, pointers.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(r.get());
    // Only an answer with rows is accepted. A command result gets its own message, and any other
    // status carries the server's texts.
    if (status != PGRES_TUPLES_OK) {
        const QStringList errors = status == PGRES_COMMAND_OK ? QStringList{u"只允许查询语句"_qs}
                                                              : errorsOf(r.get(), m_conn);
        // Rolling back the failed wrap leaves the connection outside a transaction. Inside the
        // generator's transaction, the caller's rollback does that instead.
        if (wrap)
            PQclear(PQexec(m_conn, "rollback"));
        throw SqlError(errors);
    }
    if (wrap)
        PQclear(PQexec(m_conn, "commit"));

    const int columns = PQnfields(r.get());
    const int rows = PQntuples(r.get());
    QList<FieldDef> fields;
    for (int c = 0; c < columns; ++c) {
        FieldDef f;
        f.name = QString::fromUtf8(PQfname(r.get(), c));
        f.type = fieldTypeOf(PQftype(r.get(), c));
        // Text columns get a nominal size of 255; the others get 0.
        f.size = f.type == FieldType::String ? 255 : 0;
        fields << f;
    }
    Table table(fields);
    table.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const qsizetype t = table.appendRow();
        for (int c = 0; c < columns; ++c) {
            // A NULL cell is skipped, so it is never set in the table.
            if (PQgetisnull(r.get(), row, c))
                continue;
            const char* v = PQgetvalue(r.get(), row, c);
            const int length = PQgetlength(r.get(), row, c);
            switch (fields[c].type) {
            case FieldType::Integer:
                table.setInteger(t, c, numberOf<int64_t>(v, length));
                break;
            case FieldType::Float:
                table.setFloat(t, c, numberOf<double>(v, length));
                break;
            case FieldType::Boolean:
                // In text form, PostgreSQL writes booleans as 't' or 'f'.
                table.setBoolean(t, c, v[0] == 't');
                break;
            default:
                table.setTextUtf8(t, c, QByteArrayView(v, length));
            }
        }
    }
    table.squeeze();
    return table;
}

void PostgresBackend::reconnectIfLost() {
    // A connection the server ended (a restart, an administrator) fails its statement once;
    // the next statement opens it again instead of failing for the rest of the session.
    if (PQstatus(m_conn) == CONNECTION_OK || m_inTransaction)
        return;
    // PQreset reopens with the same parameters. The encoding is set again because the new session
    // starts with the server's defaults.
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw SqlError(
            {u"无法连接数据库: "_qs + QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()});
    PQsetClientEncoding(m_conn, "UTF8");
}

void PostgresBackend::execute(const QString& sql) {
    reconnectIfLost();
    Result r(PQexec(m_conn, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(r.get());
    // A row result is accepted too, and its rows are discarded.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw SqlError(errorsOf(r.get(), m_conn));
}

void PostgresBackend::begin() {
    // The flag is set only after begin succeeds. commit and rollback clear it first, so a failing
    // commit does not leave it set.
    execute(u"begin"_qs);
    m_inTransaction = true;
}

void PostgresBackend::commit() {
    m_inTransaction = false;
    execute(u"commit"_qs);
}

void PostgresBackend::rollback() {
    m_inTransaction = false;
    PQclear(PQexec(m_conn, "rollback"));
}

bool PostgresBackend::tableExists(const QString& name) {
    // lower(?) matches how PostgreSQL folds unquoted names, so "Receipts" finds receipts. Through
    // query this check runs read-only outside a transaction.
    const Table t = query(u"select 1 from information_schema.tables where "
                          "table_schema = current_schema() and table_name = lower(?)"_qs,
                          {name});
    return t.rowCount() > 0;
}

void PostgresBackend::createTable(const QString& name, const QList<SqlColumn>& columns,
                                  const QStringList& primaryKey) {
    // numeric, as on the host's servers: round(x, 2) is defined for it, and sums of amounts
    // stay exact.
    execute(createTableStatement(name, columns, primaryKey, u"numeric(16,4)"_qs));
}

void PostgresBackend::insertRows(const QString& table, const QList<SqlColumn>& columns,
                                 const std::vector<QVariantList>& rows) {
    QStringList names;
    for (const SqlColumn& c : columns)
        names << c.name;
    // Table and column names go into the COPY text as given, without quoting.
    Result start(PQexec(
        m_conn, u"copy %1 (%2) from stdin"_qs.arg(table, names.join(u',')).toUtf8().constData()));
    // Any status other than COPY_IN means the server refused the COPY.
    if (PQresultStatus(start.get()) != PGRES_COPY_IN)
        throw SqlError(errorsOf(start.get(), m_conn));
    QByteArray buffer;
    auto flush = [&] {
        // PQputCopyData returns 1 once the data is queued; anything else throws.
        if (!buffer.isEmpty() && PQputCopyData(m_conn, buffer.constData(), int(buffer.size())) != 1)
            throw SqlError({QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()});
        buffer.clear();
    };
    for (const QVariantList& row : rows) {
        for (int c = 0; c < columns.size(); ++c) {
            if (c > 0)
                buffer += '\t';
            // A row shorter than the column list is padded with NULL, and values past the last
            // column are ignored.
            buffer += copyField(c < row.size() ? row[c] : QVariant());
        }
        buffer += '\n';
        // The buffer is sent whenever it passes 1 << 20 = 1048576 bytes, which bounds memory for
        // large row sets.
        if (buffer.size() > (1 << 20))
            flush();
    }
    flush();
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        throw SqlError({QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()});
    // After PQputCopyEnd, the first result tells whether the COPY succeeded. The errors are kept
    // before the rest is drained, so the connection is ready again before any throw.
    Result end(PQgetResult(m_conn));
    const bool ok = PQresultStatus(end.get()) == PGRES_COMMAND_OK;
    const QStringList errors = ok ? QStringList() : errorsOf(end.get(), m_conn);
    while (PGresult* more = PQgetResult(m_conn))
        PQclear(more);
    if (!ok)
        throw SqlError(errors);
}

} // namespace kestrane::host
