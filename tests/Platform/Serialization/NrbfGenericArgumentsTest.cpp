// The type names inside assembly-qualified generic names, as the table check and the untyped
// pair reader take them: flat arguments, nested generics, spaces, and names with no arguments.
#include "Platform/Serialization/NrbfGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NrbfGenericArguments, TakesEachTypeNameAtTheOuterLevel) {
    const struct {
        std::string_view name;
        std::vector<std::string> want;
    } cases[] = {
        {"System.Collections.Generic.Dictionary`2[[System.UInt32, mscorlib, Version=4.0.0.0, "
         "Culture=neutral, "
         "PublicKeyToken=b77a5c561934e089],[Config.ShopData, Assembly-CSharp, Version=0.0.0.0, "
         "Culture=neutral, "
         "PublicKeyToken=null]]",
         {"System.UInt32", "Config.ShopData"}},
        // An argument that is itself generic keeps its brackets; its commas are not the outer one.
        {"A`2[[B`1[[C, lib]], lib],[D, lib]]", {"B`1[[C, lib]]", "D"}},
        {"A`2[[B`2[[C, x],[E, y]], lib],[D`1[[F, z]]]]", {"B`2[[C, x],[E, y]]", "D`1[[F, z]]"}},
        {"A`1[[ Spaced.Name , lib]]", {"Spaced.Name"}},
        {"A`1[[NoAssembly]]", {"NoAssembly"}},
        {"A`2[[X, a],[Y]]", {"X", "Y"}},
        {"Plain.Name", {}},
        {"A`1[]", {}},
        {"A`1[[Unclosed, lib", {}},
        {"A`1[[X, lib]", {"X"}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(NrbfGenericArguments(c.name), c.want) << c.name;
        std::string_view views[4];
        const size_t count = NrbfGenericArguments(c.name, views);
        ASSERT_EQ(count, c.want.size()) << c.name;
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(views[i], c.want[i]) << c.name;
    }
    // More arguments than room: the count says how many there are.
    std::string_view one[1];
    EXPECT_EQ(NrbfGenericArguments("A`3[[X, a],[Y, b],[Z, c]]", one), 3u);
    EXPECT_EQ(one[0], "X");
}
