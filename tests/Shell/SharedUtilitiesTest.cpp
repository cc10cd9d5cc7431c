// Weighted picks, seeds and the debug log front.
#include "Shell/MDebug.h"
#include "Shell/RandomHelper.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using Extend::RandomTool::IRandomObject;
using Extend::RandomTool::RandomHelper;

namespace {

struct Row : IRandomObject {
    int id = 0;
};

// Ids count up from 0 in list order, so an id is also the row's index. The tests rely on this when
// they index `picked` by id and when they expect id 2 for the last of three rows.
std::vector<Row> Rows(std::initializer_list<int> weights) {
    std::vector<Row> rows;
    int id = 0;
    for (int w : weights) {
        Row r;
        r.Weight = w;
        r.id = id++;
        rows.push_back(r);
    }
    return rows;
}

TEST(RandomHelper, PicksInProportionToWeightAndNeverAZeroRow) {
    Random::InitState(12345);
    const std::vector<Row> rows = Rows({1, 0, 3});
    int picked[3] = {};
    constexpr int draws = 40000;
    for (int i = 0; i < draws; ++i)
        ++picked[RandomHelper::GetRandomOne_TrueRatio(rows)->id];

    EXPECT_EQ(picked[1], 0);
    // The weights add up to 4, so the shares are 1/4 and 3/4. Over 40000 draws the standard
    // deviation of a share is about 0.002, which leaves 0.015 wide enough for a fair picker yet
    // tight enough to show a wrong ratio.
    EXPECT_NEAR(picked[0] / double(draws), 0.25, 0.015);
    EXPECT_NEAR(picked[2] / double(draws), 0.75, 0.015);
}

TEST(RandomHelper, AllZeroWeightsGiveTheLastRow) {
    Random::InitState(7);
    const std::vector<Row> rows = Rows({0, 0, 0});
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(RandomHelper::GetRandomOne_TrueRatio(rows)->id, 2);
}

TEST(RandomHelper, RowsHeldByPointerComeBackAsThemselves) {
    auto only = std::make_shared<Row>();
    only->Weight = 5;
    auto zero = std::make_shared<Row>();
    // The zero-weight row comes first, so a picker that ignored weights could return it. With a
    // single weighted row the answer doesn't depend on the random state, so no seed is set.
    const std::vector<std::shared_ptr<Row>> shared{zero, only};
    EXPECT_EQ(RandomHelper::GetRandomOne_TrueRatio(shared), only.get());

    const std::vector<Row*> raw{zero.get(), only.get()};
    EXPECT_EQ(RandomHelper::GetRandomOne_TrueRatio(raw), only.get());
}

TEST(RandomHelper, EmptyListIsAnErrorNotACrash) {
    LogCapture log;
    const std::vector<Row> none;
    // An empty list gives null, so a caller must check the result before reading through it.
    EXPECT_EQ(RandomHelper::GetRandomOne_TrueRatio(none), nullptr);
    EXPECT_TRUE(log.HasError("[Shell] weighted pick from an empty list")) << log.Dump();
}

TEST(RandomHelper, SeedIsFourSecureBytesLittleEndian) {
    // SetSource hands back the source it replaces. The test must put that one back, or later seeds
    // would keep drawing these fixed bytes.
    const auto previous = SecureRandom::SetSource([](void* buffer, std::size_t size) {
        const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x84};
        ASSERT_EQ(size, sizeof bytes);
        std::memcpy(buffer, bytes, sizeof bytes);
    });
    // The first byte is the lowest: 0x01, 0x02 << 8, 0x03 << 16, 0x84 << 24. The top byte is above
    // 0x7F, so the seed is negative and the sign bit must survive.
    EXPECT_EQ(RandomHelper::GetRandomSeed(), static_cast<int32_t>(0x84030201u));
    SecureRandom::SetSource(previous);

    // From the system source two seeds in a row differ (not derived from the clock).
    EXPECT_NE(RandomHelper::GetRandomSeed(), RandomHelper::GetRandomSeed());
}

TEST(MDebug, WritesValuesAsTextAtEachLevel) {
    LogCapture log;
    MDebug::Log(42);
    MDebug::Log("Level", 0.5f);
    MDebug::LogWarning(std::string("low coins"));
    MDebug::LogError(true);
    MDebug::Log('x');
    MDebug::Log(-1.25);

    // Fatal on purpose: the loop below indexes the captured lines and would read past the end of a
    // shorter list.
    ASSERT_EQ(log.lines().size(), 6u) << log.Dump();
    const std::pair<LogLevel, std::string> expected[] = {
        {LogLevel::Info, "42"},    {LogLevel::Info, "[Level] 0.5"}, {LogLevel::Warning, "low coins"},
        {LogLevel::Error, "True"}, {LogLevel::Info, "x"},           {LogLevel::Info, "-1.25"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(log.lines()[i].level, expected[i].first) << i;
        EXPECT_EQ(log.lines()[i].text, expected[i].second) << i;
    }
}

} // namespace
