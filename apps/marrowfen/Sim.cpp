#include "Sim.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <nlohmann/json.hpp>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include <unistd.h>

#include "ads/AdLoading.h"
#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PreviewFrame.h"
#include "base/PlayerBase.h"
#include "game/Powers.h"
#include "game/Singleton.h"
#include "game/save/Save.h"
#include "game/save/SaveStore.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/looks/Camera.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/services/EventStore.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/FrameLoop.h"
#include "SimReport.h"
#include "race/Bot.h"
#include "race/MainCharacter.h"
#include "screens/GetWindow.h"
#include "screens/HUD.h"

namespace mf {
namespace {

// The levels after which the reward bar has earned a packet.
constexpr int PACKET_LEVELS[] = {1, 3, 6, 9, 12, 15};
// A player's finger: frames a flap swipe and a strip drag take.
constexpr int SWIPE_FRAMES = 40;
constexpr int DRAG_FRAMES = 20;
// How long the bot looks at a screen before it touches it (the screen settles).
constexpr int SETTLE_FRAMES = 18;
// In the base: the joystick's pull in pixels, how near a place counts as reached, how long
// the bot stands on a place while no brick goes, and the most time it spends building.
constexpr float STICK_PULL = 90.0f;
constexpr float PLACE_REACHED = 0.8f;
constexpr double BRICKLESS_WAIT = 1.5;
constexpr double BASE_TIME = 40.0;
constexpr double PLACE_WALK_TIME = 12.0;
// An offer whose video is not ready: how often the bot tries again once the ad-loading
// window's countdown is over, before it closes the window and takes no more offers that level.
constexpr int AD_RETRIES = 2;

// One frame of a finger: down, moved, lifted at a point, or nothing.
struct FingerStep {
    enum class Kind { DOWN, MOVE, UP, REST } kind = Kind::REST;
    glm::vec2 at{0.0f};
};

glm::vec2 MiddleOf(const SceneNode& node) {
    const UiFrame f = RectTransform::FrameOf(node);
    return glm::vec2(f.toScreen * glm::vec3(f.rect.min + f.rect.size * 0.5f, 1.0f));
}

bool OnScreen(const glm::vec3& p) {
    return p.z > 0.0f && p.x >= 0 && p.y >= 0 && p.x <= float(Screen::width) &&
           p.y <= float(Screen::height);
}

// The first active node below `node` whose name contains `word`.
SceneNode* FindActive(SceneNode& node, const std::string& word) {
    if (!node.ActiveInHierarchy()) return nullptr;
    if (Contains(node.Name(), word)) return &node;
    for (const std::unique_ptr<SceneNode>& child : node.Children())
        if (SceneNode* found = child ? FindActive(*child, word) : nullptr) return found;
    return nullptr;
}

// Whether `node` is `ancestor` or lies below it.
bool Below(const SceneNode* node, const SceneNode* ancestor) {
    for (; node && ancestor; node = node->Parent())
        if (node == ancestor) return true;
    return false;
}

int CountTrue(const std::vector<bool>& v) { return int(std::count(v.begin(), v.end(), true)); }

int BuildingsDone() {
    PlayerBase* base = PlayerBase::Instance.get();
    if (!base) return 0;
    return CountTrue(base->housesCompleted) + CountTrue(base->atCompleted) +
           CountTrue(base->sidewalkCompleted);
}

// The player's bot: each frame it looks at what the screen shows and moves its finger.
class SimBot final : public InputSource {
public:
    SimBot(const SimOptions& o, Engine& engine) : o_(o), engine_(engine) {}

    void Feed(InputState& state, const InputFrame&) override {
        Observe();
        if (!done_ && steps_.empty()) Decide();
        if (steps_.empty()) return;
        const FingerStep s = steps_.front();
        steps_.pop_front();
        switch (s.kind) {
            case FingerStep::Kind::DOWN: state.PointerDown(0, s.at); break;
            case FingerStep::Kind::MOVE: state.PointerMove(0, s.at); break;
            case FingerStep::Kind::UP: state.PointerUp(0, s.at); break;
            case FingerStep::Kind::REST: break;
        }
        if (s.kind != FingerStep::Kind::REST) fingerDown_ = s.kind != FingerStep::Kind::UP, fingerAt_ = s.at;
    }

    bool Done() const { return done_; }
    const std::string& Where() const { return where_; }

    // The end screen's way on, to the next level or the same one again: its play button, up
    // once the screen has settled (the reward bar filled, the packet earned), after the offer
    // windows and the new part's claim that came up on it are answered. True when the screen is there and nothing is
    // left to answer.
    bool WayOnReady() {
        HUD* hud = Hud();
        if (!hud || !steps_.empty()) return false;
        if (AdLoadingWindow() || Offers(*hud)) return false;
        // A house finished by the last brick shows its new part over the end screen.
        if (Button* claim = Pressable("ClaimButton")) {
            where_ = "the claim of a finished building, on the end screen";
            TapButton(*claim);
            return false;
        }
        return Pressable("TapToPlayButton") != nullptr;
    }
    void TapWayOn() {
        if (Button* b = Pressable("TapToPlayButton")) TapButton(*b);
    }

    std::string winner;
    std::vector<float> playerPowers;
    std::map<std::string, std::vector<float>> rivalPowers;
    double raceStart = -1.0, raceEnd = -1.0;
    int bricksPicked = 0, bricksSpent = 0, buildingsAtBase = -1, buildings = 0, offersTaken = 0;

private:
    double Now() const { return engine_.GameTime(); }
    HUD* Hud() const { return HUD::Instance.get(); }
    MainCharacter* Racer() const { return MainCharacter::Instance.get(); }
    Button* Pressable(const std::string& name) const {
        HUD* hud = Hud();
        if (!hud || !hud->buttonDict) return nullptr;
        Button* b = hud->RegisteredButton(name);
        return b && b->Node().ActiveInHierarchy() && b->interactable ? b : nullptr;
    }
    bool WarningUp() const {
        return Hud() && Hud()->warning && Hud()->warning->Node().ActiveInHierarchy();
    }

    void Rest(int frames) {
        for (int i = 0; i < frames; ++i) steps_.push_back({FingerStep::Kind::REST, {}});
    }
    void TapAt(glm::vec2 p) {
        steps_.push_back({FingerStep::Kind::DOWN, p});
        steps_.push_back({FingerStep::Kind::UP, p});
        Rest(SETTLE_FRAMES);
    }
    void TapButton(Button& b) { TapAt(MiddleOf(b.Node())); }
    bool TapWorld(const SceneNode& node) {
        Camera* camera = Camera::Main();
        if (!camera) return false;
        const glm::vec3 p = camera->WorldToScreenPoint(node.Position());
        if (!OnScreen(p)) return false;
        TapAt(glm::vec2(p));
        return true;
    }
    void Drag(glm::vec2 from, glm::vec2 to, int frames) {
        steps_.push_back({FingerStep::Kind::DOWN, from});
        for (int i = 1; i <= frames; ++i)
            steps_.push_back({FingerStep::Kind::MOVE, glm::mix(from, to, float(i) / float(frames))});
        steps_.push_back({FingerStep::Kind::UP, to});
        Rest(2);
    }

    // What happened since the last frame: bricks, the race's start and end, the result.
    void Observe() {
        if (Singleton* game = Singleton::Instance.get()) {
            if (lastCoins_ >= 0 && game->coins > lastCoins_) bricksPicked += game->coins - lastCoins_;
            if (lastCoins_ >= 0 && game->coins < lastCoins_) bricksSpent += lastCoins_ - game->coins;
            lastCoins_ = game->coins;
        }
        HUD* hud = Hud();
        MainCharacter* racer = Racer();
        if (!hud || !racer) return;
        if (raceStart < 0.0 && racer->state == "race") {
            raceStart = Now();
            if (const Powers* p = Powers::Instance.get())
                playerPowers = {p->speedVal, p->swimVal, p->climbVal, p->flyVal, p->strongVal, p->scienceVal};
            for (const Ref<Bot>& b : Bot::Instances)
                if (b) rivalPowers[b->Node().Name()] = {b->speedVal, b->swimVal, b->climbVal, b->flyVal, b->strongVal, b->scienceVal};
        }
        if (raceStart >= 0.0 && raceEnd < 0.0 &&
            (racer->state == "disableControls" || racer->state == "base" ||
             hud->state == "GameOver")) {
            raceEnd = Now();
        }
        if (racer->state == "base" && buildingsAtBase < 0) buildingsAtBase = BuildingsDone();
        if (buildingsAtBase >= 0 && PlayerBase::Instance)
            buildings = std::max(buildings, BuildingsDone() - buildingsAtBase);
        if (hud->state == "GameOver" && !done_) {
            winner = "rival";
            for (const Ref<Bot>& b : Bot::Instances)
                if (b && !b->dead) winner = b->Node().Name();
            EndGestures();
        }
        if (hud->state == "Finish" && !done_) {
            winner = "player";
            EndGestures();
        }
    }

    // The level is over: what the finger was about to do is dropped, and a finger still down
    // is lifted where it was.
    void EndGestures() {
        done_ = true;
        steps_.clear();
        if (fingerDown_) steps_.push_back({FingerStep::Kind::UP, fingerAt_});
    }

    void Decide() {
        HUD* hud = Hud();
        MainCharacter* racer = Racer();
        if (!hud || !hud->buttonDict || !racer) {
            where_ = "opening the level";
            return;
        }
        if (settle_ > 0) {
            --settle_;
            return;
        }
        if (AdLoadingWindow()) return;
        if (Offers(*hud)) return;
        // A finished building's claim, and the packet the base offers for a video.
        if (Button* claim = Pressable("ClaimButton")) {
            where_ = "the claim of a finished building";
            TapButton(*claim);
            settle_ = 30;
            return;
        }
        if (Button* packet = Pressable(TakesOffers() ? "GetPacket" : "ClosePacket")) {
            where_ = TakesOffers() ? "taking the packet offer" : "closing the packet offer";
            if (TakesOffers()) ++offersTaken;
            TapButton(*packet);
            settle_ = 30;
            return;
        }
        const std::string& s = racer->state;
        if (hud->state == "Menu") {
            if (WarningUp()) return PassWarning(*hud);
            if (s == "packPick") return PickPacket(*racer);
            if (s == "packet" || s == "packetHome") return OpenPacket();
            if (s == "pick") return Equip(*hud);
            where_ = "waiting in the menu (" + s + ")";
            return;
        }
        if (hud->state == "IG") {
            // In the base (an offer's window leaves the racer standing, state "").
            if (s == "base" || (s.empty() && buildingsAtBase >= 0)) return Build(*racer);
            if (s == "packetHome") return OpenPacket();
            where_ = "racing (" + s + ") at z " + std::to_string(racer->Node().Position().z);
            return;
        }
        where_ = "on the " + hud->state + " screen";
    }

    void PickPacket(MainCharacter& racer) {
        where_ = "the packet choice";
        if (racer.packetPicks.empty()) return;
        const std::size_t pick = std::size_t(o_.seed % racer.packetPicks.size());
        if (racer.packetPicks[pick] && TapWorld(*racer.packetPicks[pick])) settle_ = 30;
    }

    void OpenPacket() {
        where_ = "opening a packet";
        const float w = float(Screen::width), h = float(Screen::height);
        Drag({0.15f * w, 0.45f * h}, {0.85f * w, 0.45f * h}, SWIPE_FRAMES);
        Rest(SETTLE_FRAMES);
    }

    PartProperties* Previewed() const {
        PreviewFrame* frame = PreviewFrame::Instance.get();
        return frame ? frame->previewProperty.get() : nullptr;
    }

    // The strip dragged until `part` stands under the frame (a drag that fell short is made
    // longer, one that went past shorter), then a tap on it.
    void BringAndWear(PartsPick& parts, const SceneNode& part) {
        Camera* camera = Camera::Main();
        PreviewFrame* frame = PreviewFrame::Instance.get();
        if (!camera || !frame || parts.transforming) return;
        if (Previewed() && &Previewed()->Node() == &part) {
            TapWorld(part);
            settle_ = 60;
            return;
        }
        const glm::vec2 at(camera->WorldToScreenPoint(frame->Node().Position()));
        const float away = at.x - camera->WorldToScreenPoint(part.Position()).x;
        if (dragSide_ != 0.0f) dragGain_ *= (away * dragSide_ < 0.0f) ? 0.7f : 1.4f;
        dragSide_ = away;
        const float reach = 0.45f * float(Screen::width);
        Drag(at, at + glm::vec2(std::clamp(away * dragGain_, -reach, reach), 0.0f), DRAG_FRAMES);
        settle_ = 60;
    }

    // An offer window on the screen (bricks for a video, a car, a reward): taken when the bot
    // takes offers, else closed. The start warning is not one of them.
    bool Offers(HUD& hud) {
        for (const Ref<GetWindow>* w : {&hud.getBricks, &hud.getBricks25, &hud.getCar,
                                        &hud.cityUpgrade, &hud.diamondReward, &hud.brickReward}) {
            GetWindow* window = w->get();
            if (!window || !window->Node().ActiveInHierarchy()) continue;
            Button* take = window->getButton.get();
            Button* close = window->closeButton.get();
            Button* b = TakesOffers() && take && take->interactable ? take : close;
            if (!b || !b->Node().ActiveInHierarchy()) {
                where_ = "an offer window without a button to press";
                return true;
            }
            where_ = TakesOffers() ? "taking an offer" : "closing an offer";
            if (TakesOffers() && b == take) ++offersTaken;
            TapButton(*b);
            settle_ = 30;
            return true;
        }
        return false;
    }

    bool TakesOffers() const { return o_.offers && !offersGivenUp_; }

    // The window of an offer whose video is not ready: the bot waits out its countdown and
    // tries again, then closes it and takes no more offers this level, as a player would.
    bool AdLoadingWindow() {
        AdLoading* loading = AdLoading::Instance.get();
        if (!loading || !loading->Node().ActiveInHierarchy()) return false;
        Button* retry = loading->showAdButton.get();
        Button* close = loading->closeButton.get();
        settle_ = 30;
        if (adRetries_ < AD_RETRIES && retry && retry->Node().ActiveInHierarchy()) {
            where_ = "the ad-loading window's countdown";
            if (!retry->interactable) return true;
            ++adRetries_;
            TapButton(*retry);
            return true;
        }
        where_ = "the ad-loading window without a close button";
        if (!close || !close->Node().ActiveInHierarchy()) return true;
        where_ = "closing the ad-loading window";
        TapButton(*close);
        offersGivenUp_ = true;
        return true;
    }

    // The start warning: the best bot lets the game equip its best parts, the weak one starts
    // as it is.
    void PassWarning(HUD& hud) {
        where_ = "the start warning";
        Ref<Button> b = o_.bestBot && !planned_ ? hud.warning->getDiamondButton : hud.warning->getButton;
        if (!b) b = hud.warning->getButton;
        if (b) TapButton(*b);
        settle_ = 30;
    }

    void Equip(HUD& hud) {
        PartsPick* parts = PartsPick::Instance.get();
        if (!parts || parts->transforming) {
            where_ = "the assembly";
            return;
        }
        if (playTapped_) {
            where_ = "the start";
            return;
        }
        where_ = "the assembly";
        if (Button* play = Pressable("TapToPlayButton")) {
            const bool planning = planned_ && !woreOne_ && plan_ != std::array<int, PartsPick::SLOTS>{0, 0, 0, 0};
            if (planning || (!woreOne_ && PartsPick::pickedParts == std::array<int, PartsPick::SLOTS>{0, 0, 0, 0})) {
                // The play button waits for a worn part (the best bot: all its planned ones).
            } else {
                hud.askedOnStart = false;
                TapButton(*play);
                playTapped_ = true;
                return;
            }
        }
        // The first level's tutorial: the sport legs and the strong body, each brought under
        // the frame and tapped; elsewhere the part in the frame, tapped.
        if (tries_++ > 40) {  // the assembly stays stuck; the time limit tells
            where_ = "the assembly, with " + (Previewed() ? Previewed()->Node().Name() : "no part") +
                     " under the frame";
            return;
        }
        if (o_.level == 1 || (hud.pickTutorial && hud.pickTutorial->ActiveInHierarchy())) {
            const struct { SceneNode* part; int slot; } wanted[] = {
                {parts->legs.size() > 1 ? parts->legs[1].get() : nullptr, 3},
                {parts->bodies.size() > 1 ? parts->bodies[1].get() : nullptr, 1}};
            for (const auto& w : wanted) {
                if (!w.part || PartsPick::pickedParts[std::size_t(w.slot)] == 1) continue;
                if (lastWanted_ != w.part) dragGain_ = 1.0f, dragSide_ = 0.0f;
                lastWanted_ = w.part;
                return BringAndWear(*parts, *w.part);
            }
            woreOne_ = true;
            return;
        }
        if (o_.bestBot && !woreOne_) {
            if (!planned_) PlanParts(*parts);
            // The planned parts, one slot after another, each brought under the frame and tapped.
            for (int slot = 0; slot < PartsPick::SLOTS; ++slot) {
                const int want = plan_[std::size_t(slot)];
                if (PartsPick::pickedParts[std::size_t(slot)] == want) continue;
                const SceneNode* target = (*parts->SlotList(slot))[std::size_t(want)].get();
                if (lastWanted_ != target) dragGain_ = 1.0f, dragSide_ = 0.0f;
                lastWanted_ = target;
                return BringAndWear(*parts, *target);
            }
            if (plan_ != std::array<int, PartsPick::SLOTS>{0, 0, 0, 0}) {
                woreOne_ = true;
                return;
            }
        }
        PartProperties* shown = Previewed();
        if (!shown || woreOne_) return;
        // The best bot wears the nearest part it may (the warning's auto-equip does the rest);
        // the weak one a part that adds to none of the powers the level calls for, when its
        // strip has one. A special part is never tapped: it opens the lucky wheel.
        const SceneNode* target =
            o_.bestBot ? nullptr : NearestOnStrip(*parts, *shown, [](const PartProperties& part) {
                return !HelpsTheLevel(part);
            });
        if (!target) target = NearestOnStrip(*parts, *shown, [](const PartProperties&) { return true; });
        if (!target) return;
        if (lastWanted_ != target) dragGain_ = 1.0f, dragSide_ = 0.0f;
        lastWanted_ = target;
        BringAndWear(*parts, *target);
    }

    // The track as the racer meets it: how far it runs at each power (speed, swim, climb,
    // fly) and how many walls and hacking spots stop it.
    struct TrackLoad {
        std::array<float, 4> distance{};
        int walls = 0, hacks = 0;
    };
    TrackLoad ReadTrack(const MainCharacter& racer) {
        struct Piece { const char* name; int power; float length; };
        static constexpr Piece PIECES[] = {{"Pool", 1, 16.0f},   {"Climb", 2, 20.0f},
                                           {"MonkeyBars", 2, 16.0f}, {"Bridge", 3, 18.0f},
                                           {"Hurdle", 3, 9.0f},  {"WallRow", -1, 8.0f},
                                           {"HackingSpot", -2, 12.0f}};
        TrackLoad load;
        float obstacles = 0.0f;
        std::vector<const SceneNode*> open;
        for (SceneNode* root : engine_.AllRoots())
            if (root) open.push_back(root);
        while (!open.empty()) {
            const SceneNode* n = open.back();
            open.pop_back();
            std::string name = n->Name();
            while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
            bool piece = false;
            for (const Piece& p : PIECES) {
                if (name != p.name) continue;
                piece = true;
                obstacles += p.length;
                if (p.power > 0) load.distance[std::size_t(p.power)] += p.length;
                if (p.power == -1) ++load.walls;
                if (p.power == -2) ++load.hacks;
            }
            if (piece) continue;  // an obstacle's own parts are not pieces
            for (const std::unique_ptr<SceneNode>& child : n->Children())
                if (child) open.push_back(child.get());
        }
        const SceneNode* finish = racer.finishLine.get();
        const float run = finish ? glm::distance(finish->Position(), racer.Node().Position()) : 0.0f;
        load.distance[0] = std::max(0.0f, run - obstacles + 8.0f * float(load.walls) +
                                              12.0f * float(load.hacks));
        return load;
    }

    // The parts a player who reads the bars and the track would wear: of the parts it may
    // wear in each slot, the four that make the race shortest, the way the track adds up (a
    // run at a power's speed, a wall's punch or a hack of waits that shrink as the power grows).
    void PlanParts(PartsPick& parts) {
        planned_ = true;
        plan_ = PartsPick::pickedParts;
        MainCharacter* racer = Racer();
        if (!racer) return;
        const TrackLoad load = ReadTrack(*racer);
        struct Choice { int index; std::array<float, 6> values; };
        std::array<std::vector<Choice>, PartsPick::SLOTS> choices;
        for (int slot = 0; slot < PartsPick::SLOTS; ++slot) {
            const std::vector<Ref<SceneNode>>& list = *parts.SlotList(slot);
            for (std::size_t i = 0; i < list.size(); ++i) {
                const PartProperties* p = PartsPick::RecordOf(list[i].get());
                // The bot keeps to the common strip: a part on the epic one (a store part
                // won) would need the strip switched first.
                if (!p || !PartsPick::IsAvailable(p) || Contains(list[i]->Name(), "Special") ||
                    !Below(list[i].get(), parts.scrollObject.get()))
                    continue;
                choices[std::size_t(slot)].push_back(
                    {int(i), {p->partSpeed, p->partSwim, p->partClimb, p->partFly, p->partStrong,
                              p->partScience}});
            }
            if (choices[std::size_t(slot)].empty()) return;
        }
        const auto raceTime = [&](const std::array<float, 6>& sum) {
            std::array<float, 6> v{};
            for (std::size_t k = 0; k < 6; ++k)
                v[k] = std::clamp(Powers::BASE_SPEED + sum[k], Powers::MIN_SPEED, Powers::MAX_SPEED);
            float t = 0.0f;
            for (std::size_t k = 0; k < 4; ++k) t += load.distance[k] / v[k];
            return t + 0.1f * float(load.walls * Powers::ActionWaits(v[4]) +
                                    load.hacks * Powers::ActionWaits(v[5]));
        };
        float best = 1e30f;
        for (const Choice& h : choices[0])
            for (const Choice& b : choices[1])
                for (const Choice& a : choices[2])
                    for (const Choice& l : choices[3]) {
                        std::array<float, 6> sum{};
                        for (std::size_t k = 0; k < 6; ++k)
                            sum[k] = h.values[k] + b.values[k] + a.values[k] + l.values[k];
                        const float t = raceTime(sum);
                        if (t < best - 1e-4f) best = t, plan_ = {h.index, b.index, a.index, l.index};
                    }
    }

    // Whether a part adds to a power the level's track calls for.
    static bool HelpsTheLevel(const PartProperties& part) {
        const Powers* powers = Powers::Instance.get();
        if (!powers) return true;
        return (powers->usedSpeed && part.partSpeed > 0.0f) ||
               (powers->usedSwim && part.partSwim > 0.0f) ||
               (powers->usedClimb && part.partClimb > 0.0f) ||
               (powers->usedFly && part.partFly > 0.0f) ||
               (powers->usedStrong && part.partStrong > 0.0f) ||
               (powers->usedScience && part.partScience > 0.0f);
    }

    // The part nearest the frame on the strip of the part `shown` that is not locked (shown
    // dark, with its lock), not special, and `wanted`.
    template <class Wanted>
    const SceneNode* NearestOnStrip(PartsPick& parts, const PartProperties& shown, Wanted wanted) {
        Camera* camera = Camera::Main();
        SceneNode* strip = parts.scrollObject.get();
        const Singleton* game = Singleton::Instance.get();
        if (!camera || !strip || !game) return nullptr;
        const glm::vec3 at = camera->WorldToScreenPoint(shown.Node().Position());
        const SceneNode* target = nullptr;
        float nearest = 0.0f;
        for (PartProperties* part : strip->GetComponentsInChildren<PartProperties>()) {
            const SceneNode& n = part->Node();
            const bool locked = part->storePartIndex != -1 || part->packet < 0 ||
                                part->packet >= Singleton::PACKETS_COUNT ||
                                !game->packetsUnlocked[part->packet];
            const glm::vec3 p = camera->WorldToScreenPoint(n.Position());
            if (locked || Contains(n.Name(), "Special") ||
                std::abs(p.y - at.y) > 1.0f || !wanted(*part))
                continue;  // locked, special, on another strip or not wanted
            const float d = std::abs(p.x - at.x);
            if (!target || d < nearest) target = &n, nearest = d;
        }
        return target;
    }

    // The nearest build place still open, or null.
    SceneNode* NextPlace(const MainCharacter& racer) const {
        PlayerBase* base = PlayerBase::Instance.get();
        if (!base) return nullptr;
        SceneNode* best = nullptr;
        float nearest = 1e9f;
        for (const auto* list : {&base->buildPlaces, &base->atPlaces, &base->sidewalkPlaces})
            for (const Ref<TextLabel3D>& place : *list) {
                SceneNode* n = place ? &place->Node() : nullptr;
                if (!n || !n->ActiveInHierarchy() || visited_.count(n)) continue;
                const float d = glm::distance(n->Position(), racer.Node().Position());
                if (d < nearest) nearest = d, best = n;
            }
        return best;
    }

    void EndLevel() {
        if (Button* done = Pressable("DoneButton")) {
            where_ = "the done button";
            if (PlayerBase* base = PlayerBase::Instance.get(); base && !base->claimState.empty())
                where_ += " (the base's claim: " + base->claimState + ")";
            TapButton(*done);
            settle_ = 30;
        } else {
            where_ = "the base, waiting for the done button";
        }
    }

    // With offers taken: the base's offer of bricks for a video, once a level, when the
    // bricks are gone; its window is answered by Offers().
    SceneNode* BrickOfferZone() {
        if (!TakesOffers() || offerZoneDone_) return nullptr;
        for (SceneNode* root : engine_.AllRoots())
            if (SceneNode* zone = root ? FindActive(*root, "GetBricks") : nullptr) return zone;
        return nullptr;
    }

    void Build(MainCharacter& racer) {
        if (baseStart_ < 0.0) baseStart_ = Now();
        Singleton* game = Singleton::Instance.get();
        const int coins = game ? game->coins : 0;
        if (Now() - baseStart_ > BASE_TIME) return EndLevel();
        if (offersBefore_ != offersTaken) {
            // An offer taken: its bricks go on the places again.
            offersBefore_ = offersTaken;
            offerZoneDone_ = true;
            visited_.clear();
        }
        SceneNode* place = coins > 0 ? NextPlace(racer) : nullptr;
        if (!place) place = BrickOfferZone();
        if (!place) return EndLevel();
        if (place == walkingTo_ && Contains(place->Name(), "GetBricks") &&
            Now() - walkStart_ > PLACE_WALK_TIME) {
            offerZoneDone_ = true;  // no window came
            return;
        }
        if (place != walkingTo_) walkingTo_ = place, walkStart_ = Now(), lastBrick_ = -1.0;
        glm::vec3 d = place->Position() - racer.Node().Position();
        d.y = 0.0f;
        where_ = "walking to the build place " + place->Name();
        if (glm::length(d) < PLACE_REACHED && Contains(place->Name(), "GetBricks")) {
            where_ = "waiting for the offer of bricks";
            Rest(10);
            return;
        }
        if (glm::length(d) < PLACE_REACHED || lastBrick_ >= 0.0) {
            // On the place: stand while bricks go, then on to the next.
            if (coins != coinsOnPlace_) coinsOnPlace_ = coins, lastBrick_ = Now();
            if (lastBrick_ < 0.0) lastBrick_ = Now();
            if (Now() - lastBrick_ > BRICKLESS_WAIT) visited_.insert(place);
            Rest(10);
            return;
        }
        if (Now() - walkStart_ > PLACE_WALK_TIME) {
            visited_.insert(place);  // out of reach: the next one
            return;
        }
        // The joystick: a finger down and pulled toward the place, held for a few frames.
        const glm::vec2 dir = glm::normalize(glm::vec2(d.x, d.z));
        const glm::vec2 from(0.5f * float(Screen::width), 0.3f * float(Screen::height));
        steps_.push_back({FingerStep::Kind::DOWN, from});
        for (int i = 1; i <= 12; ++i)
            steps_.push_back({FingerStep::Kind::MOVE, from + dir * STICK_PULL * std::min(1.0f, i / 4.0f)});
        steps_.push_back({FingerStep::Kind::UP, from + dir * STICK_PULL});
    }

    SimOptions o_;
    Engine& engine_;
    std::deque<FingerStep> steps_;
    std::string where_ = "starting";
    int offersBefore_ = 0;
    bool offerZoneDone_ = false;
    bool done_ = false, playTapped_ = false, woreOne_ = false, planned_ = false;
    bool fingerDown_ = false, offersGivenUp_ = false;
    int adRetries_ = 0;
    glm::vec2 fingerAt_{0.0f};
    std::array<int, PartsPick::SLOTS> plan_{};
    int settle_ = SETTLE_FRAMES, tries_ = 0, lastCoins_ = -1, coinsOnPlace_ = -1;
    float dragGain_ = 1.0f, dragSide_ = 0.0f;
    const SceneNode* lastWanted_ = nullptr;
    double baseStart_ = -1.0, walkStart_ = 0.0, lastBrick_ = -1.0;
    SceneNode* walkingTo_ = nullptr;
    std::set<const SceneNode*> visited_;
};

// The finger of the run: the bot of the level being played.
class SimFinger final : public InputSource {
public:
    SimBot* bot = nullptr;
    void Feed(InputState& state, const InputFrame& frame) override {
        if (bot) bot->Feed(state, frame);
    }
};

// Game seconds the end screen has to offer its way on before the level's line is printed all
// the same (the reward bar and an earned packet take a few).
constexpr double END_SCREEN_WAIT = 20.0;
// Draws of the offers' choice come from a stream of their own.
constexpr std::uint64_t OFFERS_STREAM = 0x6f66666572730000ull;

// Level `index`'s seed in a run of several: a mix of the run's seed and the index
// (splitmix64), kept below a billion so that it reads and can be given to --seed.
std::uint64_t LevelSeed(std::uint64_t seed, int index) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * std::uint64_t(index);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (z ^ (z >> 31)) % 1000000000ull;
}

// Events stored so far in the run's store (by their numbers: the store forgets old ones).
std::size_t StoredEvents(Engine& engine) {
    EventStore* store = ServiceHub::Of(engine).Events();
    return store ? std::size_t(store->LastSeq()) : 0;
}

}  // namespace

bool WriteSimStartSave(const std::string& dataDir, int level, std::string& error) {
    if (level <= 1) return true;  // a new player: the game makes its own first save
    Save s;
    s.currentLevel = level;
    s.disableAds = true;  // no interstitial between a bot's taps
    std::vector<bool> packets(std::size_t(Singleton::PACKETS_COUNT), false);
    // The first packet is every player's; each full reward bar unlocks the next one.
    int earned = 1;
    for (int l : PACKET_LEVELS)
        if (l <= level - 1) ++earned;
    for (int i = 0; i < earned && i < Singleton::PACKETS_COUNT; ++i) packets[std::size_t(i)] = true;
    s.packetsUnlocked = SaveList<bool>(packets);
    s.showPacket = std::find(std::begin(PACKET_LEVELS), std::end(PACKET_LEVELS), level - 1) !=
                   std::end(PACKET_LEVELS);
    return SaveStore::Write(dataDir, s, &error);
}

bool KillInSave(const std::string& spec, std::string& error) {
    static constexpr std::pair<std::string_view, SaveWriteStep> STEPS[] = {
        {"lock", SaveWriteStep::Lock},           {"create-temp", SaveWriteStep::CreateTemp},
        {"write-temp", SaveWriteStep::WriteTemp}, {"sync-temp", SaveWriteStep::SyncTemp},
        {"backup", SaveWriteStep::Backup},       {"replace", SaveWriteStep::Replace},
        {"sync-folder", SaveWriteStep::SyncFolder}};
    const std::size_t colon = spec.find(':');
    int write = 0;
    const std::string count = spec.substr(0, colon);
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), write);
    const std::string name = colon == std::string::npos ? "" : spec.substr(colon + 1);
    const auto step = std::find_if(std::begin(STEPS), std::end(STEPS),
                                   [&](const auto& s) { return s.first == name; });
    if (ec != std::errc() || end != count.data() + count.size() || write < 1 ||
        step == std::end(STEPS)) {
        error = "MARROWFEN_SIM_KILL_IN_SAVE needs WRITE:STEP (a write from 1; a step such as "
                "replace), not \"" + spec + "\"";
        return false;
    }
    // Each write takes the lock first: that counts the writes.
    Singleton::storeOptions.failAt = [write, at = step->second,
                                      writes = std::make_shared<int>(0)](SaveWriteStep s) {
        if (s == SaveWriteStep::Lock) ++*writes;
        if (*writes == write && s == at) ::kill(::getpid(), SIGKILL);
        return false;
    };
    return true;
}

int RunSim(const SimOptions& o, const WindowOptions& window, Engine& engine) {
    WindowOptions w = window;
    w.fixedFrameTime = 1.0f / 60.0f;
    w.frames = 0;
    HeadlessBackend backend;
    backend.Open(w);
    SimFinger* finger = static_cast<SimFinger*>(
        &InputSystem::Install(engine).AddSource(std::make_unique<SimFinger>()));
    FrameLoop loop(backend, engine, w, nullptr);
    const std::string dataDir = Application::persistentDataPath;
    std::unique_ptr<SimBot> bot;
    for (int index = 1; index <= o.levels; ++index) {
        SimOptions lo = o;
        if (index > 1) lo.seed = LevelSeed(o.seed, index);
        if (o.randomOffers) lo.offers = (LevelSeed(o.seed ^ OFFERS_STREAM, index) & 1) != 0;
        if (const Singleton* game = Singleton::Instance.get()) lo.level = game->currentLevel;
        bot = std::make_unique<SimBot>(lo, engine);
        finger->bot = bot.get();

        const auto started = std::chrono::steady_clock::now();
        const double gameStart = engine.GameTime();
        const long framesBefore = long(loop.FramesRun());
        const std::size_t eventsBefore = StoredEvents(engine);
        bool stuck = false;
        while (!bot->Done()) {
            if (!loop.Frame()) break;
            if (engine.GameTime() - gameStart > o.timeLimit) {
                stuck = true;
                break;
            }
        }
        // The end screen settles until it offers the way on (the level's last events are
        // stored meanwhile), or the next level opens by itself.
        const Ref<HUD> endScreen = HUD::Instance;
        const double ended = engine.GameTime();
        while (bot->Done() && endScreen && !bot->WayOnReady() &&
               engine.GameTime() - ended < END_SCREEN_WAIT) {
            if (!loop.Frame()) break;
        }

        nlohmann::ordered_json line;
        line["level"] = lo.level;
        line["seed"] = lo.seed;
        line["winner"] = bot->Done() ? nlohmann::json(bot->winner) : nlohmann::json(nullptr);
        const double raceEnd = bot->raceEnd >= 0.0 ? bot->raceEnd : engine.GameTime();
        line["race_seconds"] =
            bot->raceStart >= 0.0 ? std::round((raceEnd - bot->raceStart) * 100.0) / 100.0 : 0.0;
        if (std::getenv("MARROWFEN_SIM_POWERS")) {
            line["powers"] = bot->playerPowers;
            line["rival_powers"] = bot->rivalPowers;
        }
        line["bricks_picked"] = bot->bricksPicked;
        line["bricks_spent"] = bot->bricksSpent;
        line["buildings_completed"] = bot->buildings;
        line["offers_taken"] = bot->offersTaken;
        const std::size_t events = StoredEvents(engine);
        line["events_sent"] = events - std::min(eventsBefore, events);
        line["frames"] = long(loop.FramesRun()) - framesBefore;
        line["wall_ms"] = std::round(std::chrono::duration<double, std::milli>(
                                         std::chrono::steady_clock::now() - started)
                                         .count());
        if (o.levels > 1) {
            line["index"] = index;
            line["offers"] = lo.offers;
            const MemoryUse memory = MeasureMemory();
            line["rss_kb"] = memory.rssKb;
            line["heap_bytes"] = memory.heapBytes;
            line["heap_counter"] = memory.counter;
            const SaveCheck save = CheckSave(dataDir);
            line["save_readable"] = save.readable;
            line["save_matches"] = save.matches;
            if (!save.readable) line["save_problem"] = save.problem;
            line["state"] = save.state;
        }
        if (!bot->Done()) {
            line["stuck"] = bot->Where();
            std::fprintf(stderr, "marrowfen: sim: level %d not finished %s: stuck at %s\n",
                         lo.level,
                         stuck ? ("within " + std::to_string(int(o.timeLimit)) + " game seconds").c_str()
                               : ("(" + loop.Error() + ")").c_str(),
                         bot->Where().c_str());
        }
        // Flushed at once: a run killed later must not take this level's line with it.
        std::printf("%s\n", line.dump().c_str());
        std::fflush(stdout);
        if (!bot->Done()) return 1;
        if (!o.keepSaves.empty()) {
            std::string error;
            if (!KeepSaveCopy(dataDir, o.keepSaves, index, error)) {
                std::fprintf(stderr, "marrowfen: sim: %s\n", error.c_str());
                return 1;
            }
        }
        if (index == o.levels) break;

        // On to the next level: the way on tapped once it shows, until the end screen has gone
        // and the next level's screen is there.
        Random::Seed(LevelSeed(o.seed, index + 1));
        const double leaving = engine.GameTime();
        while (endScreen || !HUD::Instance) {
            if (endScreen && bot->WayOnReady()) bot->TapWayOn();
            if (!loop.Frame() || engine.GameTime() - leaving > o.timeLimit) {
                std::fprintf(stderr, "marrowfen: sim: level %d left, the next not opened %s\n",
                             lo.level, loop.Error().empty() ? "in time" : loop.Error().c_str());
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace mf
