#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace mf {

// The power icons that fly from a picked part to the HUD's icon of that power: one interface
// icon per power, hidden while idle, each with a default clip.
class PowerAnimation : public Component {
    MF_COMPONENT(PowerAnimation)
public:
    static constexpr float FLIGHT_TIME = 0.75f;

    static inline Ref<PowerAnimation> Instance;

    Ref<SceneNode> run;
    Ref<SceneNode> swim;
    Ref<SceneNode> climb;
    Ref<SceneNode> fly;
    Ref<SceneNode> strong;
    Ref<SceneNode> smart;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    // Flies the icon of `powerName` ("run", "swim", "climb", "fly", "strong", "smart") from the
    // world point `start` to the screen point `end`, if the level uses that power.
    void CallPlay(const std::string& powerName, glm::vec3 start, glm::vec3 end);
    // The flight of one icon; several may run at once, the same icon's too.
    FrameTask Play(Ref<SceneNode> power, glm::vec3 start, glm::vec3 end);
};

}  // namespace mf
