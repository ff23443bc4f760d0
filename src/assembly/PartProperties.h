#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace mf {

class Animation;
class SpriteRenderer;

// The catalogue record of one part, on its pick node: what it adds to each of the six powers
// (in the powers' order, possibly negative), the packet that unlocks it, its place on its strip
// and, for a store part, its store number.
class PartProperties : public Component {
    MF_COMPONENT(PartProperties)
public:
    float partSpeed = 0.0f;
    float partSwim = 0.0f;
    float partClimb = 0.0f;
    float partFly = 0.0f;
    float partStrong = 0.0f;
    float partScience = 0.0f;
    int packet = 0;
    float target = 0.0f;
    int storePartIndex = -1;  // -1: no store part

    static void Describe(FieldList& f);
    void Awake() override;

    // The world position of the frame marker; the part node's own when it has none.
    glm::vec3 GetFramePosition() const;
    // Moves `powerIcon` to x = position.x, keeping its y and z.
    static void SetFramePosition(const glm::vec3& position, SceneNode* powerIcon);
    // Draws or stops drawing the frame marker (the card behind the part). A worn part shows
    // none; the marker stays active either way, so the frame still finds it.
    void ShowFrameMarker(bool shown);

private:
    Ref<SpriteRenderer> previewFrameRenderer;
    Ref<Animation> animation;
};

}  // namespace mf
