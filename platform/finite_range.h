// The one rule for a number that arrives from outside the process (D-Bus, the
// single-instance socket, the store, a command line): a value that is not a
// finite number has no meaning and is refused, any other is held to the range
// its receiver documents. Casting NaN or a huge double to an integer is
// undefined behaviour, so this check comes before any arithmetic or cast.
//
// Thread: pure functions, callable from any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <optional>

// The value clamped to [low, high]; nullopt when it is NaN or infinite.
template <std::floating_point T>
std::optional<T> finiteWithin(T value, T low, T high) {
    if (!std::isfinite(value)) return std::nullopt;
    return std::clamp(value, low, high);
}
