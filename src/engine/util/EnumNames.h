#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

// Specialise with `static constexpr std::array<std::pair<E, std::string_view>, N> values`
// to let data name the values of an enumeration.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::values;
};

template <NamedEnum E>
constexpr std::string_view enumName(E value) {
    for (auto& [v, n] : EnumNames<E>::values)
        if (v == value) return n;
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> enumFromName(std::string_view name) {
    for (auto& [v, n] : EnumNames<E>::values)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace engine
