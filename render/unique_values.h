// The distinct values of a list in order of first occurrence: a restyled selection gets one
// new attribute per distinct old one, so cells that shared keep sharing.
#pragma once

#include <algorithm>

template <class T>
int UniqueValues(const T* values, int n, T* out) {
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (std::find(out, out + count, values[i]) == out + count) out[count++] = values[i];
    return count;
}
