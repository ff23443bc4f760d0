/*
 * Keeps the enabled lights in the order they were enabled; Main returns the first active one, so
 * enabling a second light changes nothing while the first stays active.
 */
#include "platform/looks/Light.h"

#include "platform/core/SceneNode.h"

#include <algorithm>
#include <vector>

namespace mf {
namespace {
std::vector<Ref<Light>>& LiveLights() {
    static std::vector<Ref<Light>> lights;
    return lights;
}
}  // namespace

void Light::Describe(FieldList& f) {
    f.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientColor", &Light::ambientColor);
}

void Light::OnEnable() {
    LiveLights().emplace_back(this);
}

void Light::OnDisable() {
    // Null references are dropped along with this light.
    std::erase_if(LiveLights(), [this](const Ref<Light>& l) { return !l || l.get() == this; });
}

Light* Light::Main() {
    for (const Ref<Light>& l : LiveLights())
        if (l && l->IsActiveAndEnabled()) return l.get();
    return nullptr;
}

glm::vec3 Light::Direction() const {
    return Node().Forward();
}

}  // namespace mf
