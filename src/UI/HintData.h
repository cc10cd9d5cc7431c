// A hint text split at its first and last "#": main text, icon name, second text.
#pragma once

#include <string>
#include <string_view>

struct HintData {
    std::string info;
    std::string iconName;
    std::string info2;

    // Fewer than two "#" leave the whole text as `info`.
    [[nodiscard]] static HintData Parse(std::string_view text) {
        HintData d;
        const size_t first = text.find('#');
        const size_t last = text.rfind('#');
        if (first == std::string_view::npos || first == last) {
            d.info = std::string(text);
            return d;
        }
        d.info = std::string(text.substr(0, first));
        d.iconName = std::string(text.substr(first + 1, last - first - 1));
        d.info2 = std::string(text.substr(last + 1));
        return d;
    }
};
