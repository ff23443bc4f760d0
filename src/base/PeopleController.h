#pragma once

#include <string>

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

    int claims = 0;  // SetNewTime calls so far

    static void Describe(FieldList& f);

    // The reward was collected: the cooldown starts.
    void SetNewTime();
};

}  // namespace mf
