#include "game/Singleton.h"

#include "assembly/SideCheck.h"
#include "base/PeopleController.h"
#include "game/StoreSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldList.h"
#include "platform/services/ServiceHub.h"
#include "race/Bot.h"
#include "ads/IronsourceAdvertisementSystem.h"

#include <filesystem>
#include <system_error>

namespace mf {
namespace {

// Pads `list` at its end with default entries up to `length`; longer lists stay as they are.
template <class T>
void PadTo(SaveList<T>& list, int length) {
    while (list.Count() < length) list.Add(T{});
}

// Entries below zero become zero; entries in range are left alone, so that a good file reads
// and writes back unchanged.
void NotNegative(SaveList<std::int32_t>& list) {
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (list[i] < 0) list.Set(i, 0);
}

template <class T>
SaveList<T> OrEmpty(const std::optional<SaveList<T>>& list) {
    return list ? *list : SaveList<T>{};
}

}  // namespace

void Singleton::Describe(FieldList& f) {
    f.Method("OpenLevel", &Singleton::OpenLevel)
        .Method("SaveGame", &Singleton::SaveGame)
        .Method("PlayBackgroundMusic", &Singleton::PlayBackgroundMusic)
        .Method("PauseBackgroundMusic", &Singleton::PauseBackgroundMusic);
}

// --- creation ---------------------------------------------------------------------------

void Singleton::Awake() {
    // A manager in a later scene gives way to the first, whose fields hold the game.
    if (Instance && Instance.get() != this) {
        Engine::Current().Destroy(&Node());
        return;
    }
    Instance = this;
    Engine::Current().KeepAcrossLoads(&Node());
    gamePaused = true;
    // A new player starts level 1 with the packet choice; the first file holds no packet.
    if (!LoadGame()) showPacket = true;
    adManager = Node().GetComponent<IronsourceAdvertisementSystem>();
    if (adManager) adManager->Init();
    OpenLevel();
    AnalyticsService& analytics = ServiceHub::Current().Analytics();
    analytics.Initialize();
    remoteConfigSubscription_ =
        analytics.remoteConfigsUpdated.Subscribe(&Singleton::MyOnRemoteConfigsUpdateFunction);
}

void Singleton::Start() {
    if (Instance && Instance.get() != this) return;
    showInterstitial = false;
    Application::targetFrameRate = 60;
    // A 64-bit Windows machine keeps its resolution; everything else renders smaller.
    const bool windows = SystemInfo::OnWindows();
    if (SystemInfo::is64Bit && windows) return;
    const float factor = SystemInfo::is64Bit ? 0.8f : 0.6f;
    Screen::SetResolution(static_cast<int>(Screen::width * factor),
                          static_cast<int>(Screen::height * factor), true);
}

void Singleton::OnAppPause(bool paused) {
    if (paused && Instance.get() == this) SaveGame();
}

void Singleton::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
    if (!remoteConfigSubscription_) return;
    if (Engine* engine = Engine::CurrentOrNull())
        if (ServiceHub* hub = engine->GetSystem<ServiceHub>())
            hub->Analytics().remoteConfigsUpdated.Unsubscribe(remoteConfigSubscription_);
    remoteConfigSubscription_ = {};
}

// --- levels -----------------------------------------------------------------------------

int Singleton::LevelScene(int level) {
    // Numbers below 1 are never loaded from a file (see BringIntoRange); should one arise,
    // it plays the first scene rather than a scene that does not exist.
    if (level < 1) return 1;
    return (level - 1) % LEVELS_COUNT + 1;
}

void Singleton::OpenLevel() {
    if (!disableAds) {
        if (showInterstitial) {
            if (adManager) adManager->ShowInterstitial();
            showInterstitial = false;
        }
        AdMediation& ads = ServiceHub::Current().Ads();
        ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
        ads.DisplayBanner();
    }
    gamePaused = true;
    currentLevelReal = currentLevel;
    coins = 0;
    // The rivals of the level left behind; the next level's rivals add themselves.
    Bot::Instances.clear();
    // The strips' end detectors and bounds belong to the level left behind.
    SideCheck::ResetStatics();
    // The people of the level left behind; the next level's people add their own.
    PeopleController::rotObjects = {};
    currentLevelReal = LevelScene(currentLevelReal);
    Engine::Current().LoadScene("Level" + std::to_string(currentLevelReal));
}

int Singleton::GetRewardIndex() const {
    for (int i = 0; i < PACKETS_COUNT; ++i)
        if (!packetsUnlocked[i]) return i;
    return -1;
}

bool Singleton::ShowRateMe() {
    StoreReview& review = ServiceHub::Current().Review();
    if (!review.IsSupported()) return false;
    const std::string appleId = StoreSettings::Load().appleStoreId;
    review.SetAppIdentifier({"Android", ANDROID_PACKAGE, ANDROID_STORE});
    review.SetAppIdentifier({"iOS", appleId, "default"});
    review.SetAppIdentifier({"macOS", appleId, "default"});
    review.RequestReview();
    return true;
}

void Singleton::MyOnRemoteConfigsUpdateFunction() {
    if (Instance && Instance->adManager) Instance->adManager->UpdateInterTimerValue();
}

// --- save file --------------------------------------------------------------------------

Save Singleton::BuildSave() const {
    Save s;
    s.currentLevel = currentLevel;
    s.coins = coins;
    s.diamonds = diamonds;
    s.disableAds = disableAds;
    s.disableVib = disableVib;
    s.disableSounds = disableSounds;
    s.asked = asked;
    s.agreed = agreed;
    s.rated = rated;
    s.showPacket = showPacket;
    s.packetsUnlocked = packetsUnlocked;
    s.storePartsOwned = storePartsOwned;
    s.baseUpgradeProgress = baseUpgradeProgress;
    s.petsOwned = petsOwned;
    s.petsPoolOwned = petsPoolOwned;
    s.carsOwned = carsOwned;
    s.sidewalkProgress = sidewalkProgress;
    s.attractionProgress = attractionProgress;
    s.peopleRewardDates = peopleRewardDates;
    s.nextUnlock = nextUnlock;
    return s;
}

void Singleton::CopyFrom(const Save& s) {
    currentLevel = s.currentLevel;
    disableAds = s.disableAds;
    disableVib = s.disableVib;
    disableSounds = s.disableSounds;
    rated = s.rated;
    coins = s.coins;
    diamonds = s.diamonds;
    agreed = s.agreed;
    asked = s.asked;
    packetsUnlocked = OrEmpty(s.packetsUnlocked);
    nextUnlock = s.nextUnlock;
    showPacket = s.showPacket;
    storePartsOwned = OrEmpty(s.storePartsOwned);
    baseUpgradeProgress = OrEmpty(s.baseUpgradeProgress);
    petsOwned = OrEmpty(s.petsOwned);
    petsPoolOwned = OrEmpty(s.petsPoolOwned);
    carsOwned = OrEmpty(s.carsOwned);
    sidewalkProgress = OrEmpty(s.sidewalkProgress);
    attractionProgress = OrEmpty(s.attractionProgress);
    peopleRewardDates = OrEmpty(s.peopleRewardDates);
}

bool Singleton::LoadGame() {
    // A save file that does not decode is moved aside by the store, never overwritten; its
    // backup is read instead, or a new game starts.
    SaveLoadResult loaded = SaveStore::Load(Application::persistentDataPath, storeOptions);
    saveProblems = loaded.problems;
    // A file the system refused may be a good save: nothing may replace it.
    if (loaded.systemError) {
        saveFileLeftAlone = true;
        progressNotKept = true;
        saveProblems.push_back(PROGRESS_NOT_KEPT_LINE);
    }
    const bool read = loaded.save.has_value();
    if (read) {
        CopyFrom(*loaded.save);
    } else {
        coins = 0;
        disableAds = false;
        disableVib = false;
        currentLevel = 1;
        packetsUnlocked = {};
        storePartsOwned = {};
        baseUpgradeProgress = {};
        nextUnlock = 0;
        showPacket = false;
        // The first file holds the three lists just made and none of the six others, which a
        // new game does not have yet. Nothing else can be saving at creation.
        Save first = BuildSave();
        first.petsOwned.reset();
        first.petsPoolOwned.reset();
        first.carsOwned.reset();
        first.sidewalkProgress.reset();
        first.attractionProgress.reset();
        first.peopleRewardDates.reset();
        if (!saveFileLeftAlone) Write(first);
    }
    CompleteLists();
    BringIntoRange();
    return read;
}

void Singleton::CompleteLists() {
    PadTo(packetsUnlocked, PACKETS_COUNT + 2);
    PadTo(storePartsOwned, STORE_PARTS_COUNT + 2);
    PadTo(baseUpgradeProgress, BASE_UPGRADES_COUNT + 2);
    PadTo(petsOwned, PETS_COUNT + 2);
    PadTo(petsPoolOwned, PETS_POOL_COUNT + 2);
    PadTo(carsOwned, CARS_COUNT + 2);
    PadTo(sidewalkProgress, SIDEWALKS_COUNT + 2);
    PadTo(attractionProgress, ATTRACTIONS_COUNT + 2);
    PadTo(peopleRewardDates, PEOPLE_COUNT + 2);
    packetsUnlocked.Set(0, true);
    packetsUnlocked.Set(1, true);
}

// A file may hold values the game never writes (an old build, a damaged or edited file). They
// are brought into range before any of them is used as an index, a count or a target.
void Singleton::BringIntoRange() {
    if (currentLevel < 1) currentLevel = 1;
    coins = CurrencyInRange(coins);
    diamonds = CurrencyInRange(diamonds);
    if (nextUnlock < 0) nextUnlock = 0;
    if (nextUnlock > NEXT_UNLOCK_MAX) nextUnlock = NEXT_UNLOCK_MAX;
    NotNegative(baseUpgradeProgress);
    NotNegative(sidewalkProgress);
    NotNegative(attractionProgress);
}

int Singleton::CurrencyInRange(int amount) {
    if (amount < 0) return 0;
    return amount > CURRENCY_MAX ? CURRENCY_MAX : amount;
}

void Singleton::SaveGame() {
    if (saveFileLeftAlone) return;
    if (saving) {
        StartTask(RetrySave());
        return;
    }
    Write(BuildSave());
}

FrameTask Singleton::RetrySave() {
    co_await Wait(SAVE_RETRY_DELAY);
    SaveGame();
}

void Singleton::Write(const Save& save) {
    saving = true;
    const std::string& dir = Application::persistentDataPath;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    // A failed write leaves the previous file in place (the store sees to that) and is noted;
    // it must also end the save, or every later one would be put off for ever. The game plays
    // on with the progress in memory, and every later save tries again.
    if (SaveStore::Write(dir, save, &error, storeOptions)) {
        progressNotKept = false;
    } else {
        if (!progressNotKept) saveProblems.push_back("progress is not being kept: " + error);
        progressNotKept = true;
    }
    saving = false;
}

}  // namespace mf
