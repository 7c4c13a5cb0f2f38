#pragma once

#include <QByteArray>
#include <vector>

namespace korvinta {

class PartsTable;

// The grid's own sort on a header click: case-insensitive, direction toggled by a second click on
// the same column, remembered for the life of the window. A quick sort with the middle row as
// pivot, so rows with equal texts may change places.
class HeaderSort {
public:
    // Sorts the component rows by the clicked column; naturalOrder: runs of digits by their value.
    void Click(PartsTable& table, int column, bool naturalOrder = false);

    int LastColumn() const { return lastColumn_; }
    bool Ascending() const { return ascending_; }

    // UTF-8 lower-cased code point by code point (the simple mapping), compared byte by byte.
    static QByteArray Key(const std::string& text);

private:
    void QuickSort(int left, int right);
    int Compare(int a, int b) const;

    int lastColumn_ = -1;
    bool ascending_ = true;
    std::vector<QByteArray> keys_;
    std::vector<int> rows_;  // table row now at each position
};

}  // namespace korvinta
