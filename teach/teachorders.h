#pragma once
// The three teaching orders: the same 40 characters, taught from position 1 on.

#include <QString>
#include <array>

namespace morse {

struct TeachOrder {
    const char* caption;
    const char* characters;
};

inline constexpr std::array<TeachOrder, 3> TeachOrders{{
    {"Ostrel", "q7zg098o1jpwlram6bxdyckn23fu45vhsite.,?/"},
    {"Koch", "kmrsuaptlowi.njef0y,vg5/q9zh38b?427c1d6x"},
    {"Alpha/Num", "abcdefghijklmnopqrstuvwxyz1234567890.,?/"},
}};

/// The teaching string of item `index` of the order list (0 Ostrel, 1 Koch, 2 Alpha/Num).
QString TeachOrderString(int index);

} // namespace morse
