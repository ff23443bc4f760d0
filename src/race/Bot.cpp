#include "race/Bot.h"

#include <algorithm>

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "race/Wall.h"

namespace mf {

void Bot::Describe(FieldList& f) {
    f.Field("mesh", &Bot::mesh).Field("curentWall", &Bot::curentWall).Field("state", &Bot::state);
}

void Bot::Awake() {
    Instances.push_back(this);
    if (SceneNode* m = mesh.get()) m->SetActive(false);
}

void Bot::OnDestroy() {
    std::erase_if(Instances, [this](const Ref<Bot>& b) { return !b || b.get() == this; });
}

namespace {
// A copy of the list, so a call that changes it (a rival destroyed) leaves the loop whole.
std::vector<Ref<Bot>> Rivals() {
    return Bot::Instances;
}
}  // namespace

void Bot::ShowBots() {
    for (const Ref<Bot>& b : Rivals())
        if (Bot* bot = b.get()) bot->ShowCharacter();
}

void Bot::OnRaceStarted() {
    for (const Ref<Bot>& b : Rivals())
        if (Bot* bot = b.get()) bot->RaceStarted();
}

void Bot::BotsLose() {
    BotsLose(nullptr);
}

void Bot::BotsLose(Bot* winner) {
    for (const Ref<Bot>& b : Rivals())
        if (Bot* bot = b.get(); bot && bot != winner) bot->GameOver();
}

void Bot::DisableBots() {
    for (const Ref<Bot>& b : Rivals())
        if (Bot* bot = b.get()) bot->Node().SetActive(false);
}

void Bot::ShowCharacter() {
    if (SceneNode* m = mesh.get()) m->SetActive(true);
}

void Bot::RaceStarted() {
    state = "race";
}

// Another racer won: the rival stands (its "Cry" and speed come with the racing rival).
void Bot::GameOver() {
    state = "dead";
}

}  // namespace mf
