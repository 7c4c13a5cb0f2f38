/*
 * Checks fast sorting code against a literal exchange sort: for each i, every later j is swapped
 * in when the pair compares greater. That sort is not stable, so tied entries end in one
 * particular order that the fast code must reproduce exactly. Three targets are covered:
 * TableFinisher::SortDesignators on random designator lists, including the error it raises;
 * SortRowsByColumn on random tables; and ExchangeSortOrder, which returns the index order the
 * plain sort leaves for 32-bit keys. Fixed seeds make each round repeatable.
 */
#include "ExchangeSortOrder.h"

#include <gtest/gtest.h>

#include <random>

#include "EngineError.h"
#include "PartsTable.h"
#include "TableFinisher.h"

using namespace korvinta;

namespace {

// The sorts exactly as the program describes them, without shortcuts.
template <class T, class Greater>
void PlainExchangeSort(std::vector<T>& items, Greater greater) {
    // The reference procedure makes O(n²) comparisons, and position i ends holding the smallest
    // remaining item while ties get reshuffled. Example {5a, 5b, 1}: at i=0, 5a and 1 swap, giving
    // {1, 5b, 5a}; at i=1, 5b is not greater than 5a, so the indices end as 2, 1, 0.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (greater(items[i], items[j])) std::swap(items[i], items[j]);
        }
    }
}

// Mixes prefixes, including an empty one and one with '?', with four number shapes: 2147483648,
// one past the 32-bit maximum; values from 2147483600 to 2147483646; no digits; or 0 to 11.
std::string RandomDesignator(std::mt19937& random) {
    static const char* const prefixes[] = {"R", "C", "U", "", "Q_", "R?"};
    std::string designator = prefixes[random() % 6];
    switch (random() % 8) {
        case 0:
            designator += "2147483648";
            break;
        case 1:
            designator += std::to_string(2147483600 + random() % 47);
            break;
        case 2:
            break;  // no digits
        default:
            designator += std::to_string(random() % 12);
    }
    // The designator is never left empty, because an empty entry would end the list early in
    // SortDesignators.
    if (random() % 5 == 0 || designator.empty()) designator += "A";
    return designator;
}

}  // namespace

TEST(ExchangeSortOrderTest, MatchesThePlainProcedureOnRandomDesignatorLists) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> designators(random() % 14);
        for (auto& d : designators) d = RandomDesignator(random);
        std::string list;
        for (const auto& d : designators) list += d + ", ";

        std::string expected, expectedError;
        // Records either the plain sort's result or the message of the first EngineError it
        // raises. With fewer than two entries the comparator never runs, so no conversion happens,
        // matching SortDesignators leaving a lone designator unconverted.
        try {
            auto plain = designators;
            PlainExchangeSort(plain, [](const std::string& a, const std::string& b) {
                return TableFinisher::DesignatorNumber(a) > TableFinisher::DesignatorNumber(b);
            });
            for (const auto& d : plain) expected += d + ", ";
        } catch (const EngineError& e) {
            expectedError = e.what();
        }

        PartsTable table;
        // AppendRow returns the new row's index, and column 2 is the designator column of a fresh
        // table.
        table.SetCell(2, table.AppendRow(), list);
        std::string error;
        try {
            TableFinisher(table).SortDesignators();
        } catch (const EngineError& e) {
            error = e.what();
        }
        ASSERT_EQ(error, expectedError) << list;
        if (error.empty()) {
            ASSERT_EQ(table.Cell(2, 1), expected) << list;
        }
    }
}

TEST(ExchangeSortOrderTest, MatchesThePlainProcedureOnRandomTables) {
    std::mt19937 random(4242);
    for (int round = 0; round < 2000; ++round) {
        const int column = 1 + static_cast<int>(random() % 3);
        std::vector<PartsTable::Row> rows(random() % 20);
        int serial = 0;
        for (auto& row : rows) {
            for (auto& cell : row) {
                // Long texts that differ only past their first 16 bytes, and short ones.
                cell = random() % 2 ? "Резистор 0,125 Вт " : "";
                cell += std::string(1, "aAbB"[random() % 4]) + (random() % 2 ? "x" : "");
            }
            // The serial keeps first-column texts distinct, but resizing the sort column to 0–2
            // bytes cuts most texts short. This makes many rows tie and tests the order ties are
            // left in.
            row[0].append("#").append(std::to_string(serial++));  // tells the rows apart
            if (random() % 2) row[column - 1].resize(random() % 3);
        }
        auto plain = rows;
        // Byte-wise std::string comparison on the chosen column, the order SortRowsByColumn uses
        // by default.
        PlainExchangeSort(plain, [&](const PartsTable::Row& a, const PartsTable::Row& b) {
            return a[std::size_t(column - 1)] > b[std::size_t(column - 1)];
        });

        PartsTable table;
        for (const auto& cells : rows) {
            const int row = table.AppendRow();
            for (int c = 0; c < 3; ++c) table.SetCell(c, row, cells[std::size_t(c)]);
        }
        // SortRowsByColumn takes a 1-based column, and component rows start at 1, below the
        // header.
        TableFinisher(table).SortRowsByColumn(column);
        for (std::size_t k = 0; k < plain.size(); ++k) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(table.Cell(c, int(k) + 1), plain[k][std::size_t(c)]) << "round " << round;
            }
        }
    }
}

// The order in which the plain procedure leaves the entries of `keys`.
std::vector<int> PlainOrder(const std::vector<int>& keys) {
    // Pairs each key with its original index and compares keys alone, so the returned indices show
    // where the unstable sort leaves each tied entry.
    std::vector<std::pair<int, int>> entries;
    for (std::size_t i = 0; i < keys.size(); ++i) entries.emplace_back(keys[i], int(i));
    PlainExchangeSort(entries, [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> order;
    for (const auto& entry : entries) order.push_back(entry.second);
    return order;
}

std::vector<int> FastOrder(const std::vector<int>& keys) {
    return ExchangeSortOrder(std::vector<std::int32_t>(keys.begin(), keys.end()));
}

TEST(ExchangeSortOrderTest, MatchesThePlainProcedureOnShortKeyLists) {
    std::mt19937 random(99);
    for (int round = 0; round < 20000; ++round) {
        // Most rounds use up to 59 keys and every 20th round up to 399. Odd rounds draw from at
        // most 8 values, giving dense ties, and even rounds from up to 100. Every 4th round starts
        // in descending order.
        std::vector<int> keys(random() % (round % 20 ? 60 : 400));
        const unsigned spread = 1 + random() % (round % 2 ? 8 : 100);
        for (auto& key : keys) key = int(random() % spread);
        if (round % 4 == 0) std::sort(keys.rbegin(), keys.rend());
        ASSERT_EQ(FastOrder(keys), PlainOrder(keys)) << "round " << round;
    }
}

// Thousands of entries sharing a handful of keys, in the arrangements that move ties the most.
TEST(ExchangeSortOrderTest, MatchesThePlainProcedureOnLongRunsOfTies) {
    enum Arrangement { kShuffled, kDescending, kAscending, kRunsOfFour, kRotatedDescending };
    std::mt19937 random(2026);
    for (const std::size_t length : {std::size_t(1000), std::size_t(3000)}) {
        for (int alphabet = 1; alphabet <= 5; ++alphabet) {
            for (const Arrangement arrangement :
                 {kShuffled, kDescending, kAscending, kRunsOfFour, kRotatedDescending}) {
                std::vector<int> keys(length);
                // Before arranging, keys cycle through 0 to alphabet−1, so each key appears about
                // length/alphabet times.
                for (std::size_t i = 0; i < length; ++i) keys[i] = int(i % std::size_t(alphabet));
                switch (arrangement) {
                    case kShuffled:
                        std::shuffle(keys.begin(), keys.end(), random);
                        break;
                    case kDescending:
                        std::sort(keys.rbegin(), keys.rend());
                        break;
                    case kAscending:
                        std::sort(keys.begin(), keys.end());
                        break;
                    case kRunsOfFour:  // runs of four equal keys, each run's key at random
                        // Both lengths are multiples of four, so fill_n never writes past the end.
                        for (std::size_t i = 0; i < length; i += 4) {
                            const int key = int(random() % unsigned(alphabet));
                            std::fill_n(keys.begin() + std::ptrdiff_t(i), 4, key);
                        }
                        break;
                    case kRotatedDescending:
                        std::sort(keys.rbegin(), keys.rend());
                        // Moves the first third of the descending keys to the end.
                        std::rotate(keys.begin(), keys.begin() + std::ptrdiff_t(length / 3),
                                    keys.end());
                        break;
                }
                ASSERT_EQ(FastOrder(keys), PlainOrder(keys))
                    << length << " entries, " << alphabet << " keys, arrangement " << arrangement;
            }
        }
    }
}

TEST(ExchangeSortOrderTest, OrdersDistinctAndTiedKeys) {
    // Traced: {30, 10, 20} becomes 10, 30, 20 at i=0 and then 10, 20, 30 at i=1, giving indices 1,
    // 2, 0.
    EXPECT_EQ(FastOrder({30, 10, 20}), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(FastOrder({5, 5, 1}), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(FastOrder({}), std::vector<int>{});
    const std::vector<int> wide = {-5, 3, -5, INT32_MIN, INT32_MAX, 70000, 3, -70000, 70000};
    // The extremes of int32 together with repeated values check that keys compare without overflow
    // and that ties still match the plain order.
    EXPECT_EQ(FastOrder(wide), PlainOrder(wide));
}
