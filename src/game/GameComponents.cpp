/*
 * Makes the game's component types known to the component registry and adds the game's scene
 * checks. RegisterGameComponents does both: it registers the types, then hands over to
 * RegisterGameSceneCheckSet, which gathers the check groups of the separate parts of the game. The
 * two take a repeat call differently: the first does its work once per process, while the second
 * runs in full each time.
 */
#include "game/GameComponents.h"

#include "assembly/AssemblySceneChecks.h"
#include "assembly/PartLock.h"
#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PowerAnimation.h"
#include "assembly/PreviewFrame.h"
#include "assembly/SideCheck.h"
#include "base/PeopleController.h"
#include "base/PeopleSceneChecks.h"
#include "base/Pin.h"
#include "base/PlayerBase.h"
#include "base/PlayerBaseSceneChecks.h"
#include "game/AudioEffects.h"
#include "game/GameSceneChecks.h"
#include "game/OpenSceneManager.h"
#include "game/Powers.h"
#include "game/Singleton.h"
#include "platform/core/ComponentRegistry.h"
#include "race/AliveObject.h"
#include "race/AnimationListenner.h"
#include "race/Arrows.h"
#include "race/BaseLevel.h"
#include "race/Bonus.h"
#include "race/Bot.h"
#include "race/BrickPile.h"
#include "race/Hacking.h"
#include "race/Joystick.h"
#include "race/MainCharacter.h"
#include "race/Rainbow.h"
#include "race/Wall.h"
#include "screens/DiamondAnimation.h"
#include "screens/GetWindow.h"
#include "screens/HUD.h"
#include "platform/scene/SceneCheck.h"
#include "race/RaceSceneChecks.h"
#include "screens/HUDSceneChecks.h"
#include "screens/LuckyWheel.h"
#include "screens/PickWindow.h"
#include "screens/Reward.h"
#include "screens/SampleProjectSpinManager.h"
#include "screens/WheelSceneChecks.h"
#include "ads/AdLoading.h"
#include "ads/Analytics.h"
#include "ads/IronsourceAdvertisementSystem.h"

namespace mf {

// One line per component type of the game folders.
void RegisterGameComponents() {
    // The flag belongs to the process, not to an Engine, so a second call returns before the types
    // and the checks alike. Checks taken out in between come back only through a direct call of
    // RegisterGameSceneCheckSet.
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
    r.Ensure<MainCharacter>();
    r.Ensure<Joystick>();
    r.Ensure<Wall>();
    r.Ensure<Hacking>();
    r.Ensure<AnimationListenner>();
    r.Ensure<BaseLevel>();
    r.Ensure<Bot>();
    r.Ensure<HUD>();
    r.Ensure<GetWindow>();
    r.Ensure<LuckyWheel>();
    r.Ensure<SampleProjectSpinManager>();
    r.Ensure<PickWindow>();
    r.Ensure<Reward>();
    r.Ensure<DiamondAnimation>();
    r.Ensure<AdLoading>();
    r.Ensure<PartsPick>();
    r.Ensure<PartProperties>();
    r.Ensure<PartLock>();
    r.Ensure<PreviewFrame>();
    r.Ensure<SideCheck>();
    r.Ensure<PowerAnimation>();
    r.Ensure<PlayerBase>();
    r.Ensure<Pin>();
    r.Ensure<PeopleController>();
    r.Ensure<BrickPile>();
    r.Ensure<Bonus>();
    r.Ensure<Arrows>();
    r.Ensure<Rainbow>();
    r.Ensure<AliveObject>();

    RegisterGameSceneCheckSet();
}

// Needs no guard of its own: a check added under a name already present replaces the old one, so a
// repeat call leaves no doubles. A new group of checks becomes part of the set by its call here.
void RegisterGameSceneCheckSet() {
    RegisterGameSceneChecks();
    RegisterHUDSceneChecks();
    RegisterAssemblySceneChecks();
    RegisterBaseSceneChecks();
    RegisterPeopleSceneChecks();
    RegisterWheelSceneChecks();
    RegisterRaceSceneChecks();
    RegisterEngineSceneChecks();
}

}  // namespace mf
