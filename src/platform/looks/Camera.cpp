/*
 * Keeps a list of the enabled cameras and converts between world points and screen pixels.
 * OnEnable and OnDisable maintain the list, and Main picks from it in the order of enabling. Both
 * conversions use the screen size and the node's pose at the time of the call.
 */
#include "platform/looks/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/SceneNode.h"

namespace mf {
namespace {
std::vector<Ref<Camera>>& LiveCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

void Camera::Describe(FieldList& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain);
}

void Camera::OnEnable() { LiveCameras().emplace_back(this); }

void Camera::OnDisable() {
    auto& cams = LiveCameras();
    // References that have gone null are swept out on the way.
    std::erase_if(cams, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::Main() {
    for (const Ref<Camera>& c : LiveCameras())
        if (c && c->isMain && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

glm::vec2 Camera::ScreenSize() { return {float(Screen::width), float(Screen::height)}; }

glm::mat4 Camera::ViewMatrix() const {
    const SceneNode& n = Node();
    const glm::vec3 eye = n.Position();
    return glm::lookAtLH(eye, eye + n.Forward(), n.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec2 size = ScreenSize();
    const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // w equals the depth here, so a point in the camera's own plane cannot be divided and gets
    // pixel 0, 0.
    if (clip.w == 0.0f) return {0.0f, 0.0f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // On a screen 800 wide, ndc.x 0.5 gives 0.75 * 800 = 600. Behind the camera w is negative and
    // x and y come out mirrored, so check z first.
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec2 size = ScreenSize();
    const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    const glm::vec2 ndc = size.x > 0 && size.y > 0 ? screen / size * 2.0f - 1.0f : glm::vec2(0.0f);
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
    const SceneNode& n = Node();
    Ray ray;
    ray.direction = glm::normalize(n.Rotation() * local);
    // Starts the ray on the near plane, which is farther away off-centre: local (0.75, 0, 1) has
    // length 1.25, so nearClip 0.3 gives 0.375.
    ray.origin = n.Position() + ray.direction * (nearClip / local.z * glm::length(local));
    return ray;
}

}  // namespace mf
