#pragma once
// The grid an export lays over a page: a column edge at every left and right edge of the
// page's records and a row edge at every top and bottom edge. An edge within one pixel of an
// edge already listed (the first such in the order they were added) is that edge, so objects
// that touch, or miss each other by a pixel, share it.
//
// Edges are added while the records are read; once sorted, every edge has its index, and the
// records ask for the indices of the edges they were given.
#include <cstddef>
#include <vector>

namespace kestrane::report {

class TRMExportEdges {
public:
    static constexpr int Tolerance = 1;

    // The edge near `position`, added when there is none; returns its key.
    int edgeAt(int position);
    // Gives every edge its index, in order of position.
    void sort();

    int count() const { return int(m_positions.size()); }
    // Valid after sort(): the index of an edge by key, and the position of the edge of an
    // index.
    int indexOf(int key) const { return m_indexOfKey[size_t(key)]; }
    int positionAt(int index) const { return m_sorted[size_t(index)]; }
    void clear();

private:
    std::vector<int> m_positions; // by key, in the order added
    std::vector<int> m_indexOfKey;
    std::vector<int> m_sorted;
};

} // namespace kestrane::report
