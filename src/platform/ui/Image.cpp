/*
 * Computes the geometry of an image: the outline its fill leaves visible, the nine pieces of a
 * bordered sprite, and the largest box of a given aspect. FillShape handles each fill method and
 * returns one outline, while SlicedPieces handles only straight fills and returns boxes with
 * texture coordinates. These functions work on the box passed in and change no state.
 */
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
// True only when the type has a complete FieldTraits with a NAME, which lets Describe leave out
// the sprite field instead of failing to compile.
template <class T>
constexpr bool HAS_FIELD_TRAITS = requires { FieldTraits<T>::NAME; };
#endif

constexpr float PI = 3.14159265358979f;

// A point on the edge of the square [-1, 1]² in the direction `degrees`.
glm::vec2 SquareEdge(float degrees) {
    const float a = degrees * PI / 180.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component moves the point from the circle to the square: 45° becomes
    // (1, 1). Sine and cosine are never both zero, so the divisor is not either.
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
    // The finite test comes first because clamp would let a NaN through; such an amount counts as
    // empty.
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f) return {};
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.size.x * amount;
        // Origin 1 fills from the right edge; any other value fills from the left.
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
    // Origins 0 to 3 start at the bottom, right, top and left; values outside are clamped to the
    // nearest.
    const float start = ORIGIN_DEGREES[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    const glm::vec2 centre = r.Center(), half = r.size * 0.5f;
    auto place = [&](glm::vec2 q) { return centre + q * half; };
    std::vector<glm::vec2> shape{centre, place(SquareEdge(start))};
    // The square's corners lie at 45° + k·90°; add those strictly inside the sweep, in order.
    constexpr float EPS = 1e-3f;
    // Finds the first corner past the start. From -90° clockwise, ceil(-1.5) - 1 is -2, which is
    // the corner at -135°, 45° along the sweep.
    const float firstK = dir < 0.0f ? std::ceil((start - 45.0f) / 90.0f) - 1.0f
                                    : std::floor((start - 45.0f) / 90.0f) + 1.0f;
    for (float k = firstK;; k += dir) {
        const float corner = 45.0f + k * 90.0f;
        const float along = (corner - start) * dir;
        if (along <= EPS) continue;
        if (along >= sweep - EPS) break;
        shape.push_back(place(SquareEdge(corner)));
    }
    // The outline runs from the centre along the edge. Half an amount from the bottom, clockwise,
    // gives the centre, the start, two corners and this end point: the left half of the box. A
    // full sweep ends where it began.
    shape.push_back(place(SquareEdge(start + dir * sweep)));
    return shape;
}

std::vector<Image::SlicedPiece> Image::SlicedPieces(const UiRect& r) const {
    const Sprite* s = sprite.get();
    // An empty result can mean that slicing does not apply, as here, or that the fill hides the
    // whole image, as further down.
    if (!s || fillMethod == FillMethod::Radial360) return {};
    const glm::vec4 b = glm::max(s->border, glm::vec4(0.0f));
    if (b == glm::vec4(0.0f) || s->rect.z <= 0.0f || s->rect.w <= 0.0f) return {};
    if (r.size.x <= 0.0f || r.size.y <= 0.0f || !(s->pixelsPerUnit > 0.0f)) return {};
    // Border pixels in the interface's units (100 to a unit, as sprites are placed).
    const float toUnits = 100.0f / s->pixelsPerUnit;
    glm::vec4 e = b * toUnits;  // left, bottom, right, top
    // Borders too wide for the box shrink in proportion: 30 and 10 in a width of 20 become 15 and
    // 5. `w` keeps the old sum, so both sides use the same ratio.
    if (const float w = e.x + e.z; w > r.size.x) e.x *= r.size.x / w, e.z *= r.size.x / w;
    if (const float h = e.y + e.w; h > r.size.y) e.y *= r.size.y / h, e.w *= r.size.y / h;
    const float xs[4] = {r.min.x, r.min.x + e.x, r.Max().x - e.z, r.Max().x};
    const float ys[4] = {r.min.y, r.min.y + e.y, r.Max().y - e.w, r.Max().y};
    // Texture cuts come from the unshrunk border as a share of the sprite's rect, so 8 pixels of
    // 32 give 0.25 even when the drawn border is squeezed.
    const glm::vec4 f = glm::min(b / glm::vec4(s->rect.z, s->rect.w, s->rect.z, s->rect.w), 1.0f);
    const float us[4] = {0.0f, f.x, 1.0f - f.z, 1.0f};
    const float vs[4] = {0.0f, f.y, 1.0f - f.w, 1.0f};

    // What the fill leaves showing, as a box (the whole box without a fill).
    UiRect shown = r;
    if (fillMethod != FillMethod::None) {
        const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
        if (amount <= 0.0f) return {};
        if (fillMethod == FillMethod::Horizontal) {
            shown.size.x = r.size.x * amount;
            if (fillOrigin == 1) shown.min.x = r.Max().x - shown.size.x;
        } else {
            shown.size.y = r.size.y * amount;
            if (fillOrigin == 1) shown.min.y = r.Max().y - shown.size.y;
        }
    }
    std::vector<SlicedPiece> pieces;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const float x0 = std::max(xs[i], shown.min.x), x1 = std::min(xs[i + 1], shown.Max().x);
            const float y0 = std::max(ys[j], shown.min.y), y1 = std::min(ys[j + 1], shown.Max().y);
            // Drops cells that the fill hides and those of no size, such as the middle column when
            // the borders use up the width.
            if (x1 <= x0 || y1 <= y0) continue;
            // Texture coordinates of a cut piece follow the cut within its own cell.
            auto at = [](float p, float a0, float a1, float t0, float t1) {
                // A cell from 10 to 20 with texture 0.25 to 0.75, cut at 15, yields 0.5. The test
                // guards the division for a cell without width.
                return a1 > a0 ? t0 + (t1 - t0) * (p - a0) / (a1 - a0) : t0;
            };
            const glm::vec4 uv(at(x0, xs[i], xs[i + 1], us[i], us[i + 1]),
                               at(y0, ys[j], ys[j + 1], vs[j], vs[j + 1]),
                               at(x1, xs[i], xs[i + 1], us[i], us[i + 1]),
                               at(y1, ys[j], ys[j + 1], vs[j], vs[j + 1]));
            pieces.push_back({{{x0, y0}, {x1 - x0, y1 - y0}}, uv});
        }
    return pieces;
}

UiRect Image::FitAspect(const UiRect& rect, float aspect) {
    if (!(aspect > 0.0f) || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return rect;
    glm::vec2 size = rect.size;
    // An aspect wider than the box keeps the width, otherwise the height is kept: in a 200x100
    // box, aspect 4 gives 200x50 and aspect 1 gives 100x100, both centred.
    if (aspect > size.x / size.y)
        size.y = size.x / aspect;
    else
        size.x = size.y * aspect;
    return {rect.Center() - size * 0.5f, size};
}

}  // namespace mf
