#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"

namespace mf {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || !node_->ActiveInHierarchy() || !awake_) return;
    Engine& engine = Engine::Current();
    if (enabled && !on_)
        engine.EnableComponent(*this);
    else if (!enabled && on_)
        engine.DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy();
}

TaskHandle Component::StartTask(FrameTask task) {
    return Engine::Current().StartTask(*this, std::move(task));
}

void Component::StopTask(TaskHandle handle) { Engine::Current().StopTask(handle); }

void Component::StopAllTasks() { Engine::Current().StopTasksOf(*this); }

bool Component::CallMethod(std::string_view name) {
    if (!type_) return false;
    const MethodInfo* method = type_->fields.FindMethod(name);
    if (!method) return false;
    method->call(*this);
    return true;
}

}  // namespace mf
