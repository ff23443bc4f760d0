#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiRect.h"

namespace mf {

// The root of an interface tree, drawn over the 3D view and covering the whole screen.
// Canvases draw in the order of `sortOrder` (higher on top), canvases of equal order in the
// order of the scene tree. A canvas inside another canvas is a root of its own.
//
// Scaling: with ConstantPixelSize one canvas unit is `scaleFactor` pixels. With
// ScaleWithScreenSize the canvas behaves as if the screen had the reference resolution,
// matching its width (matchWidthOrHeight 0), its height (1) or a blend in between (taken on
// a log scale, so that halving one side and doubling the other cancels out).
class Canvas : public Component {
    MF_COMPONENT(Canvas)
public:
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.0f;

    static void Describe(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    // Pixels per canvas unit.
    float ScaleFactor() const;
    // The whole screen, in canvas units, pivot at the centre.
    UiFrame Frame() const;

    // The enabled canvases on active nodes, back to front.
    static std::vector<Canvas*> ActiveCanvases();
};

}  // namespace mf
