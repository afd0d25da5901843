#pragma once
// The option bits of the menu items of the order slip tests: the order slip's, and kitchen 1's.

#include <cstdint>

inline constexpr uint32_t OrderBit = 1u << 3, Kitchen1Bit = 1u << 5;
