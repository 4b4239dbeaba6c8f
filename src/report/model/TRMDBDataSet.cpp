/*
 * Adapts a data-layer dataset for a report, reaching it either directly or through a data source;
 * setting either one to non-null clears the other. Init opens the dataset and remembers the
 * current record. First, Next, Prior and Eof then move within the begin and end range, and Exit
 * restores the remembered record before closing. Field lookups go by case-folded name through an
 * index that is rebuilt whenever the dataset pointer changes.
 */
#include "report/model/TRMDBDataSet.h"

#include "common/Error.h"
#include "data/Dataset.h"
#include "report/model/TRMDataSource.h"

namespace kestrane::report {

TRMDBDataSet::TRMDBDataSet(QObject* parent) : TRMDataset(parent) {}

void TRMDBDataSet::setDataSet(kestrane::Dataset* dataset) {
    m_dataSet = dataset;
    if (dataset)
        m_dataSource = nullptr;
}

void TRMDBDataSet::setDataSource(TRMDataSource* source) {
    m_dataSource = source;
    if (source)
        m_dataSet = nullptr;
}

void TRMDBDataSet::setMasterDataset(TRMDataset* master) {
    // Unlinks from the previous master before linking to the new one, so the adapter is a slave of
    // at most one master; a null master only unlinks.
    if (m_master)
        m_master->removeSlave(this);
    m_master = master;
    if (master)
        master->addSlave(this);
}

kestrane::Dataset* TRMDBDataSet::dataset() const {
    if (m_dataSource)
        return m_dataSource->DataSet;
    return m_dataSet;
}

void TRMDBDataSet::Init() {
    kestrane::Dataset* ds = dataset();
    if (!ds)
        throw Error(QStringLiteral("Unable to open dataset ") + objectName());
    if (OpenDataSource && !ds->isActive())
        ds->open();
    if (OnOpen)
        OnOpen();
    // The record current at opening is where rbCurrentRecord starts and where reCurrentRecord
    // stops.
    m_remembered = ds->recNo();
    m_stopAtRemembered = false;
}

void TRMDBDataSet::Exit() {
    kestrane::Dataset* ds = dataset();
    // The cursor is put back only when the range was tied to the current record; a remembered
    // value below 0 leaves the cursor where it is.
    if (ds && (RangeBegin == rbCurrentRecord || RangeEnd == reCurrentRecord) && m_remembered >= 0)
        ds->setRecNo(m_remembered);
    if (OnClose)
        OnClose();
    if (ds && CloseDataSource)
        ds->close();
}

void TRMDBDataSet::First() {
    if (kestrane::Dataset* ds = dataset()) {
        if (RangeBegin == rbCurrentRecord && m_remembered >= 0)
            ds->setRecNo(m_remembered);
        else
            ds->first();
    }
    // A new pass clears any earlier stop at the remembered record.
    m_stopAtRemembered = false;
    TRMDataset::First();
}

void TRMDBDataSet::Next() {
    kestrane::Dataset* ds = dataset();
    // The cursor stays on the remembered record instead of moving past it, and Eof reports the end
    // from then on.
    if (RangeEnd == reCurrentRecord && ds && ds->recNo() == m_remembered) {
        // The range ends at the record that was current when the adapter opened.
        m_stopAtRemembered = true;
        return;
    }
    if (ds)
        ds->next();
    TRMDataset::Next();
}

void TRMDBDataSet::Prior() {
    if (kestrane::Dataset* ds = dataset())
        ds->prior();
    m_stopAtRemembered = false;
    TRMDataset::Prior();
}

bool TRMDBDataSet::Eof() const {
    kestrane::Dataset* ds = dataset();
    // A missing dataset, the dataset's own end, a stop at the remembered record or countReached()
    // each end the pass; the hook is called with the result before it is returned.
    bool eof = !ds || ds->eof() || m_stopAtRemembered || countReached();
    if (OnCheckEOF)
        OnCheckEOF(eof);
    return eof;
}

int TRMDBDataSet::fieldIndexOf(const QString& name) const {
    kestrane::Dataset* ds = dataset();
    if (!ds)
        return -1;
    if (m_indexedFor != ds) {
        // Field lists are fixed while a dataset is attached; the index is rebuilt when the
        // adapter is pointed at another one.
        m_fieldIndex.clear();
        const QList<FieldDef> fields = ds->fields();
        for (int i = 0; i < fields.size(); ++i)
            m_fieldIndex.insert(fields[i].name.toCaseFolded(), i);
        m_indexedFor = ds;
    }
    // Unknown names give -1.
    return m_fieldIndex.value(name.toCaseFolded(), -1);
}

bool TRMDBDataSet::hasField(const QString& name) const {
    return fieldIndexOf(name) >= 0;
}

QVariant TRMDBDataSet::valueOf(kestrane::Dataset& ds, int field) {
    // Reading a value opens a closed dataset first.
    if (!ds.isActive())
        ds.open();
    const int row = ds.recNo();
    // A row below 0 means there is no current record, so it takes the null path too.
    if (row >= 0 && !ds.isNull(row, field))
        return ds.value(row, field);
    // Null values read as the report expects them: "" for text, false, else 0. The field
    // list is asked for only here, so the common case copies nothing.
    const QList<FieldDef> fields = ds.fields();
    const FieldType type =
        field >= 0 && field < fields.size() ? fields[field].type : FieldType::String;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return QString();
    case FieldType::Boolean:
        return false;
    default:
        return 0;
    }
}

QVariant TRMDBDataSet::fieldValue(const QString& name) {
    const int i = fieldIndexOf(name);
    kestrane::Dataset* ds = dataset();
    // An unknown field or a missing dataset gives an invalid QVariant, unlike a null value, which
    // gets a typed default.
    if (i < 0 || !ds)
        return QVariant();
    return valueOf(*ds, i);
}

bool TRMDBDataSet::fieldInfo(const QString& name, FieldDef& def) const {
    const int i = fieldIndexOf(name);
    if (i < 0)
        return false;
    // A non-negative index implies that a dataset is attached, so dataset() is non-null here.
    def = dataset()->fields()[i];
    return true;
}

QStringList TRMDBDataSet::fieldNames() const {
    // Stays empty when no dataset is attached.
    QStringList names;
    if (kestrane::Dataset* ds = dataset())
        for (const FieldDef& f : ds->fields())
            names.append(f.name);
    return names;
}

} // namespace kestrane::report
