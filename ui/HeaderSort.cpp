#include "HeaderSort.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <utility>

#include "NaturalOrderKey.h"
#include "PartsTable.h"

namespace korvinta {
namespace {

// Unicode's simple lower-case mapping. QChar::toLower() leaves a letter alone when its full mapping
// is longer than one code point; U+0130 İ is the only such letter, and its simple mapping is i.
char32_t SimpleLower(char32_t c) {
    return c == U'\u0130' ? U'i' : QChar::toLower(c);
}

}  // namespace

QByteArray HeaderSort::Key(const std::string& text) {
    const auto size = static_cast<qsizetype>(text.size());
    // Most cells are ASCII: their letters are lowered in place, with no conversion at all.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        QByteArray key(text.data(), size);
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return key;
    }
    const QString source = QString::fromUtf8(text.data(), size);
    // QString::toLower() maps the whole text at once, and one code point to one but for İ, whose
    // full mapping adds a combining dot (İ -> i̇): only a text holding it goes code point by
    // code point.
    if (!source.contains(QChar(0x0130))) return source.toLower().toUtf8();
    QString lower;
    lower.reserve(source.size());
    for (const uint c : source.toUcs4()) lower.append(QChar::fromUcs4(SimpleLower(c)));
    return lower.toUtf8();
}

void HeaderSort::Click(PartsTable& table, int column, bool naturalOrder) {
    ascending_ = column == lastColumn_ ? !ascending_ : true;
    lastColumn_ = column;
    const int count = table.RowCount() - 1;
    if (count < 1) return;
    keys_.clear();
    rows_.clear();
    for (int row = 1; row <= count; ++row) {
        QByteArray key = Key(table.Cell(column, row));
        if (naturalOrder) {
            const std::string natural = NaturalOrderKey(std::string_view(key.data(), key.size()));
            key = QByteArray(natural.data(), qsizetype(natural.size()));
        }
        keys_.push_back(std::move(key));
        rows_.push_back(row);
    }
    QuickSort(0, count - 1);
    table.ReorderComponentRows(rows_);
    keys_.clear();
    rows_.clear();
}

int HeaderSort::Compare(int a, int b) const {
    const int order = keys_[std::size_t(a)].compare(keys_[std::size_t(b)]);
    return ascending_ ? order : -order;
}

void HeaderSort::QuickSort(int left, int right) {
    while (left < right) {
        int i = left;
        int j = right;
        int pivot = (left + right) / 2;
        do {
            while (Compare(pivot, i) > 0) ++i;
            while (Compare(pivot, j) < 0) --j;
            if (i <= j) {
                if (i != j) {
                    std::swap(keys_[std::size_t(i)], keys_[std::size_t(j)]);
                    std::swap(rows_[std::size_t(i)], rows_[std::size_t(j)]);
                }
                if (pivot == i) {
                    pivot = j;
                } else if (pivot == j) {
                    pivot = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        // The parts are independent: recursing into the smaller one keeps the stack shallow.
        if (j - left < right - i) {
            if (left < j) QuickSort(left, j);
            left = i;
        } else {
            if (i < right) QuickSort(i, right);
            right = j;
        }
    }
}

}  // namespace korvinta
