// The five preset instances of the family.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace geninst {

struct TPreset {
    std::string_view Name;
    int32_t A; // points on each circle
    int32_t B; // circles
    std::string_view ReferenceValue;
};

inline constexpr std::array<TPreset, 5> Presets{{
    {"H1", 20, 10, "12067.65"},
    {"H2", 40, 6, "10234.40"},
    {"H3", 28, 10, "16231.80"},
    {"H4", 40, 8, "17576.10"},
    {"H5", 36, 10, "21850.41"},
}};

} // namespace geninst
