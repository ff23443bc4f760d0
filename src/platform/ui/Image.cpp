#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#if __has_include("platform/looks/Sprite.h")
#include "platform/looks/Sprite.h"
#define MF_UI_HAS_SPRITE 1
#endif

namespace mf {
namespace {

#ifdef MF_UI_HAS_SPRITE
template <class T>
constexpr bool HAS_FIELD_TRAITS = requires { FieldTraits<T>::NAME; };
#endif

constexpr float PI = 3.14159265358979f;

// A point on the edge of the square [-1, 1]² in the direction `degrees`.
glm::vec2 SquareEdge(float degrees) {
    const float a = degrees * PI / 180.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void Image::Describe(FieldList& f) {
#ifdef MF_UI_HAS_SPRITE
    if constexpr (HAS_FIELD_TRAITS<std::shared_ptr<Sprite>>) f.Field("sprite", &Image::sprite);
#endif
    f.Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
    DescribeGraphic(f);
}

std::vector<glm::vec2> Image::FillShape(const UiRect& r) const {
    const glm::vec2 lo = r.min, hi = r.Max();
    if (fillMethod == FillMethod::None) return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f) return {};
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.size.x * amount;
        const float x0 = fillOrigin == 1 ? hi.x - w : lo.x;
        return {{x0, lo.y}, {x0 + w, lo.y}, {x0 + w, hi.y}, {x0, hi.y}};
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = r.size.y * amount;
        const float y0 = fillOrigin == 1 ? hi.y - h : lo.y;
        return {{lo.x, y0}, {hi.x, y0}, {hi.x, y0 + h}, {lo.x, y0 + h}};
    }
    // Radial: swept in the unit square and stretched onto the box, so that half the amount
    // covers half the box whatever its shape.
    constexpr float ORIGIN_DEGREES[] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = ORIGIN_DEGREES[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    const glm::vec2 centre = r.Center(), half = r.size * 0.5f;
    auto place = [&](glm::vec2 q) { return centre + q * half; };
    std::vector<glm::vec2> shape{centre, place(SquareEdge(start))};
    // The square's corners lie at 45° + k·90°; add those strictly inside the sweep, in order.
    constexpr float EPS = 1e-3f;
    const float firstK = dir < 0.0f ? std::ceil((start - 45.0f) / 90.0f) - 1.0f
                                    : std::floor((start - 45.0f) / 90.0f) + 1.0f;
    for (float k = firstK;; k += dir) {
        const float corner = 45.0f + k * 90.0f;
        const float along = (corner - start) * dir;
        if (along <= EPS) continue;
        if (along >= sweep - EPS) break;
        shape.push_back(place(SquareEdge(corner)));
    }
    shape.push_back(place(SquareEdge(start + dir * sweep)));
    return shape;
}

UiRect Image::FitAspect(const UiRect& rect, float aspect) {
    if (!(aspect > 0.0f) || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return rect;
    glm::vec2 size = rect.size;
    if (aspect > size.x / size.y)
        size.y = size.x / aspect;
    else
        size.x = size.y * aspect;
    return {rect.Center() - size * 0.5f, size};
}

}  // namespace mf
