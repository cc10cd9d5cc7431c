#include "Config/ConfigMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using Config::Internal::ConfigMap;

namespace {
// Key sets that stress the index: growth far past its first size (with and without a reserve),
// keys at the ends of the range, and keys spaced so that many share a home slot.
TEST(ConfigMap, FindsEveryKeyKeepsTheOrderAndRefusesDuplicates) {
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;
        bool reserve;
    };
    std::vector<Case> cases;
    std::vector<uint32_t> many, spaced;
    for (uint32_t i = 0; i < 1500; ++i)
        many.push_back(1000 + i * 7);
    for (uint32_t i = 0; i < 200; ++i)
        spaced.push_back(i << 24 | i); // high bits vary: a weak hash would pile them up
    cases.push_back({"one", {101}, false});
    cases.push_back({"ends of the range", {0, UINT32_MAX, 1, UINT32_MAX - 1}, false});
    cases.push_back({"many, growing", many, false});
    cases.push_back({"many, reserved", many, true});
    cases.push_back({"spaced", spaced, false});
    for (const Case& c : cases) {
        ConfigMap<int> map;
        if (c.reserve) map.Reserve(c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i)
            ASSERT_TRUE(map.Add(c.keys[i], std::make_unique<int>(static_cast<int>(i)))) << c.name << " " << i;
        // A second record under a key keeps the first.
        EXPECT_FALSE(map.Add(c.keys.back(), std::make_unique<int>(-1))) << c.name;
        EXPECT_FALSE(map.Add(12345678, nullptr)) << c.name;
        ASSERT_EQ(map.size(), c.keys.size()) << c.name;
        size_t n = 0;
        for (const auto& e : map) {
            EXPECT_EQ(e.key, c.keys[n]) << c.name;
            EXPECT_EQ(*e.value, static_cast<int>(n)) << c.name;
            ++n;
        }
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const int* v = map.Find(c.keys[i]);
            ASSERT_NE(v, nullptr) << c.name << " key " << c.keys[i];
            EXPECT_EQ(*v, static_cast<int>(i)) << c.name;
        }
        EXPECT_EQ(map.Find(2), nullptr) << c.name;
        EXPECT_FALSE(map.ContainsKey(999)) << c.name;
    }
    EXPECT_EQ(ConfigMap<int>().Find(0), nullptr);
}
} // namespace
