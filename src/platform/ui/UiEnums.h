#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/FieldList.h"

namespace mf {

// Where content sits in its box: text in its label, children in a layout.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// 0 left, 0.5 centre, 1 right; 0 upper, 0.5 middle, 1 lower.
inline float AnchorX(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
inline float AnchorFromTop(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

// How an image shows its fill amount. None draws the whole image.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// How a button shows its state: by tinting its target image, or not at all.
enum class ButtonTransition { None, ColorTint };

namespace detail {
// Reads an enumeration from its name in scene data.
template <class E, std::size_t N>
bool ReadEnum(const nlohmann::json& j, E& out, FieldReader& r,
              const std::array<std::string_view, N>& names) {
    std::size_t index = 0;
    if (!ReadEnumIndex(j, names, index, r)) return false;
    out = E(index);
    return true;
}
}  // namespace detail

inline constexpr std::array<std::string_view, 9> TEXT_ANCHOR_NAMES = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
inline constexpr std::array<std::string_view, 4> FILL_METHOD_NAMES = {"None", "Horizontal",
                                                                     "Vertical", "Radial360"};
inline constexpr std::array<std::string_view, 2> CANVAS_SCALE_MODE_NAMES = {
    "ConstantPixelSize", "ScaleWithScreenSize"};
inline constexpr std::array<std::string_view, 2> BUTTON_TRANSITION_NAMES = {"None", "ColorTint"};

template <>
struct FieldTraits<TextAnchor> : PlainFieldTraits<TextAnchor> {
    static constexpr const char* NAME = "TextAnchor";
    static bool Read(const nlohmann::json& j, TextAnchor& out, FieldReader& r) {
        return detail::ReadEnum(j, out, r, TEXT_ANCHOR_NAMES);
    }
};
template <>
struct FieldTraits<FillMethod> : PlainFieldTraits<FillMethod> {
    static constexpr const char* NAME = "FillMethod";
    static bool Read(const nlohmann::json& j, FillMethod& out, FieldReader& r) {
        return detail::ReadEnum(j, out, r, FILL_METHOD_NAMES);
    }
};
template <>
struct FieldTraits<CanvasScaleMode> : PlainFieldTraits<CanvasScaleMode> {
    static constexpr const char* NAME = "CanvasScaleMode";
    static bool Read(const nlohmann::json& j, CanvasScaleMode& out, FieldReader& r) {
        return detail::ReadEnum(j, out, r, CANVAS_SCALE_MODE_NAMES);
    }
};
template <>
struct FieldTraits<ButtonTransition> : PlainFieldTraits<ButtonTransition> {
    static constexpr const char* NAME = "ButtonTransition";
    static bool Read(const nlohmann::json& j, ButtonTransition& out, FieldReader& r) {
        return detail::ReadEnum(j, out, r, BUTTON_TRANSITION_NAMES);
    }
};

}  // namespace mf
