// Weighted random picks over rows with a Weight, and seeds for short-lived generators.
// Stateless; draws use the engine's shared generator, seeds the secure byte source.
#pragma once

#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Shell/IRandomObject.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>

namespace Extend::RandomTool {

class RandomHelper {
public:
    RandomHelper() = delete; // a static facility

    // Four cryptographically strong bytes as a little-endian signed int, independent of the clock.
    [[nodiscard]] static int32_t GetRandomSeed();

    // Picks a row with chance proportional to its Weight, drawing from the shared generator.
    // When every weight is 0 the last row comes back. Rows may be held by value or by pointer;
    // returns a pointer to the picked row, or nullptr (with an error) for an empty list.
    template <std::ranges::random_access_range Rows>
    [[nodiscard]] static auto GetRandomOne_TrueRatio(const Rows& randomlist) {
        using Row = decltype(RowOf(*std::ranges::begin(randomlist)));
        const auto count = static_cast<size_t>(std::ranges::size(randomlist));
        if (count == 0) {
            ::Log::Error("[Shell] weighted pick from an empty list");
            return Row{nullptr};
        }
        const auto at = [&](size_t i) {
            return RowOf(std::ranges::begin(randomlist)[static_cast<std::ptrdiff_t>(i)]);
        };

        int64_t sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum += at(i)->Weight;
        int a = Random::Range(0, static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX)));
        for (size_t i = 0; i < count; ++i) {
            const Row row = at(i);
            if (a < row->Weight) return row;
            a -= row->Weight;
        }
        return at(count - 1); // every weight 0
    }

private:
    template <class T> static auto RowOf(const T& element) {
        if constexpr (std::is_base_of_v<IRandomObject, T>) {
            return &element; // rows by value
        } else {
            static_assert(std::is_base_of_v<IRandomObject, std::remove_cvref_t<decltype(*element)>>,
                          "weighted rows derive from IRandomObject");
            return std::to_address(element); // raw or smart pointers
        }
    }
};

} // namespace Extend::RandomTool
