#include "Platform/Core/SmallSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Equal keys keep their order (a squad row sorted by x keeps list order for a tie).
TEST(SmallSort, SortsAndKeepsTheOrderOfEqualKeys) {
    using Item = std::pair<int, char>;
    const std::vector<std::vector<Item>> cases = {
        {},
        {{1, 'a'}},
        {{2, 'a'}, {1, 'b'}},
        {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}, {3, 'f'}},
        {{5, 'a'}, {4, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}},
        {{1, 'a'}, {1, 'b'}, {1, 'c'}},
    };
    auto byKey = [](const Item& x, const Item& y) { return x.first < y.first; };
    for (const auto& input : cases) {
        std::vector<Item> got = input, want = input;
        StableSortSmall(got.begin(), got.end(), byKey);
        std::stable_sort(want.begin(), want.end(), byKey);
        EXPECT_EQ(got, want);
    }
}
} // namespace
