#pragma once

#include "platform/core/Component.h"

namespace mf {

// On the animated model inside a racer: the punch clip's hit events land here and play the
// hit effects of the wall that racer punches.
class AnimationListenner : public Component {
    MF_COMPONENT(AnimationListenner)
public:
    Ref<SceneNode> listenner;  // the model's parent, the racer; taken at creation

    static void Describe(FieldList& f);
    void Awake() override;

    void HitEffectRight();
    void HitEffectLeft();

private:
    void HitEffect(bool right);
};

}  // namespace mf
