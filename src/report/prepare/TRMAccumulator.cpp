/*
 * Implements the running aggregate. kindOf maps a function name to a kind, ignoring case. add
 * counts every value and folds it into the sum or the extreme. result reads the total for the
 * kind. reset clears all three fields so the accumulator can start over.
 */
#include "report/prepare/TRMAccumulator.h"

#include "report/expressions/TRMParser.h"

namespace kestrane::report {

TRMAccumulator::Kind TRMAccumulator::kindOf(const QString& functionName) {
    const QString n = functionName.toUpper();
    if (n == u"COUNT")
        return Count;
    if (n == u"AVG")
        return Avg;
    if (n == u"MAX")
        return Max;
    if (n == u"MIN")
        return Min;
    // Any name not matched above, SUM included, falls back to Sum.
    return Sum;
}

void TRMAccumulator::reset() {
    m_sum = 0;
    m_extreme = QVariant();
    m_count = 0;
}

void TRMAccumulator::add(const QVariant& value) {
    ++m_count;
    switch (m_kind) {
    case Sum:
    case Avg:
        m_sum = TRMParser::add(m_sum, TRMParser::number(value));
        break;
    case Max:
        // The first value after a reset always becomes the extreme, because m_extreme starts
        // invalid.
        if (!m_extreme.isValid() || TRMParser::compare(value, m_extreme) > 0)
            m_extreme = value;
        break;
    case Min:
        if (!m_extreme.isValid() || TRMParser::compare(value, m_extreme) < 0)
            m_extreme = value;
        break;
    case Count:
        break;
    }
}

QVariant TRMAccumulator::result() const {
    switch (m_kind) {
    case Sum:
        return m_sum;
    case Count:
        return m_count;
    case Avg:
        // The numeric sum is divided by the count, e.g. values 3 and 5 give 8 / 2. With nothing
        // added it returns 0 and never divides by zero.
        return m_count ? QVariant(TRMParser::number(m_sum) / m_count) : QVariant(0);
    case Max:
    case Min:
        return m_extreme;
    }
    return QVariant();
}

} // namespace kestrane::report
