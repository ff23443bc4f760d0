#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiEnums.h"

namespace mf {

class Sprite;

// A picture in the interface: a sprite (or a plain rectangle without one) tinted by
// `color`, optionally showing only part of itself by `fillAmount`:
//   Horizontal: fillOrigin 0 fills from the left, 1 from the right;
//   Vertical:   0 from the bottom, 1 from the top;
//   Radial360:  0 starts at the bottom, 1 right, 2 top, 3 left, and sweeps clockwise unless
//               fillClockwise is off.
class Image : public Graphic {
    MF_COMPONENT(Image)
public:
    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Draw the sprite at its own aspect ratio, centred in the box.
    bool preserveAspect = false;

    static void Describe(FieldList& f);

    // The visible part of `rect` after the fill, as a polygon to draw as a triangle fan from
    // its first point (the centre for a radial fill); empty when nothing shows. Texture
    // coordinates follow from where a point lies in `rect`.
    std::vector<glm::vec2> FillShape(const UiRect& rect) const;
    // The largest rectangle of the given width/height ratio centred in `rect`.
    static UiRect FitAspect(const UiRect& rect, float aspect);

    // One piece of a nine-sliced picture: where it goes, in the element's units, and which part
    // of the sprite's rectangle it shows (u0, v0, u1, v1 as fractions of that rectangle).
    struct SlicedPiece {
        UiRect rect;
        glm::vec4 uv;
    };
    // A sprite with borders is drawn nine-sliced: its corners keep their size (the border
    // pixels at the sprite's pixels per unit, 100 of which make one unit of the interface),
    // its edges stretch along one axis and its middle along both. Borders wider than the box
    // shrink together. A horizontal or vertical fill cuts the pieces at the fill edge. Empty
    // when the sprite has no border or the fill is radial (those draw as a plain picture).
    std::vector<SlicedPiece> SlicedPieces(const UiRect& rect) const;
};

}  // namespace mf
