/*
 * Keeps the enabled animated components in one list and steps them in joining order. A component
 * remembers its own index, so leaving blanks its entry directly instead of searching for it, and
 * the gaps are closed at the start of the next step. The list is not shortened or reordered while
 * a step walks it, which lets members join or leave from inside their own step.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace mf {

void AnimatedComponent::JoinAnimationSystem() {
    // A second join would give the component two entries and so two steps a frame.
    if (system_) return;
    Engine* engine = Engine::CurrentOrNull();
    AnimationSystem* system = engine ? engine->GetSystem<AnimationSystem>() : nullptr;
    if (system) system->Add(*this);
}

void AnimatedComponent::LeaveAnimationSystem() {
    if (system_) system_->Remove(*this);
}

void AnimationSystem::Install(Engine& engine) {
    engine.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Add(AnimatedComponent& c) {
    c.system_ = this;
    c.slot_ = int(members_.size());
    members_.emplace_back(&c);
}

void AnimationSystem::Remove(AnimatedComponent& c) {
    if (c.slot_ >= 0 && c.slot_ < int(members_.size()) && members_[std::size_t(c.slot_)] == &c)
        members_[std::size_t(c.slot_)] = nullptr;
    c.system_ = nullptr;
    c.slot_ = -1;
    // Compacted at the next step: a scene being cleared removes thousands one by one.
    dirty_ = true;
}

void AnimationSystem::Compact() {
    if (!dirty_) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        AnimatedComponent* c = members_[i].get();
        if (!c) continue;
        // Survivors keep their order and learn their new index: with A, null, C in the list, C
        // moves from slot 2 to slot 1.
        c->slot_ = int(out);
        members_[out++] = c;
    }
    members_.resize(out);
    dirty_ = false;
}

void AnimationSystem::AnimationStep(float dt) {
    Compact();
    // Members enabled during the step wait for the next frame; removed ones read as null.
    const std::size_t count = members_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (AnimatedComponent* c = members_[i].get()) c->AnimationStep(dt, Time::unscaledDeltaTime);
}

std::size_t AnimationSystem::Count() const {
    // Blanked entries stay until the next step, so the list's size could be too high.
    return std::size_t(std::count_if(members_.begin(), members_.end(),
                                     [](const Ref<AnimatedComponent>& r) { return bool(r); }));
}

}  // namespace mf
