/*
 * Keeps one part's catalogue values and gives access to the frame marker drawn behind it. Awake
 * looks the marker up under the pick node and stores a reference. GetFramePosition and
 * ShowFrameMarker go through that reference, so before Awake, or with no marker found, the first
 * falls back to the part's own node and the second does nothing.
 */
#include "assembly/PartProperties.h"

#include "platform/anim/Animation.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/SpriteRenderer.h"

namespace mf {

void PartProperties::Describe(FieldList& f) {
    f.Field("partSpeed", &PartProperties::partSpeed)
        .Field("partSwim", &PartProperties::partSwim)
        .Field("partClimb", &PartProperties::partClimb)
        .Field("partFly", &PartProperties::partFly)
        .Field("partStrong", &PartProperties::partStrong)
        .Field("partScience", &PartProperties::partScience)
        .Field("packet", &PartProperties::packet)
        .Field("target", &PartProperties::target)
        .Field("storePartIndex", &PartProperties::storePartIndex);
}

void PartProperties::Awake() {
    // Inactive nodes are searched too, so a marker that starts hidden is still found. The first
    // match wins.
    for (SpriteRenderer* sprite : Node().GetComponentsInChildren<SpriteRenderer>(true)) {
        if (!Contains(sprite->Node().Name(), "PreviewFrame")) continue;
        previewFrameRenderer = sprite;
        animation = sprite->Node().GetComponent<Animation>();
        break;
    }
}

glm::vec3 PartProperties::GetFramePosition() const {
    if (const SpriteRenderer* frame = previewFrameRenderer.get()) return frame->Node().Position();
    return Node().Position();
}

void PartProperties::ShowFrameMarker(bool shown) {
    if (SpriteRenderer* frame = previewFrameRenderer.get()) frame->SetEnabled(shown);
}

void PartProperties::SetFramePosition(const glm::vec3& position, SceneNode* powerIcon) {
    if (!powerIcon) return;
    glm::vec3 p = powerIcon->Position();
    p.x = position.x;
    powerIcon->SetPosition(p);
}

}  // namespace mf
