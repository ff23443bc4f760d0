#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

#include <glm/glm.hpp>

namespace mf {

// The sun of a scene: a directional light shining along its node's +z, plus the ambient
// colour that lights every surface a little. The renderer uses the first enabled one.
class Light : public Component {
    MF_COMPONENT(Light)
public:
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 ambientColor{0.45f, 0.5f, 0.6f, 1.0f};

    static void Describe(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled light on an active node, or null.
    static Light* Main();
    // The direction the light travels in, world space.
    glm::vec3 Direction() const;
};

}  // namespace mf
