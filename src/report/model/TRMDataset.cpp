/*
 * Implements the base adapter's own record counting and the passing of moves to slaves. First,
 * Next and Prior change the record number, call the matching handler, then restart each live slave
 * at its first record, so a slave's handlers run after the master's. Slaves are held by QPointer,
 * so a deleted slave is skipped rather than removed.
 */
#include "report/model/TRMDataset.h"

namespace kestrane::report {

void TRMDataset::First() {
    m_recordNo = 0;
    if (OnFirst)
        OnFirst();
    firstOfSlaves();
}

void TRMDataset::Next() {
    ++m_recordNo;
    if (OnNext)
        OnNext();
    firstOfSlaves();
}

void TRMDataset::Prior() {
    if (m_recordNo > 0)
        --m_recordNo;
    if (OnPrior)
        OnPrior();
    firstOfSlaves();
}

bool TRMDataset::countReached() const {
    // With RangeEndCount 3, records 0, 1 and 2 are printed and Eof turns true at record 3;
    // OnCheckEOF may then change the answer.
    return RangeEnd == reCountRecords && m_recordNo >= RangeEndCount;
}

bool TRMDataset::Eof() const {
    bool eof = countReached();
    if (OnCheckEOF)
        OnCheckEOF(eof);
    return eof;
}

void TRMDataset::addSlave(TRMDataset* slave) {
    if (slave && slave != this && !slaves().contains(slave))
        m_slaves.append(slave);
}

void TRMDataset::removeSlave(TRMDataset* slave) {
    m_slaves.removeAll(slave);
}

// Walks the slaves in place: this runs on every record, so it builds no list.
void TRMDataset::firstOfSlaves() {
    for (qsizetype i = 0; i < m_slaves.size(); ++i)
        if (TRMDataset* s = m_slaves[i].data())
            s->First();
}

QList<TRMDataset*> TRMDataset::slaves() const {
    QList<TRMDataset*> out;
    for (const auto& s : m_slaves)
        if (s)
            out.append(s.data());
    return out;
}

bool TRMDataset::hasField(const QString&) const {
    return false;
}

QVariant TRMDataset::fieldValue(const QString&) {
    return QVariant();
}

bool TRMDataset::fieldInfo(const QString&, FieldDef&) const {
    return false;
}

} // namespace kestrane::report
