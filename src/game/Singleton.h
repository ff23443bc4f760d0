#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/save/DateTime.h"
#include "game/save/Save.h"
#include "game/save/SaveList.h"
#include "game/save/SaveStore.h"
#include "platform/core/Component.h"
#include "platform/services/ServiceEvent.h"

namespace mf {

class IronsourceAdvertisementSystem;

// The game manager: the one object that lives for the whole run. It holds the player's
// progress, reads and writes the save file, opens the scene of the current level and decides
// when a banner or an interstitial is shown between levels. Every other component reaches it
// through `Instance` and reads or changes its fields directly.
class Singleton : public Component {
    MF_COMPONENT(Singleton)
public:
    // Slots the game uses in each list; every saved list holds two more entries.
    static constexpr int PACKETS_COUNT = 8;
    static constexpr int STORE_PARTS_COUNT = 6;
    static constexpr int BASE_UPGRADES_COUNT = 6;
    static constexpr int BASE_UPGRADE_MAX = 10;
    static constexpr int PETS_COUNT = 6;
    static constexpr int PETS_POOL_COUNT = 6;
    static constexpr int CARS_COUNT = 4;
    static constexpr int SIDEWALKS_COUNT = 36;
    static constexpr int ATTRACTIONS_COUNT = 25;
    static constexpr int PEOPLE_COUNT = 24;
    // Distinct level scenes, "Level1" … "Level30"; the level number wraps into them.
    static constexpr int LEVELS_COUNT = 30;
    // The scene the game starts with: it holds the manager's node.
    static constexpr const char* START_SCENE = "Startup";
    // The highest value of `nextUnlock`: a full reward bar.
    static constexpr int NEXT_UNLOCK_MAX = 3;
    // The most bricks (`coins`) or diamonds a save file may bring: far beyond what play gives,
    // and far enough below the int limit that rewards added on top do not overflow.
    static constexpr int CURRENCY_MAX = 1'000'000'000;
    // Seconds before a save asked for during another one is tried again.
    static constexpr float SAVE_RETRY_DELAY = 0.5f;
    // The application's identifiers for the store-review prompt.
    static constexpr const char* ANDROID_PACKAGE = "com.quindo.marrowfen";
    static constexpr const char* ANDROID_STORE = "googleplay";

    // The one game manager; set by the manager itself, none once it is destroyed.
    static inline Ref<Singleton> Instance;

    bool gamePaused = false;
    bool showInterstitial = false;
    bool skipPack = false;
    bool disableVib = false;
    bool disableSounds = false;
    bool disableAds = false;
    bool rated = false;
    bool asked = false;
    bool agreed = false;
    int currentLevel = 0;
    int currentLevelReal = 0;
    int coins = 0;
    int diamonds = 0;
    // The lists keep the shape the save file records (capacity, modification count), so that
    // a file read and written again stays the same. Read with [i], change with Set(i, v).
    SaveList<bool> packetsUnlocked;
    SaveList<bool> storePartsOwned;
    SaveList<std::int32_t> baseUpgradeProgress;
    // The store indices of the parts unlocked since the assembly was last set up; none until
    // the part-unlock screen makes it, and again after each set-up.
    std::optional<std::vector<int>> newParts;
    SaveList<bool> petsOwned;
    SaveList<bool> petsPoolOwned;
    SaveList<bool> carsOwned;
    SaveList<std::int32_t> sidewalkProgress;
    SaveList<std::int32_t> attractionProgress;
    SaveList<DateTime> peopleRewardDates;
    bool canShowReward = false;
    int nextUnlock = 0;
    bool showPacket = false;
    int newStorePart = -2;
    bool saving = false;
    Ref<IronsourceAdvertisementSystem> adManager;

    // Why the last save or load went wrong (one line each); the launcher prints them. Empty
    // when all went well.
    std::vector<std::string> saveProblems;
    // True while the player's progress is not being kept: the last save could not be written,
    // or a save file could not be read at start-up (saveFileLeftAlone). Either way one line goes
    // to `saveProblems` (again only after a save that worked), so the player is told once, not
    // at every save.
    bool progressNotKept = false;
    // A save file could not be read at start-up (the system refused it) and is left as it is:
    // it may be a good save that a write would replace. This run then writes nothing; its
    // saves are skipped without a line each.
    bool saveFileLeftAlone = false;
    static constexpr const char* PROGRESS_NOT_KEPT_LINE =
        "progress is not kept this time: a save file could not be read, and nothing is "
        "written over it";

    static void Describe(FieldList& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The app goes to the background (a hidden browser tab, a phone's home screen), where it
    // may be closed without notice: the progress is saved then.
    void OnAppPause(bool paused) override;

    // Opens the scene of the current level, after a due interstitial and the bottom banner.
    void OpenLevel();
    // Writes the save file now; retried after SAVE_RETRY_DELAY while another save is written.
    void SaveGame();
    // The first packet from 0 to 7 not yet unlocked, or -1 when all are.
    int GetRewardIndex() const;
    // Asks the store for a rating prompt; false where the store has none.
    bool ShowRateMe();
    // Called when the analytics service has fetched new remote values.
    static void MyOnRemoteConfigsUpdateFunction();
    // The game plays no music; these exist for the controls bound to them.
    void PlayBackgroundMusic() {}
    void PauseBackgroundMusic() {}

    // The save as the manager's fields hold it.
    Save BuildSave() const;
    // The scene that level number `level` plays: "Level1" … "Level30".
    static int LevelScene(int level);
    // A count of bricks or diamonds read from a file, brought into 0 … CURRENCY_MAX.
    static int CurrencyInRange(int amount);

    // How the save file is written (a test hook to make a write fail; empty in the game).
    static inline SaveStoreOptions storeOptions;

private:
    // Reads the save file (or its backup), or creates a new game and saves it; then completes
    // the lists. True when a file was read.
    bool LoadGame();
    void CopyFrom(const Save& save);
    void CompleteLists();
    void BringIntoRange();
    // Writes `save` under the `saving` guard.
    void Write(const Save& save);
    FrameTask RetrySave();

    Subscription remoteConfigSubscription_;
};

}  // namespace mf
