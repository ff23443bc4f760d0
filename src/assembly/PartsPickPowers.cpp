#include "assembly/PartsPick.h"

#include <string_view>

#include "assembly/PartProperties.h"
#include "assembly/PowerAnimation.h"
#include "game/Powers.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/SpriteRenderer.h"
#include "screens/HUD.h"

// The racer's powers from the worn parts, the power word of each worn part and the power
// icons that fly from a picked part to the HUD.

namespace mf {

namespace {

// From a power word in a part's or an icon's name to the name of the icon that flies, in the
// order the words are tested (not the order of the powers).
struct IconName {
    std::string_view word;
    std::string_view power;
};
constexpr IconName ICON_NAMES[] = {
    {"Climb", "climb"},   {"Swim", "swim"},     {"Fly", "fly"},
    {"Science", "smart"}, {"Strong", "strong"}, {"Fast", "run"},
};

std::string IconPowerOf(const std::string& name) {
    for (const IconName& row : ICON_NAMES)
        if (Contains(name, row.word)) return std::string(row.power);
    return {};
}

void Fly(const std::string& power, const glm::vec3& start) {
    PowerAnimation* icons = PowerAnimation::Instance.get();
    const HUD* hud = HUD::Instance.get();
    if (!icons || !hud) return;
    icons->CallPlay(power, start, hud->GetPowerIconPosition(power));
}

}  // namespace

void PartsPick::SetPowers() {
    if (powersSet) return;
    powersSet = true;
    Powers* powers = Powers::Instance.get();
    if (!powers) return;
    for (const Ref<PartProperties>& worn :
         {propertiesHead, propertiesBody, propertiesHand, propertiesLeg}) {
        const PartProperties* p = worn.get();
        if (!p) continue;
        powers->speedVal += p->partSpeed;
        powers->swimVal += p->partSwim;
        powers->climbVal += p->partClimb;
        powers->flyVal += p->partFly;
        powers->strongVal += p->partStrong;
        powers->scienceVal += p->partScience;
    }
    powers->ClampPowers();
}

void PartsPick::UpdatePartPower(int partIndex) {
    Powers* powers = Powers::Instance.get();
    // Only the four slots have an entry.
    if (!powers || partIndex < 0 || partIndex >= int(powers->partPowers.size())) return;
    std::string& entry = powers->partPowers[partIndex];
    entry.clear();
    const std::vector<Ref<SceneNode>>* lists[] = {&heads, &bodies, &hands, &legs};
    const std::vector<Ref<SceneNode>>& list = *lists[partIndex];
    const int picked = pickedParts[partIndex];
    const SceneNode* worn = picked >= 0 && picked < int(list.size()) ? list[picked].get() : nullptr;
    if (!worn) return;
    for (const std::string& word : Powers::powerNames) {
        if (!Contains(worn->Name(), word)) continue;
        entry = word;
        return;
    }
}

void PartsPick::MovePowerIcon(SceneNode* part, bool epic) {
    if (!part) return;
    if (!epic) {
        const std::string power = IconPowerOf(part->Name());
        if (power.empty()) return;
        const SpriteRenderer* icon =
            part->FindInChildrenWithWord<SpriteRenderer>("PowerIcon", true);
        Fly(power, icon ? icon->Node().Position() : part->Position());
        return;
    }
    // An epic part sends one icon per power icon it carries, each named by its power.
    for (SpriteRenderer* icon :
         part->FindAllInChildrenWithWord<SpriteRenderer>("PowerIcon", true)) {
        const std::string power = IconPowerOf(icon->Node().Name());
        if (power.empty()) continue;
        Fly(power, icon->Node().Position());
        if (Animation* clips = icon->Node().GetComponent<Animation>()) clips->Play("HidePowerIcon");
    }
}

}  // namespace mf
