// Seeds for short-lived generators.
#include "Shell/RandomHelper.h"

namespace Extend::RandomTool {

int32_t RandomHelper::GetRandomSeed() {
    uint8_t bytes[4] = {};
    SecureRandom::Fill(bytes, sizeof bytes);
    // Each byte is widened to unsigned first, so a high top byte cannot overflow a signed shift;
    // 1, 2, 0, 0 give 513.
    const uint32_t value =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

} // namespace Extend::RandomTool
