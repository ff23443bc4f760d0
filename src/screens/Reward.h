#pragma once

#include "platform/core/Component.h"

namespace mf {

// The reward-progress panel of the level-complete screen. Still a stub: the bar is not built,
// so showing the reward only brings the play button back.
class Reward : public Component {
    MF_COMPONENT(Reward)
public:
    static void Describe(FieldList& f);
    void ShowReward();
};

}  // namespace mf
