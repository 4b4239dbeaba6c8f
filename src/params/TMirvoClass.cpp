/*
 * Loads the product's system parameters into a TsysmsgInfo. The constructor holds a reference on
 * the host and asks it for the database kind, falling back to SQL Server. GetSysmsgInfo runs load
 * and turns any exception into error text. load first asks the host for the wanted facts
 * (year-month, date-time, date, operator name), then, if other parameters are wanted, loads the
 * host's parameter packet into m_table and reads each entry by locating its row there. m_table is
 * shared by the operator lookup and the parameter lookups, and the unit type is read before every
 * other parameter because later rules depend on it.
 */
#include "params/TMirvoClass.h"

#include "common/DbDialect.h"
#include "common/Error.h"
#include "common/HostCall.h"
#include "common/TextRoutines.h"
#include "kestrane/ICoorDisp.h"
#include "params/SysParamCatalogue.h"
#include "ui/modal/MessageBox.h"

#include <QApplication>
#include <QWidget>
#include <limits>

namespace kestrane::params {

namespace {

using Entry = SysParamEntry;

const QString kDbSqlServer = QStringLiteral("SQLSERVER");

// The keyword set of a database kind; kinds the product does not know choose none.
void chooseDialect(const QString& kind) {
    // Any other kind leaves the current dialect unchanged.
    if (kind == QLatin1String("DB2"))
        SetDbDialect(uint8_t(DbKind::Db2));
    else if (kind == kDbSqlServer)
        SetDbDialect(uint8_t(DbKind::SqlServer));
    else if (kind == QLatin1String("ORACLE"))
        SetDbDialect(uint8_t(DbKind::Oracle));
}

// A host answer is a Boolean; any non-zero value is success.
bool isSuccess(const QVariant& result) {
    // Invalid and NULL fail; Booleans answer directly; numbers succeed when non-zero; other text
    // falls back to toBool, so "true" succeeds and "0" or "false" fails.
    if (!result.isValid() || result.isNull())
        return false;
    if (result.typeId() == QMetaType::Bool)
        return result.toBool();
    bool ok = false;
    const qlonglong number = result.toLongLong(&ok);
    return ok ? number != 0 : result.toBool();
}

// ---- conversions of a parameter value ------------------------------------------------
// A NULL value converts to none of text, number and real: the load ends with the message.

QString toText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        throw Error(QStringLiteral("无法将空值（Null）转换为文本"));
    return value.toString();
}

int32_t toInt32(const QVariant& value) {
    // A NULL value throws through toText before any parsing.
    return StrToInt(toText(value));
}

// True only for exactly "1"; NULL and anything else are false.
bool toFlag(const QVariant& value) {
    // Exact match only: " 1", "01" and "true" are all false.
    return value.isValid() && !value.isNull() && value.toString() == QLatin1String("1");
}

double toReal(const QVariant& value) {
    const QString text = toText(value);
    bool ok = false;
    // Surrounding spaces are ignored, but the message quotes the text untrimmed.
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' 不是有效的浮点数值").arg(text));
    return number;
}

void store(TsysmsgInfo& info, const Entry& entry, const QVariant& value) {
    // The member pointer's type in entry.member picks the conversion, e.g. an int32_t member goes
    // through toInt32.
    struct Visitor {
        TsysmsgInfo& info;
        const QVariant& value;
        void operator()(QString TsysmsgInfo::*m) const { info.*m = toText(value); }
        void operator()(int32_t TsysmsgInfo::*m) const { info.*m = toInt32(value); }
        void operator()(bool TsysmsgInfo::*m) const { info.*m = toFlag(value); }
        void operator()(double TsysmsgInfo::*m) const { info.*m = toReal(value); }
    };
    std::visit(Visitor{info, value}, entry.member);
}

void storeDefault(TsysmsgInfo& info, const Entry& entry) {
    // The entry's message is the default value and is converted by the member's type like a table
    // value.
    store(info, entry, QVariant(entry.message()));
}

QString& textMember(TsysmsgInfo& info, const Entry& entry) {
    // std::get throws when the entry's member is not a QString; GetSysmsgInfo catches it as a
    // std::exception.
    return info.*std::get<QString TsysmsgInfo::*>(entry.member);
}

bool isChainUnit(const QString& dwlx) {
    // Unit types 01, 02 and 11 are the ones that must have the parameters marked
    // FailForChainUnits.
    return dwlx == QLatin1String("02") || dwlx == QLatin1String("01") ||
           dwlx == QLatin1String("11");
}

const Entry& entryFor(const char* name) {
    const Entry* entry = sysParamEntry(name);
    // A name missing from the catalogue is caught only by the assertion.
    Q_ASSERT(entry);
    return *entry;
}

} // namespace

TMirvoClass::TMirvoClass(ICoorDisp* host, QWidget* ownerWindow)
    : m_host(host), m_ownerWindow(ownerWindow) {
    // The reference taken here is dropped in the destructor; a null host is neither counted nor
    // released.
    if (m_host)
        m_host->AddRef();
    if (!m_ownerWindow)
        m_ownerWindow = QApplication::activeWindow();
    try {
        if (!m_host)
            throw Error(QStringLiteral("没有主机服务"));
        QVariantList args;
        m_dbKind = InvokeHost(*m_host, DispGetDatabaseType, args).toString();
        chooseDialect(m_dbKind);
    } catch (const std::exception&) {
        ui::MessageBox(m_ownerWindow, QStringLiteral("获取数据库类型失败!"), ui::kCaptionWarning,
                       ui::MbOk | ui::MbIconWarning);
        m_dbKind = kDbSqlServer;
    }
}

TMirvoClass::~TMirvoClass() {
    if (m_host)
        m_host->Release();
}

bool TMirvoClass::GetSysmsgInfo(TsysmsgInfo& info, const TSysParamSet& wanted, QString& errorText) {
    try {
        // Error is caught first so its own message is kept; other exceptions give their what()
        // text, and anything else gives a fixed message.
        load(info, wanted);
        return true;
    } catch (const Error& e) {
        errorText = e.message();
    } catch (const std::exception& e) {
        errorText = QString::fromUtf8(e.what());
    } catch (...) {
        errorText = QStringLiteral("未知错误");
    }
    return false;
}

void TMirvoClass::load(TsysmsgInfo& info, const TSysParamSet& wanted) {
    // Reset on every load, so it only describes the latest operator lookup.
    m_operatorUnknown = false;
    info.dbType = m_dbKind;
    // The dialect is applied again on every load, which also covers the constructor's fallback
    // kind.
    chooseDialect(m_dbKind);
    loadHostFacts(info, wanted);

    // The host facts alone need no parameter table; bit 2 is not one of them.
    TSysParamSet beyondFacts = wanted;
    // E.g. wanted {1, 2} still loads the table, because bit 2 is not among the removed host facts.
    for (int bit : {1, 3, 4})
        beyondFacts.exclude(bit);
    if (beyondFacts.isEmpty())
        return;

    QVariantList args{QVariant()};
    if (!callHost(DispGetSysParams, args))
        throw Error(QStringLiteral("取得系统参数时出错！"));
    // This replaces what the operator lookup left in m_table, so later locates search the
    // parameters.
    m_table.loadPacket(args[0]);

    // The unit type decides the rules of other parameters, so every load reads it.
    loadParameter(info, entryFor("dwlx"));

    const auto catalogue = sysParamCatalogue();
    // The order comes from sysParamLoadOrder, not from the bit numbers, and every Parameter entry
    // sharing a wanted bit is loaded.
    for (int bit : sysParamLoadOrder()) {
        if (!wanted.contains(bit))
            continue;
        for (const Entry& entry : catalogue)
            if (entry.bit == bit && entry.source == Entry::Source::Parameter)
                loadParameter(info, entry);
    }
}

void TMirvoClass::loadHostFacts(TsysmsgInfo& info, const TSysParamSet& wanted) {
    if (wanted.contains(1)) {
        QVariantList args{QVariant()};
        if (!callHost(DispGetCurrentYearMonth, args))
            throw Error(entryFor("curYearMonth").message());
        info.curYearMonth = args[0].toString();
    }
    if (wanted.contains(2)) {
        QVariantList args{QVariant()};
        if (!callHost(DispGetCurrentDateTime, args))
            throw Error(entryFor("curDateTime").message());
        info.curDateTime = args[0].toString();
    }
    if (wanted.contains(3)) {
        QVariantList args{QVariant()};
        if (!callHost(DispGetCurrentDate, args))
            throw Error(entryFor("curDate").message());
        // Only the first 8 characters of the host's answer are kept.
        info.curDate = args[0].toString().left(8);
    }
    // Without an operator code the lookup is skipped and operName keeps its value.
    if (wanted.contains(4) && !info.operCode.isEmpty()) {
        // Kind 1 and the code go in; slot 1 comes back holding the packet.
        QVariantList args{QVariant(int32_t(1)), QVariant(info.operCode)};
        if (!callHost(DispGetBasicData, args))
            throw Error(entryFor("operName").message());
        m_table.loadPacket(args[1]);
        // An empty packet has no current row: its NULL name does not convert.
        m_operatorUnknown = m_table.isEmpty();
        info.operName = toText(m_table.fieldValue(u"f_zymc"));
    }
}

void TMirvoClass::loadParameter(TsysmsgInfo& info, const Entry& entry) {
    using Rule = Entry::Rule;
    using Missing = Entry::Missing;
    // Followers are read only through their leader's loadPair.
    if (entry.rule == Rule::PairFollower)
        return;
    if (entry.rule == Rule::PairLeader) {
        loadPair(info);
        return;
    }

    // Only OneOrZeroExactKey searches the key case-sensitively.
    if (!locate(entry.name(), entry.rule == Rule::OneOrZeroExactKey)) {
        switch (entry.missing) {
        case Missing::Fail:
            throw Error(entry.message());
        case Missing::Default:
            storeDefault(info, entry);
            return;
        case Missing::FailForChainUnits:
            // Chain units fail; any other unit type gets empty text, which needs a QString member.
            if (isChainUnit(info.dwlx))
                throw Error(entry.message());
            textMember(info, entry).clear();
            return;
        case Missing::OneForUnitType00:
            // Only unit type 00 gets "1"; any other fails.
            if (info.dwlx != QLatin1String("00"))
                throw Error(entry.message());
            store(info, entry, QVariant(QStringLiteral("1")));
            return;
        }
        // Reached only for a Missing value none of the cases above names.
        return;
    }

    const QVariant value = currentValue();
    const bool isNull = !value.isValid() || value.isNull();
    switch (entry.rule) {
    case Rule::PrecisionFormat:
        // The quantity precision n becomes the display format "0." followed by n zeros.
        textMember(info, entry) = QStringLiteral("0.") + PadNum(toInt32(value), true, 0);
        return;
    case Rule::EmptyGivesDefault:
        // Spaces-only text counts as a value here, while BlankGivesDefault below treats it as
        // missing.
        if (isNull || value.toString().isEmpty())
            storeDefault(info, entry);
        else
            store(info, entry, value);
        return;
    case Rule::BlankGivesDefault:
        if (isNull || value.toString().trimmed().isEmpty())
            storeDefault(info, entry);
        else
            store(info, entry, value);
        return;
    case Rule::OneOrZero:
    case Rule::OneOrZeroExactKey:
        store(info, entry, value);
        // Anything but exactly "1", such as "Y" or an empty string, is stored as "0"; NULL throws
        // inside store.
        if (textMember(info, entry) != QLatin1String("1"))
            textMember(info, entry) = QStringLiteral("0");
        return;
    default:
        store(info, entry, value);
        return;
    }
}

// "mdzdysj" switches "mdzdyjj" on: the follower is looked at only when the leader holds "1".
void TMirvoClass::loadPair(TsysmsgInfo& info) {
    // A missing leader or one not holding "1" forces both flags false, whatever the follower's row
    // holds.
    if (locate(QStringLiteral("mdzdysj"), false) && toFlag(currentValue())) {
        info.mdzdysj = true;
        info.mdzdyjj = locate(QStringLiteral("mdzdyjj"), false) && toFlag(currentValue());
    } else {
        info.mdzdysj = false;
        info.mdzdyjj = false;
    }
}

bool TMirvoClass::locate(const QString& key, bool exactCase) {
    // A found row becomes m_table's current row, which currentValue then reads.
    return m_table.locate(u"f_Csmc", QVariant(key),
                          exactCase ? MemTable::LocateOptions()
                                    : MemTable::LocateOptions(MemTable::LocateCaseInsensitive));
}

QVariant TMirvoClass::currentValue() const {
    return m_table.fieldValue(u"f_csz");
}

bool TMirvoClass::callHost(int32_t dispId, QVariantList& args) {
    if (!m_host)
        throw Error(QStringLiteral("没有主机服务"));
    // The same missing-host message as the constructor, thrown rather than returned as false.
    return isSuccess(InvokeHost(*m_host, dispId, args));
}

} // namespace kestrane::params
