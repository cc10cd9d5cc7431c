// Base of the rows that take part in weighted random picks (RandomHelper).
#pragma once

#include <cstdint>

namespace Extend::RandomTool {

struct IRandomObject {
    int32_t Weight = 0; // relative chance; 0 is never picked unless every row is 0
};

} // namespace Extend::RandomTool
