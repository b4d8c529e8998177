// Binary search over an ascending sequence known only through a comparison:
// the one search that the engine's sorted tables share.
#ifndef ORTH_SUPPORT_SEARCH_H
#define ORTH_SUPPORT_SEARCH_H

#include <stdint.h>

// The index in [0, count) of the element that `order(index)` (the key
// compared with element `index`: negative, 0 or positive) finds equal, or -1
// when there is none.
template <typename Order>
int32_t KodaBinarySearch(int32_t count, Order order) {
    int32_t low = 0;
    int32_t high = count - 1;
    while (low <= high) {
        int32_t middle = low + (high - low) / 2;
        int result = order(middle);
        if (result == 0) return middle;
        if (result < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

#endif
