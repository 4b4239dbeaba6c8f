#pragma once
// A running aggregate over the records of a data band: sum, count, average, maximum or
// minimum of the values added since the last reset. Values that are not numbers count as
// numbers where a number is needed (TRMParser's rules).
#include <QVariant>

namespace kestrane::report {

class TRMAccumulator {
public:
    enum Kind { Sum, Count, Avg, Max, Min };
    explicit TRMAccumulator(Kind kind = Sum) : m_kind(kind) {}

    // The kind a function name stands for ("SUM", "COUNT", "AVG", "MAX", "MIN").
    static Kind kindOf(const QString& functionName);

    void reset();
    void add(const QVariant& value);
    // Sum, count and average of nothing are 0; maximum and minimum of nothing are empty.
    QVariant result() const;

private:
    Kind m_kind;
    QVariant m_sum = 0;
    QVariant m_extreme;
    int m_count = 0;
};

} // namespace kestrane::report
