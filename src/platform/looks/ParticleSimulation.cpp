/*
 * Holds the registered effects and steps them in order of registration. Each effect remembers its
 * index in `slot_`, so Remove finds it without a search and only nulls the entry. AnimationStep
 * closes the gaps after its stepping loop, rewriting the indices as entries move.
 */
#include "platform/looks/ParticleSimulation.h"

#include "platform/core/Engine.h"
#include "platform/looks/ParticleEffect.h"

#include <algorithm>

namespace mf {

void ParticleSimulation::Install(Engine& engine) {
    engine.AddSystem(std::make_unique<ParticleSimulation>());
}

void ParticleSimulation::Add(ParticleEffect& e) {
    e.system_ = this;
    e.slot_ = int(members_.size());
    members_.emplace_back(&e);
}

void ParticleSimulation::Remove(ParticleEffect& e) {
    if (e.slot_ >= 0 && e.slot_ < int(members_.size()) && members_[std::size_t(e.slot_)] == &e)
        members_[std::size_t(e.slot_)] = nullptr;
    e.system_ = nullptr;
    e.slot_ = -1;
    dirty_ = true;
}

void ParticleSimulation::AnimationStep(float dt) {
    // The count is fixed before stepping and entries are reached by index, since an Add during the
    // loop may reallocate the list.
    const std::size_t count = members_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (ParticleEffect* e = members_[i].get()) e->Simulate(dt);
    if (!dirty_) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        ParticleEffect* e = members_[i].get();
        if (!e) continue;
        e->slot_ = int(out);
        members_[out++] = e;
    }
    members_.resize(out);
    dirty_ = false;
}

std::size_t ParticleSimulation::Count() const {
    return std::size_t(std::count_if(members_.begin(), members_.end(),
                                     [](const Ref<ParticleEffect>& r) { return bool(r); }));
}

}  // namespace mf
