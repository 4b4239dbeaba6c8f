/*
 * Defines the database and demo options once in the constructor, registers them on a
 * QCommandLineParser through addTo, and after parsing copies them into HostOptions through read.
 * read checks values as it goes and stops at the first bad one, with a message in error; options
 * it has already copied stay changed. Options left unset keep what HostOptions already holds. The
 * two database settings, the regenerate flag and the trace file are the exception: they are always
 * overwritten.
 */
#include "host/DatabaseOptions.h"

namespace kestrane::host {

namespace {

// A whole number of at least zero, digits only.
bool readCount(const QString& text, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    // toLongLong alone would take "-3" and "+5". The sign checks reject both, so "0" and "42"
    // pass, while "-3" fails on its value and "+5" on its first character.
    return ok && value >= 0 && !text.startsWith(u'+');
}

} // namespace

// The lines option answers to two names, --lines and --size. Regenerate has no value name, so it
// is a plain flag.
DatabaseOptions::DatabaseOptions()
    : m_db(u"db"_qs,
           u"SQLite database file (default: %1; the demo is generated when the file has no "
           "host tables)."_qs.arg(HostOptions::defaultDatabasePath()),
           u"file"_qs),
      m_pg(u"pg"_qs,
           u"Run on PostgreSQL with this libpq connection string instead of SQLite (the demo "
           "is generated when the database has no host tables)."_qs,
           u"conninfo"_qs),
      m_kind(u"kind"_qs,
             u"Database kind reported to the module: SQLSERVER or DB2 (default SQLSERVER)."_qs,
             u"kind"_qs),
      m_operator(u"operator"_qs,
                 u"Operator code (default 0001). In the demo 0001 sees every accounting unit, "
                 "0002 only unit 01, 0003 units 02 and 03."_qs,
                 u"code"_qs),
      m_today(u"today"_qs, u"Fixed server date YYYYMMDD instead of the system clock."_qs,
              u"YYYYMMDD"_qs),
      m_seed(u"seed"_qs, u"Seed of the demo data (default 2005)."_qs, u"n"_qs),
      m_lines(QStringList{u"lines"_qs, u"size"_qs},
              u"Receipt lines of a newly generated demo over all 24 months (default 30000)."_qs,
              u"n"_qs),
      m_regenerate(u"regenerate"_qs, u"Generate the demo data again (drops the demo tables)."_qs),
      m_trace(u"trace-sql"_qs,
              u"Append every statement received, as sent and as adapted, to this file."_qs,
              u"file"_qs) {}

void DatabaseOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions(
        {m_db, m_pg, m_kind, m_operator, m_today, m_seed, m_lines, m_regenerate, m_trace});
}

bool DatabaseOptions::read(const QCommandLineParser& parser, HostOptions& options,
                           QString& error) const {
    options.sqlitePath = parser.value(m_db);
    options.pgConnection = parser.value(m_pg);
    // Both settings come back empty when not given, so only naming both fails; naming neither
    // passes here.
    if (!options.sqlitePath.isEmpty() && !options.pgConnection.isEmpty()) {
        error = u"--db and --pg exclude each other"_qs;
        return false;
    }
    // The value is upper-cased first, so "db2" is accepted. When --kind is absent, the kind
    // already held in options is checked instead.
    if (parser.isSet(m_kind))
        options.kind = parser.value(m_kind).toUpper();
    if (options.kind != u"SQLSERVER" && options.kind != u"DB2") {
        error = u"--kind must be SQLSERVER or DB2, not %1"_qs.arg(parser.value(m_kind));
        return false;
    }
    if (parser.isSet(m_operator))
        options.operatorCode = parser.value(m_operator);
    if (parser.isSet(m_today)) {
        const QString text = parser.value(m_today);
        options.today = QDate::fromString(text, u"yyyyMMdd"_qs);
        // Both tests must pass: a date that does not exist, or text of any length other than
        // eight, is refused.
        if (!options.today.isValid() || text.size() != 8) {
            error = u"--today needs a valid date YYYYMMDD, not %1"_qs.arg(text);
            return false;
        }
    }
    // One scratch value serves both counts, and each count is read afresh before it is used.
    qint64 number = 0;
    if (parser.isSet(m_seed)) {
        if (!readCount(parser.value(m_seed), number)) {
            error = u"--seed needs a whole number, not %1"_qs.arg(parser.value(m_seed));
            return false;
        }
        // readCount has refused negatives, so the cast to the unsigned seed keeps the value.
        options.seed = uint64_t(number);
    }
    if (parser.isSet(m_lines)) {
        if (!readCount(parser.value(m_lines), number)) {
            error = u"--lines needs a whole number of lines, not %1"_qs.arg(parser.value(m_lines));
            return false;
        }
        options.lines = number;
    }
    // A flag that is not given reads as false and an absent trace file as an empty path, so these
    // two always replace what options held.
    options.regenerate = parser.isSet(m_regenerate);
    options.traceFile = parser.value(m_trace);
    return true;
}

} // namespace kestrane::host
