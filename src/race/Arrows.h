#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace mf {

class Image;
class Sprite;

// Arrows at the edge of the screen that point at the people of the base who are off the
// screen, one arrow per person index. The people move theirs every frame; a finished building
// hides an arrow for a moment.
class Arrows : public Component {
    MF_COMPONENT(Arrows)
public:
    static inline Ref<Arrows> Instance;  // the arrows of the current level scene

    static constexpr float EDGE_MARGIN = 5.0f;   // pixels between an arrow and the edge
    static constexpr float FAR_HEIGHTS = 1.5f;   // beyond this many screen heights, none
    static constexpr float HIDE_TIME = 1.5f;     // seconds an arrow stays hidden
    static constexpr float TURN_BELOW = -90.0f;  // the arrow's turn (degrees) per edge
    static constexpr float TURN_ABOVE = 90.0f;
    static constexpr float TURN_LEFT = 180.0f;
    static constexpr float TURN_RIGHT = 0.0f;

    std::vector<Ref<Image>> arrows;  // by person index
    std::vector<bool> hideArrows;    // by person index: hidden for a moment
    std::shared_ptr<Sprite> pinDiamond;
    std::shared_ptr<Sprite> pinBrick;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Points arrow `index` at the world `position` of its person: shown at the screen's edge
    // while the person is off the screen (and not far above it), hidden otherwise.
    void UpdateArrowPositions(glm::vec3 position, int index);
    // The arrow of a person who gives bricks, or diamonds.
    void SetBlueColor(int index);
    void SetPurpleColor(int index);
    // Hides arrow `index` for HIDE_TIME seconds.
    void CallHideArrow(int index);

    // Where a world point lies on the screen for the arrows, in pixels: the camera's
    // projection, and for a point behind the camera the point where the edge of the screen
    // meets the way to turn towards it (a plain projection would mirror it into the screen).
    static glm::vec2 ScreenPointFor(const glm::vec3& world);

private:
    // Arrow `index`, or null when there is none; the per-arrow lists grow to the arrows.
    Image* ArrowAt(int index);
    FrameTask RestoreArrow(int index, unsigned call);
    std::vector<unsigned> hideCalls_;  // per arrow: CallHideArrow calls so far
};

}  // namespace mf
