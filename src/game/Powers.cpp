/*
 * Exposes the level's power values to scene data, publishes them through Instance, limits them and
 * turns one into a length of time. ActionWaits does not clamp, so its result stays within 13 to 33
 * only for values already in bounds.
 */
#include "game/Powers.h"

#include "platform/core/FieldList.h"

#include <algorithm>

namespace mf {

void Powers::Describe(FieldList& f) {
    f.Field("partPowers", &Powers::partPowers)
        .Field("usedSpeed", &Powers::usedSpeed)
        .Field("usedSwim", &Powers::usedSwim)
        .Field("usedClimb", &Powers::usedClimb)
        .Field("usedFly", &Powers::usedFly)
        .Field("usedStrong", &Powers::usedStrong)
        .Field("usedScience", &Powers::usedScience)
        .Field("speedVal", &Powers::speedVal)
        .Field("swimVal", &Powers::swimVal)
        .Field("climbVal", &Powers::climbVal)
        .Field("flyVal", &Powers::flyVal)
        .Field("strongVal", &Powers::strongVal)
        .Field("scienceVal", &Powers::scienceVal);
}

void Powers::Awake() {
    Instance = this;
    // Overrides a false from the scene data.
    usedSpeed = true;
}

void Powers::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void Powers::ClampPowers() {
    for (float* v : {&speedVal, &swimVal, &climbVal, &flyVal, &strongVal, &scienceVal})
        *v = std::clamp(*v, MIN_SPEED, MAX_SPEED);
}

int Powers::ActionWaits(float powerValue) {
    const float share = (powerValue - MIN_SPEED) / (MAX_SPEED - MIN_SPEED);
    // The cast drops the fraction: 6.05 gives a share of about 0.33, then about 13.3, so 13 + 13 =
    // 26 waits.
    return 13 + static_cast<int>((1.0f - share) * 20.0f);
}

}  // namespace mf
