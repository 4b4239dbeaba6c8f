/*
 * Collects edge positions under keys in the order they are added; sort() then maps every key to
 * its rank by position.
 */
#include "export/xlsfilter/TRMExportEdges.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace kestrane::report {

// The first match wins and nearness is not chained: after 10 and 12, which are two edges, 11 joins
// the key of 10.
int TRMExportEdges::edgeAt(int position) {
    for (size_t key = 0; key < m_positions.size(); ++key)
        if (std::abs(m_positions[key] - position) <= Tolerance)
            return int(key);
    m_positions.push_back(position);
    return int(m_positions.size()) - 1;
}

void TRMExportEdges::sort() {
    std::vector<int> keys(m_positions.size());
    std::iota(keys.begin(), keys.end(), 0);
    // Stable, so equal positions keep the order of their keys.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](int a, int b) { return m_positions[size_t(a)] < m_positions[size_t(b)]; });
    m_indexOfKey.assign(keys.size(), 0);
    m_sorted.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        m_indexOfKey[size_t(keys[i])] = int(i);
        m_sorted[i] = m_positions[size_t(keys[i])];
    }
}

void TRMExportEdges::clear() {
    m_positions.clear();
    m_indexOfKey.clear();
    m_sorted.clear();
}

} // namespace kestrane::report
