#include "game/GameComponents.h"

#include "game/AudioEffects.h"
#include "game/GameSceneChecks.h"
#include "game/OpenSceneManager.h"
#include "game/Powers.h"
#include "game/Singleton.h"
#include "platform/core/ComponentRegistry.h"
#include "race/AliveObject.h"
#include "race/Arrows.h"
#include "race/Bonus.h"
#include "race/Rainbow.h"
#include "services/Analytics.h"
#include "services/IronsourceAdvertisementSystem.h"

namespace mf {

// One line per component type of the game folders.
void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry& r = ComponentRegistry::Get();
    r.Ensure<Singleton>();
    r.Ensure<OpenSceneManager>();
    r.Ensure<Powers>();
    r.Ensure<AudioEffects>();
    r.Ensure<IronsourceAdvertisementSystem>();
    r.Ensure<Analytics>();
    r.Ensure<Bonus>();
    r.Ensure<Arrows>();
    r.Ensure<Rainbow>();
    r.Ensure<AliveObject>();

    RegisterGameSceneChecks();
}

}  // namespace mf
