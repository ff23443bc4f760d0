#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

namespace mf {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// A perspective camera looking along its node's +z, y up (left-handed, like the world).
// Screen points are pixels with the origin at the bottom-left.
class Camera : public Component {
    MF_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 backgroundColor{0.53f, 0.77f, 0.93f, 1.0f};
    bool isMain = true;

    static void Describe(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled main camera of the world, or null.
    static Camera* Main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The screen size used by the projections below (the game's screen).
    static glm::vec2 ScreenSize();

    // World point to screen pixels; z is the distance in front of the camera (negative behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the camera through a screen point (pixels, bottom-left origin).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace mf
