#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

// A person in the base who gives bricks or diamonds after a cooldown. Still a stub: it counts
// the claims; the signs, the timer, the arrow and the saved reward date are missing.
class PeopleController : public Component {
    MF_COMPONENT(PeopleController)
public:
    std::string reward = "brick";  // "brick" or "diamond"
    int rewardCount = 0;
    int cooldownHours = 0;
    int cooldownMinutes = 30;

    int personIndex = 0;  // 0 … 24: its reward date and its off-screen arrow
    int claims = 0;       // SetNewTime calls so far

    // The part of every person of the scene that faces the camera (the base turns them).
    static inline std::vector<Ref<SceneNode>> rotObjects;

    static void Describe(FieldList& f);

    // The reward was collected: the cooldown starts.
    void SetNewTime();
    int GetPersonIndex() const { return personIndex; }
};

}  // namespace mf
