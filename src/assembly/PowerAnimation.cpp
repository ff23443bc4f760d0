/*
 * Flies a power icon from a picked part to its place on the HUD. CallPlay looks the power name up
 * in a fixed table, which gives both the icon node and the flag in Powers that must be set, and
 * then starts Play as a task. Play moves the icon a step per frame and hides it at the end.
 * Callers reach the component through Instance, which Awake sets.
 */
#include "assembly/PowerAnimation.h"

#include <string_view>

#include "game/Powers.h"
#include "platform/anim/Animation.h"
#include "platform/core/FieldList.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/looks/Camera.h"

namespace mf {

namespace {

// Which icon flies for a power name and which flag of the level's powers allows it, in the
// order the names are tested.
struct IconRow {
    std::string_view name;
    Ref<SceneNode> PowerAnimation::*icon;
    bool Powers::*used;
};

// The names do not all match the flags: "smart" depends on usedScience and "run" on usedSpeed.
constexpr IconRow ICONS[] = {
    {"swim", &PowerAnimation::swim, &Powers::usedSwim},
    {"climb", &PowerAnimation::climb, &Powers::usedClimb},
    {"fly", &PowerAnimation::fly, &Powers::usedFly},
    {"strong", &PowerAnimation::strong, &Powers::usedStrong},
    {"smart", &PowerAnimation::smart, &Powers::usedScience},
    {"run", &PowerAnimation::run, &Powers::usedSpeed},
};

}  // namespace

void PowerAnimation::Describe(FieldList& f) {
    f.Field("run", &PowerAnimation::run)
        .Field("swim", &PowerAnimation::swim)
        .Field("climb", &PowerAnimation::climb)
        .Field("fly", &PowerAnimation::fly)
        .Field("strong", &PowerAnimation::strong)
        .Field("smart", &PowerAnimation::smart);
}

void PowerAnimation::Awake() {
    Instance = this;
}

void PowerAnimation::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void PowerAnimation::CallPlay(const std::string& powerName, glm::vec3 start, glm::vec3 end) {
    if (powerName.empty()) return;
    for (const IconRow& row : ICONS) {
        if (row.name != powerName) continue;
        const Powers* powers = Powers::Instance.get();
        if (!powers || !(powers->*row.used)) return;
        const Ref<SceneNode>& icon = this->*row.icon;
        if (!icon) return;
        StartTask(Play(icon, start, end));
        if (Animation* a = icon->GetComponent<Animation>()) a->Play();
        return;
    }
}

FrameTask PowerAnimation::Play(Ref<SceneNode> power, glm::vec3 start, glm::vec3 end) {
    const Camera* camera = Camera::Main();
    if (!power || !camera) co_return;
    // Converted once, so the path stays fixed on screen even if the camera moves during the
    // flight. `end` is already a screen point.
    const glm::vec3 from = camera->WorldToScreenPoint(start);
    power->SetPosition(from);
    power->SetActive(true);
    // The icon does not snap to `end`: the last frame shows the blend before the end.
    float elapsed = 0.0f;
    while (elapsed < FLIGHT_TIME) {
        // Read again after each wait, since the node may be gone by then; the flight then just
        // ends.
        SceneNode* icon = power.get();
        if (!icon) co_return;
        // Halfway through, at 0.375 s of 0.75 s, the factor is 0.5 and the icon is midway.
        icon->SetPosition(LerpUnclamped(from, end, Clamp01(elapsed / FLIGHT_TIME)));
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    if (SceneNode* icon = power.get()) icon->SetActive(false);
}

}  // namespace mf
