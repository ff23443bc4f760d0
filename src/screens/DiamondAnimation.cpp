/*
 * Pops up a number of diamonds, holds them briefly and slides them to the counter, as a task
 * spread over many frames. CallPlay is the way in: it ends a running flight, restores its nodes
 * and starts Play, which notes each node's place so that PutBack can restore it. The two private
 * lists run in step, index by index.
 */
#include "screens/DiamondAnimation.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "screens/HUD.h"

#include <algorithm>

namespace mf {

void DiamondAnimation::Describe(FieldList& f) {
    f.Field("diamonds", &DiamondAnimation::diamonds)
        .Field("finalPosition", &DiamondAnimation::finalPosition);
}

void DiamondAnimation::Awake() {
    Instance = this;
}

void DiamondAnimation::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void DiamondAnimation::CallPlay(int count) {
    // The old task stops first, because it still reads the lists that PutBack empties.
    StopAllTasks();
    PutBack();
    StartTask(Play(count));
}

void DiamondAnimation::PutBack() {
    for (std::size_t i = 0; i < flying_.size(); ++i)
        if (SceneNode* d = flying_[i].get()) {
            d->SetPosition(starts_[i]);
            d->SetActive(false);
        }
    flying_.clear();
    starts_.clear();
}

FrameTask DiamondAnimation::Play(int count) {
    // More diamonds than nodes: every node flies, the rest only counts.
    const int shown = std::clamp(count, 0, static_cast<int>(diamonds.size()));
    // With 3 nodes, a count of 5 shows 3; zero or less shows none, yet the counter is still
    // refreshed at the end.
    for (int i = 0; i < static_cast<int>(diamonds.size()); ++i) {
        SceneNode* d = diamonds[i].get();
        if (!d) continue;
        d->SetActive(i < shown);
        if (i < shown) {
            flying_.push_back(d);
            starts_.push_back(d->Position());
        }
    }
    auto each = [this](auto&& apply) {
        for (std::size_t i = 0; i < flying_.size(); ++i)
            if (SceneNode* d = flying_[i].get()) apply(*d, starts_[i]);
    };
    for (float t = 0.0f; t < GROW_TIME; t += Time::deltaTime) {
        const float s = std::clamp(t / GROW_TIME, 0.0f, 1.0f);
        each([s](SceneNode& d, glm::vec3) { d.SetLocalScale(glm::vec3(s, s, 1.0f)); });
        co_await NextFrame();
    }
    // The loop ends before t reaches GROW_TIME, so the last scale it set was below 1.
    each([](SceneNode& d, glm::vec3) { d.SetLocalScale(glm::vec3(1.0f)); });
    co_await Wait(HOLD_TIME);
    for (float t = 0.0f; t < FLY_TIME; t += Time::deltaTime) {
        const float k = std::clamp(t / FLY_TIME, 0.0f, 1.0f);
        // Read again each frame, so a moving target is followed.
        const SceneNode* target = finalPosition.get();
        each([k, target](SceneNode& d, glm::vec3 start) {
            d.SetPosition(target ? glm::mix(start, target->Position(), k) : start);
        });
        co_await NextFrame();
    }
    if (HUD* hud = HUD::Instance.get()) hud->UpdateCoins();
    PutBack();
}

}  // namespace mf
