#include "Platform/Core/SmallBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Blocks of one class across several chunks: each one whole and apart from the others, handed
// out in address order within a chunk, and once freed reused before any new chunk is taken.
TEST(SmallBlocks, BlocksStayApartAcrossChunksAndFreedOnesComeBackFirst) {
    SmallBlocks& blocks = SmallBlocks::Routines();
    constexpr std::size_t kSize = 1000; // 1,008-byte blocks: 65 to a chunk, a class nothing else uses here
    constexpr int kCount = 150;         // three chunks, the last one partly used
    const std::size_t chunksBefore = blocks.chunkCount();
    std::vector<unsigned char*> got;
    for (int i = 0; i < kCount; ++i) {
        auto* p = static_cast<unsigned char*>(blocks.Allocate(kSize));
        std::memset(p, i & 0xff, kSize); // the whole block is ours (ASan sees a write past a chunk)
        got.push_back(p);
    }
    EXPECT_EQ(blocks.chunkCount(), chunksBefore + 3);
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(got[size_t(i)][kSize - 1], i & 0xff) << "block " << i << " was overwritten";
    for (int i = 1; i < 65; ++i)
        EXPECT_GE(got[size_t(i)], got[size_t(i - 1)] + kSize) << "out of order or overlapping at " << i;
    std::vector<unsigned char*> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i], sorted[i - 1] + kSize);

    for (unsigned char* p : got)
        blocks.Free(p, kSize);
    std::vector<unsigned char*> again;
    for (int i = 0; i < kCount; ++i)
        again.push_back(static_cast<unsigned char*>(blocks.Allocate(kSize)));
    EXPECT_EQ(blocks.chunkCount(), chunksBefore + 3);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, sorted);
    for (unsigned char* p : again)
        blocks.Free(p, kSize);
}
} // namespace
