#include "race/Arrows.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Sprite.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace mf {

void Arrows::Describe(FieldList& f) {
    f.Field("arrows", &Arrows::arrows)
        .Field("pinDiamond", &Arrows::pinDiamond)
        .Field("pinBrick", &Arrows::pinBrick);
}

void Arrows::Awake() {
    Instance = this;
    hideArrows.assign(arrows.size(), false);
    hideCalls_.assign(arrows.size(), 0);
}

// Tasks end when the node is hidden (the arrows go away at the finish): an arrow hidden for a
// moment then would stay hidden for good, so its restore starts again when they come back.
void Arrows::OnEnable() {
    hideCalls_.resize(hideArrows.size(), 0);
    for (std::size_t i = 0; i < hideArrows.size(); ++i)
        if (hideArrows[i]) StartTask(RestoreArrow(int(i), ++hideCalls_[i]));
}

void Arrows::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

Image* Arrows::ArrowAt(int index) {
    if (index < 0 || std::size_t(index) >= arrows.size()) return nullptr;
    if (hideArrows.size() < arrows.size()) hideArrows.resize(arrows.size(), false);
    if (hideCalls_.size() < hideArrows.size()) hideCalls_.resize(hideArrows.size(), 0);
    return arrows[std::size_t(index)].get();
}

glm::vec2 Arrows::ScreenPointFor(const glm::vec3& world) {
    const Camera* camera = Camera::Main();
    if (!camera) return {0.0f, 0.0f};
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    if (p.z > 0.0f) return {p.x, p.y};
    // Behind the camera: the projection mirrors the point through the screen's centre. The
    // way from the centre towards the mirrored-back point is the way to turn; the arrow goes
    // where that way leaves the screen (straight behind counts as below).
    const glm::vec2 size = Camera::ScreenSize();
    const glm::vec2 centre = size * 0.5f;
    glm::vec2 way = (size - glm::vec2(p)) - centre;
    if (p.z == 0.0f || !std::isfinite(way.x) || !std::isfinite(way.y)) {
        // In the camera's plane: the way from the camera to the point, in the camera's axes.
        const glm::vec3 local =
            glm::inverse(camera->Node().Rotation()) * (world - camera->Node().Position());
        way = {local.x, local.y};
    }
    if (glm::length(way) < 1e-6f) way = {0.0f, -1.0f};
    const float tx = way.x != 0.0f ? centre.x / std::abs(way.x) : INFINITY;
    const float ty = way.y != 0.0f ? centre.y / std::abs(way.y) : INFINITY;
    if (ty <= tx) return {centre.x + way.x * ty, way.y > 0.0f ? size.y : 0.0f};
    return {way.x > 0.0f ? size.x : 0.0f, centre.y + way.y * tx};
}

void Arrows::UpdateArrowPositions(glm::vec3 position, int index) {
    Image* arrow = ArrowAt(index);
    if (!arrow) return;
    SceneNode& node = arrow->Node();
    if (!Camera::Main()) {
        node.SetActive(false);
        return;
    }
    const glm::vec2 p = ScreenPointFor(position);
    const float width = float(Camera::ScreenSize().x);
    const float height = float(Camera::ScreenSize().y);

    // Off the screen the arrow turns towards the edge the person is beyond; on it, it keeps
    // its turn.
    float turn = 0.0f;
    bool offScreen = true;
    if (p.y <= 0.0f)
        turn = TURN_BELOW;
    else if (p.y >= height)
        turn = TURN_ABOVE;
    else if (p.x <= 0.0f)
        turn = TURN_LEFT;
    else if (p.x >= width)
        turn = TURN_RIGHT;
    else
        offScreen = false;
    if (offScreen) {
        const glm::vec3 euler = node.EulerAngles();
        node.SetEulerAngles({euler.x, euler.y, turn});
    }
    const bool show =
        offScreen && std::abs(p.y) < FAR_HEIGHTS * height && !hideArrows[std::size_t(index)];
    node.SetActive(show);
    const float z = node.Position().z;
    node.SetPosition({std::clamp(p.x, EDGE_MARGIN, std::max(EDGE_MARGIN, width - EDGE_MARGIN)),
                      std::clamp(p.y, EDGE_MARGIN, std::max(EDGE_MARGIN, height - EDGE_MARGIN)),
                      z});
}

void Arrows::SetBlueColor(int index) {
    if (Image* arrow = ArrowAt(index)) arrow->sprite = pinBrick;
}

void Arrows::SetPurpleColor(int index) {
    if (Image* arrow = ArrowAt(index)) arrow->sprite = pinDiamond;
}

void Arrows::CallHideArrow(int index) {
    Image* arrow = ArrowAt(index);
    if (!arrow) return;
    hideArrows[std::size_t(index)] = true;
    arrow->Node().SetActive(false);
    // While the arrows are hidden no task may start; OnEnable starts the restore then.
    if (Node().ActiveInHierarchy())
        StartTask(RestoreArrow(index, ++hideCalls_[std::size_t(index)]));
}

// Only the latest call's restore clears the flag: a second hide within the moment counts
// from the second call.
FrameTask Arrows::RestoreArrow(int index, unsigned call) {
    co_await Wait(HIDE_TIME);
    if (std::size_t(index) < hideCalls_.size() && hideCalls_[std::size_t(index)] == call)
        hideArrows[std::size_t(index)] = false;
}

}  // namespace mf
