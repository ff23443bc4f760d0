#pragma once

#include "platform/core/Component.h"
#include "platform/looks/Material.h"
#include "platform/looks/Sprite.h"

#include <glm/glm.hpp>
#include <memory>

namespace mf {

// Draws a sprite as a quad in the world, facing along the node's -z (towards a camera that
// looks along +z), at the sprite's own size (rect over pixels per unit) times the node's scale.
// `color` tints it; an optional material carries properties for special looks (the people's
// timer draws an arc from "_Arc1"). Without a sprite nothing is drawn.
class SpriteRenderer : public Component {
    MF_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<mf::Sprite> sprite;
    glm::vec4 color{1.0f};
    std::shared_ptr<mf::Material> material;
    bool flipX = false;
    bool flipY = false;
    // Among transparent things at the same depth, higher orders draw later (on top).
    int sortingOrder = 0;

    static void Describe(FieldList& f);

    // The material of this renderer alone (copied from the shared one the first time), or null
    // when it has none.
    std::shared_ptr<mf::Material> OwnMaterial();

private:
    std::shared_ptr<mf::Material> instance_;
};

}  // namespace mf
