// A stable sort for the short lists of frame paths (a squad's row, the root canvases):
// std::stable_sort asks the heap for a buffer on every call, this sorts in place.
#pragma once

#include <iterator>
#include <utility>

template <class It, class Less> void StableSortSmall(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (It k = j; j != first && less(value, *--k); j = k)
            *j = std::move(*k);
        *j = std::move(value);
    }
}
