#include "screens/SampleProjectSpinManager.h"

#include <algorithm>

#include "game/Powers.h"
#include "game/Singleton.h"
#include "platform/core/Application.h"
#include "screens/HUD.h"

namespace mf {

void SampleProjectSpinManager::Describe(FieldList& f) {
    SpinWheel::Describe(f);
    f.Method("OnSpinButtonClick", &SampleProjectSpinManager::OnSpinButtonClick);
}

void SampleProjectSpinManager::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    SpinWheel::SetUp();
    std::array<bool, STORE_PARTS> owned{};
    if (Singleton* game = Singleton::Instance.get())
        for (int i = 0; i < STORE_PARTS; ++i) owned[i] = game->storePartsOwned[i];
    Rig(owned, Powers::Instance.get());
}

int SampleProjectSpinManager::RigTarget(const std::array<bool, STORE_PARTS>& owned,
                                        const Powers& p) {
    // Parts 1 and 4 are the science-and-strong parts. Kept as designed: with only part 4
    // missing the wheel has no target, while with only part 1 missing it lands on part 1.
    if (p.usedScience && p.usedStrong && !(owned[1] && owned[4])) {
        if (!owned[1] && !owned[4]) return Random::RangeInclusive(0, 1) == 1 ? 4 : 1;
        if (!owned[1]) return 1;
        return NO_TARGET;
    }
    struct Fit {
        int part;
        bool Powers::*first;
        bool Powers::*second;
    };
    static constexpr Fit FITS[] = {
        {5, &Powers::usedClimb, &Powers::usedScience},
        {2, &Powers::usedFly, &Powers::usedClimb},
        {3, &Powers::usedSwim, &Powers::usedClimb},
        {0, &Powers::usedSpeed, &Powers::usedStrong},
    };
    for (const Fit& fit : FITS)
        if (!owned[fit.part] && p.*fit.first && p.*fit.second) return fit.part;
    return NO_TARGET;
}

void SampleProjectSpinManager::Rig(const std::array<bool, STORE_PARTS>& owned,
                                   const Powers* powers) {
    const int target = powers ? RigTarget(owned, *powers) : NO_TARGET;
    // Items past the six store parts are no store part: never owned, never a target.
    auto isOwned = [&owned](std::size_t i) { return i < owned.size() && owned[i]; };
    long long total = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        int& weight = items[i].weight;
        if (target != NO_TARGET)
            weight = int(i) == target ? 1 : 0;
        else if (isOwned(i))
            weight = 0;
        total += std::max(weight, 0);
    }
    if (total > 0) return;
    // Every weight 0 (every part owned, or scene weights of 0): an even draw, among the parts
    // still to be won when there are any.
    bool anyMissing = false;
    for (std::size_t i = 0; i < items.size(); ++i) anyMissing = anyMissing || !isOwned(i);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].weight = !anyMissing || !isOwned(i) ? 1 : 0;
}

void SampleProjectSpinManager::OnSpinButtonClick() {
    if (isSpinning || isFinalSlowdown) return;
    Spin();
}

void SampleProjectSpinManager::OnFinishedSpin() {
    SpinWheel::OnFinishedSpin();
    if (HUD* hud = HUD::Instance.get()) hud->OnWheelTurned(resultIndex);
}

}  // namespace mf
