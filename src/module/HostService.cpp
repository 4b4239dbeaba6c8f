/*
 * Forwards calls to the host's dispatch interface. call invokes a dispatch id, judges the answer
 * and reads one argument slot back; callText and callPacket build on it, and each public method
 * picks the dispatch id, the arguments and which slot carries the result. On failure the same slot
 * is handed back as the errors value.
 */
#include "module/HostService.h"

#include "common/Error.h"
#include "common/HostCall.h"
#include "data/MemTable.h"
#include "data/VarToRecordset.h"

namespace kestrane {

namespace {
// Any non-zero result means success, whatever type the host answered with.
bool succeeded(const QVariant& result) {
    // Only Boolean and numeric answers count; text and any other type fail, so the string "1" is
    // failure while a Double of 0.5 is success.
    switch (result.typeId()) {
    case QMetaType::Bool:
        return result.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
        return result.toDouble() != 0;
    default:
        return false;
    }
}
} // namespace

// A missing host throws instead of returning false.
bool HostService::call(int32_t dispId, QVariantList& args, qsizetype byRef, QVariant& value) {
    if (!m_host)
        throw Error(QStringLiteral("没有宿主服务对象"));
    const bool ok = succeeded(InvokeHost(*m_host, dispId, args));
    // The slot is read after the call, whether it succeeded or not, so on failure it carries the
    // host's error; an out-of-range slot gives an invalid value.
    value = byRef < args.size() ? args[byRef] : QVariant();
    return ok;
}

bool HostService::callText(int32_t dispId, QString& text, QVariant& errors) {
    QVariantList args{QVariant()};
    QVariant value;
    // On failure text is left as it was and the slot goes to errors.
    if (!call(dispId, args, 0, value)) {
        errors = value;
        return false;
    }
    text = value.toString();
    return true;
}

bool HostService::callPacket(int32_t dispId, QVariantList& args, qsizetype byRef, MemTable& table,
                             QVariant& errors) {
    QVariant value;
    if (!call(dispId, args, byRef, value)) {
        errors = value;
        return false;
    }
    // The table is loaded only after success.
    table.loadPacket(value);
    return true;
}

bool HostService::QueryData(const QString& sql, std::shared_ptr<Recordset>& recordset,
                            QVariant& errors) {
    QVariantList args{sql, QVariant()};
    QVariant value;
    // The SQL goes in slot 0 and slot 1 comes back with the data, converted to a recordset.
    if (!call(DispQueryData, args, 1, value)) {
        errors = value;
        return false;
    }
    recordset = VarToRecordset(value);
    return true;
}

bool HostService::GetCurrentYearMonth(QString& yearMonth, QVariant& errors) {
    return callText(DispGetCurrentYearMonth, yearMonth, errors);
}

bool HostService::GetCurrentDate(QString& date, QVariant& errors) {
    return callText(DispGetCurrentDate, date, errors);
}

bool HostService::GetCurrentDateTime(QString& dateTime, QVariant& errors) {
    return callText(DispGetCurrentDateTime, dateTime, errors);
}

bool HostService::GetBasicData(int kind, const QString& key, MemTable& table, QVariant& errors) {
    QVariantList args{kind, key}; // the by-reference slot carries the key in
    return callPacket(DispGetBasicData, args, 1, table, errors);
}

// Unlike the other calls, there is no success check and no errors output: the host's answer is
// returned as text.
QString HostService::GetDatabaseType() {
    if (!m_host)
        throw Error(QStringLiteral("没有宿主服务对象"));
    QVariantList args;
    return InvokeHost(*m_host, DispGetDatabaseType, args).toString();
}

bool HostService::GetSysParams(MemTable& table, QVariant& errors) {
    // Slot 0 comes back with the parameter packet.
    QVariantList args{QVariant()};
    return callPacket(DispGetSysParams, args, 0, table, errors);
}

bool HostService::OpenQuery(const QString& sql, MemTable& table, QVariant& errors) {
    QVariantList args{sql, QVariant()};
    return callPacket(DispOpenQuery, args, 1, table, errors);
}

} // namespace kestrane
