/*
 * Registers five checks that compare a scene's data with what the race code looks up by name,
 * parent, list index or resource path. RegisterRaceSceneChecks adds one lambda for each check; a
 * lambda picks components out of the CheckedScene and passes them to the helpers above it or tests
 * them on the spot. Findings go into the SceneCheckReport handed down through the calls, and the
 * scene is only read. A helper returns early where its later tests would have nothing to look at,
 * and otherwise carries on, so one run can report several problems.
 */
#include "race/RaceSceneChecks.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/PeopleController.h"
#include "game/GameSceneChecks.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneCheck.h"
#include "platform/ui/Image.h"
#include "race/AnimationListenner.h"
#include "race/Bot.h"
#include "race/Hacking.h"
#include "race/Joystick.h"
#include "race/MainCharacter.h"
#include "race/Wall.h"

namespace mf {
namespace {

// The view is copied into a string first, because a literal and a view cannot be joined with +.
std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// A racer reads a volume by the first contact word its name contains; what that word makes it
// look for must stand where it looks.
void CheckVolume(const SceneNode& node, SceneCheckReport& report) {
    const auto& words = MainCharacter::ContactWords();
    // The list's order decides which word is read, not the place in the name, so reordering the
    // contact words changes what a volume means.
    const int w = FirstWordIn(node.Name(), words);
    // A trigger whose name holds no contact word has no lookup to satisfy.
    if (w < 0) return;
    const std::string_view word = words[std::size_t(w)];
    // A second word standing apart from the one read ("GetPetsPool": "Pool", then "GetPets")
    // is never acted on; a word inside the one read ("Diamond" in "ClaimDiamonds") is not a
    // second word.
    const std::string& name = node.Name();
    // The word is known to be in the name, so `at` is a valid position. The word read covers the
    // characters from `at` up to `at + word.size()`.
    const std::size_t at = name.find(word);
    // Words before `w` are not in the name, or one of them would have been read instead, so the
    // search starts just after it.
    for (std::size_t v = std::size_t(w) + 1; v < words.size(); ++v) {
        bool apart = false;
        // In "GetPetsPool", "Pool" starts at 7 and "GetPets" at 0, which is before it, so the two
        // stand apart. In "ClaimDiamonds", "Diamond" runs from 5 to 12, inside the 0 to 13 of the
        // word read. The search moves on one character at a time, so a later occurrence outside
        // the word is found as well.
        for (std::size_t p = name.find(words[v]); p != std::string::npos && !apart;
             p = name.find(words[v], p + 1))
            apart = p < at || p + words[v].size() > at + word.size();
        if (apart) {
            report.Problem(&node, "BoxCollider", "",
                           "the name holds two contact words, " + Quoted(word) + " and " +
                               Quoted(words[v]) + ": it is read as " + Quoted(word) +
                               ", the earlier, and " + Quoted(words[v]) + " does nothing");
            // One such report is enough for a volume; the lookups of the word read are still
            // checked below.
            break;
        }
    }
    // Null for a node without a parent, so the branches that use it test it first.
    const SceneNode* parent = node.Parent();
    if (word == "Wall") {
        // The Wall must be on this very node; one on a parent does not count, unlike the Hacking
        // and PeopleController lookups below.
        if (!node.GetComponent<Wall>())
            report.Problem(&node, "BoxCollider", "",
                           "a \"Wall\" volume carries the Wall itself: it is hidden when broken");
    } else if (word == "HackingSpot") {
        // Only a start volume looks for its spot; the end and reset ones just end the section.
        if (Contains(node.Name(), "Start") && !node.GetComponentInParent<Hacking>())
            report.Problem(&node, "BoxCollider", "",
                           "no Hacking on the node or above it: a racer reaching this "
                           "\"HackingSpot\" volume has no spot to hack");
    } else if (word == "Chair") {
        // Climbs exactly two levels, from chair to place to spot. A chair nested one level deeper
        // or shallower is reported even if a Hacking stands elsewhere above it.
        const SceneNode* spot = parent ? parent->Parent() : nullptr;
        if (!spot || !spot->GetComponent<Hacking>())
            report.Problem(&node, "BoxCollider", "",
                           "a \"Chair\" volume stands two levels below its hacking spot "
                           "(spot, place, chair): its grandparent carries no Hacking");
    } else if (word == "ClaimDiamonds" || word == "ClaimBricks") {
        // Both claim words share this lookup, and a controller at any height above the volume will
        // do.
        if (!node.GetComponentInParent<PeopleController>())
            report.Problem(&node, "BoxCollider", "",
                           "no PeopleController on the node or above it: the " + Quoted(word) +
                               " volume claims nobody's reward");
    } else if (word == "BotPos") {
        // Only the direct parent is tried, so an extra grouping node between the Wall and the
        // volume is reported.
        if (!parent || !parent->GetComponent<Wall>())
            report.Problem(&node, "BoxCollider", "",
                           "a \"BotPos\" volume is a direct child of the Wall whose lane it "
                           "claims: its parent carries no Wall");
    }
}

// Each name must be declared as a bool. "Base" is asked of the MainCharacter only; the Bot check
// passes `withBase` as false and skips it.
constexpr std::string_view RACER_BOOLS[] = {"Run",  "Swim",      "Climb", "Fly", "Punch",
                                            "Walk", "Hang",      "Jump",  "Sit", "Idle",
                                            "Cry",  "Celebrate", "Base"};

// The racer and the rivals drive their model's animator by these names; one not declared
// plays no clip of its own.
void CheckAnimator(const SceneNode& racer, const char* component, bool withBase,
                   SceneCheckReport& report) {
    const Animator* animator = racer.GetComponentInChildren<Animator>(true);
    // Every later test looks at the animator or its node, so without one there is nothing more to
    // check.
    if (!animator) {
        report.Problem(&racer, component, "", "no Animator on the racer's model");
        return;
    }
    // The model is a child of the racer and receives its clips' events (the punch's hits).
    if (animator->Node().Parent() != &racer)
        report.Problem(&animator->Node(), "Animator", "",
                       "the racer's animated model is a direct child of the racer node");
    if (!animator->Node().GetComponent<AnimationListenner>())
        report.Problem(&animator->Node(), "Animator", "",
                       "the racer's animated model carries the AnimationListenner");
    // Missing names are gathered into one string, so an animator gets a single report listing them
    // all, with the comma added only from the second name on.
    std::string missing;
    for (std::string_view name : RACER_BOOLS) {
        if (!withBase && name == "Base") continue;
        // A parameter of the right name but another kind counts as missing: a float called "Run"
        // is listed just as an absent one is.
        const AnimatorParameters::Entry* e = animator->parameters.Find(name);
        if (!e || e->kind != AnimatorParameters::Kind::BOOL)
            missing += (missing.empty() ? "" : ", ") + Quoted(name);
    }
    // The one float among the parameters, so it is tested apart from the bools and its kind is
    // spelled out in the message.
    const AnimatorParameters::Entry* speed = animator->parameters.Find("Speed");
    if (!speed || speed->kind != AnimatorParameters::Kind::FLOAT)
        missing += (missing.empty() ? "" : ", ") + std::string("\"Speed\" (float)");
    if (!missing.empty())
        report.Problem(&animator->Node(), "Animator", "parameters",
                       "the racer sets parameters this animator does not declare: " + missing);
}

// Clips played by name on `node`'s Animation; `withDefault` when it also plays its default.
void CheckClips(const SceneNode* node, const char* owner, const char* field,
                std::initializer_list<std::string_view> clips, bool withDefault,
                SceneCheckReport& report) {
    // With no node to point at, the report names only the owner and the field. CheckRacer relies
    // on this for packets that are not set.
    if (!node) {
        report.Problem(nullptr, owner, field, "names no node");
        return;
    }
    const Animation* anim = node->GetComponent<Animation>();
    if (!anim) {
        report.Problem(node, owner, field, "needs an Animation");
        return;
    }
    // Needed where the code calls Play without naming a clip.
    if (withDefault && !anim->DefaultClip())
        report.Problem(node, "Animation", "", "needs a default clip");
    for (std::string_view clip : clips)
        if (!anim->GetClip(clip)) report.Problem(node, "Animation", "", "no clip " + Quoted(clip));
}

// Checks the main camera's clips, its parent rig and its effect. All three concern one particular
// camera, so the count is settled first.
void CheckCamera(const CheckedScene& scene, SceneCheckReport& report) {
    std::vector<const Camera*> mains;
    for (const Camera* c : scene.All<Camera>())
        if (c->isMain) mains.push_back(c);
    // None and several are both reported, and the checks end there. Past this point `mains[0]`
    // exists and is the only candidate.
    if (mains.size() != 1) {
        report.Problem("a level scene holds one main camera, this one holds " +
                       std::to_string(mains.size()));
        return;
    }
    const SceneNode& cam = mains[0]->Node();
    // The field is empty because the camera is found through its `isMain` flag and not through a
    // named field. OpenPacket, for one, plays "CamPacketEnd" by name on this node.
    CheckClips(&cam, "Camera", "",
               {"CamBase", "CamFinish", "CamGameStart", "CamPacketStart", "CamPacketEnd"}, false,
               report);
    if (!cam.Parent())
        report.Problem(&cam, "Camera", "",
                       "the main camera's parent is the rig that follows the racer: it has none");
    // The search starts at each child, so an effect on the camera's own node does not count.
    bool effect = false;
    for (const auto& child : cam.Children())
        effect = effect || child->GetComponentInChildren<ParticleEffect>(true);
    if (!effect)
        report.Problem(&cam, "Camera", "",
                       "no particle effect among the main camera's children (level complete)");
}

// The first level's packet choice: three picks told apart by the digit in their names.
void CheckPacketPicks(const MainCharacter& racer, SceneCheckReport& report) {
    // Returning here keeps the indices 0 to 2 below within the list.
    if (racer.packetPicks.size() != 3) {
        report.Problem(&racer.Node(), "MainCharacter", "packetPicks",
                       "the first level offers 3 packets, this list holds " +
                           std::to_string(racer.packetPicks.size()));
        return;
    }
    // The digit must equal the entry's index, because PacketPickInput takes the number from the
    // tapped node's name and PartPick uses it as an index into this list. "PacketPick1" at entry 1
    // passes; at entry 0 it gives 1 instead of 0 and is reported.
    for (std::size_t i = 0; i < 3; ++i) {
        const SceneNode* p = racer.packetPicks[i].get();
        if (!p || !Contains(p->Name(), "PacketPick") ||
            FirstWordIn(p->Name(), std::array<std::string_view, 3>{"0", "1", "2"}) != int(i))
            report.Problem(
                p ? p : &racer.Node(), "MainCharacter", "packetPicks[" + std::to_string(i) + "]",
                "a packet pick's name contains \"PacketPick\" and the digit " + std::to_string(i));
    }
}

// The racer shows its worn parts' items, meshes and reveals by part and packet number.
void CheckRacerLists(const MainCharacter& racer, SceneCheckReport& report) {
    // Only the lengths are taken, so lists of any element type can stand in one table.
    const std::pair<const char*, std::size_t> lists[] = {
        {"headItems", racer.headItems.size()},     {"bodyItems", racer.bodyItems.size()},
        {"handsItemsR", racer.handsItemsR.size()}, {"handsItemsL", racer.handsItemsL.size()},
        {"legsItemsR", racer.legsItemsR.size()},   {"legsItemsL", racer.legsItemsL.size()},
        {"meshes", racer.meshes.size()},           {"parts0", racer.parts0.size()},
        {"parts1", racer.parts1.size()},           {"parts2", racer.parts2.size()}};
    // Matched to `lists` by position: 8 heads, 9 bodies, 7 for each hand and leg list, 2 meshes
    // and 8 for each parts list. A list added above needs its number here too, or the loop reads
    // past the end of this array.
    const std::size_t wanted[] = {8, 9, 7, 7, 7, 7, 2, 8, 8, 8};
    for (std::size_t i = 0; i < std::size(lists); ++i)
        if (lists[i].second != wanted[i])
            report.Problem(&racer.Node(), "MainCharacter", lists[i].first,
                           "holds " + std::to_string(wanted[i]) + " entries, this one " +
                               std::to_string(lists[i].second));
    // Five slots are the least allowed; more are accepted. A missing renderer is reported on the
    // racer's own node.
    const SkinnedRenderer* body = racer.inGameCharacter.get();
    if (!body || body->materials.size() < 5)
        report.Problem(body ? &body->Node() : &racer.Node(), "MainCharacter", "inGameCharacter",
                       "the racer's body is a skinned renderer with 5 material slots (body, "
                       "hand, arm, leg, face)");
}

// Runs for a racer in any scene, while the list lengths are checked apart, in level scenes only.
// An unset packet is passed over in the loop below and reported by CheckClips further down.
void CheckRacer(const MainCharacter& racer, SceneCheckReport& report) {
    CheckAnimator(racer.Node(), "MainCharacter", true, report);
    for (const auto& [field, node] :
         {std::pair{"packet", racer.packet.get()}, std::pair{"packetHome", racer.packetHome.get()}})
        if (node && node->ActiveSelf())
            report.Problem(node, "MainCharacter", field, "a packet is hidden in the data");
    // At game over the camera is put under the first node at or below `rotObject` whose name
    // contains "TfObject".
    const SceneNode* rot = racer.rotObject.get();
    // The node's own name is tried before those below it. An unset `rotObject` is reported on the
    // racer, as there is no other node to point at.
    if (!rot || !(Contains(rot->Name(), "TfObject") ||
                  rot->FindInChildrenWithWord<SceneNode>("TfObject", true)))
        report.Problem(rot ? rot : &racer.Node(), "MainCharacter", "rotObject",
                       "no node whose name contains \"TfObject\" at or below it: the camera "
                       "has nowhere to go at game over");
    // OpenPacket plays this packet's clip by name only, so no default clip is asked for.
    CheckClips(racer.packet.get(), "MainCharacter", "packet", {"PacketEnd"}, false, report);
    // ShowHomePack calls Play without a name, so this packet needs a default clip besides
    // "PacketHomeEnd".
    CheckClips(racer.packetHome.get(), "MainCharacter", "packetHome", {"PacketHomeEnd"}, true,
               report);
}

// Character looks the racers load by path; one missing leaves a slot without a material.
void CheckCharacterMaterials(SceneCheckReport& report) {
    // Both ends of a range are included. A `skip` of 0 leaves nothing out, since the ranges start
    // at 1 or above.
    struct Range {
        const char* kind;
        int first, last, skip;
    };
    // The report names what fails; no warning besides.
    const Resources::QuietScope quiet;
    for (const Range& r : {Range{"Face", 1, 7, 5}, Range{"Body", 1, 8, 0}, Range{"Arm", 1, 6, 0},
                           Range{"Hand", 3, 6, 0}, Range{"Leg", 1, 6, 0}})
        for (int n = r.first; n <= r.last; ++n) {
            // Face runs 1, 2, 3, 4, 6, 7: number 5 is not asked for.
            if (n == r.skip) continue;
            // The kind and number end the path, as in "Materials/Character/Hand3", the first of
            // the Hand range.
            const std::string path =
                "Materials/Character/" + std::string(r.kind) + std::to_string(n);
            if (!Resources::Material(path))
                report.Problem("the racers load the material " + Quoted(path) + ": " +
                               Resources::WhyMissing(ResourceKind::MATERIAL, path));
        }
    // Has neither the Character folder nor a number in its path, so it is tried outside the
    // ranges.
    if (!Resources::Material("Materials/Transparent"))
        report.Problem("the racers load the material \"Materials/Transparent\": " +
                       Resources::WhyMissing(ResourceKind::MATERIAL, "Materials/Transparent"));
}

}  // namespace

// The lambdas capture nothing and take the scene and the report as arguments, so no check depends
// on another having run before it.
void RegisterRaceSceneChecks() {
    SceneChecks::Add("track volumes stand where their word's lookups find what they need",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         // Solid colliders are passed over, so a contact word in their name is of
                         // no consequence here.
                         for (const BoxCollider* box : scene.All<BoxCollider>())
                             if (box->IsTrigger()) CheckVolume(box->Node(), report);
                     });
    // Covers racers, rivals and the main camera under one check name, which is a shared constant
    // instead of a literal like the others.
    SceneChecks::Add(RACER_ANIMATION_CHECK,
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         for (const MainCharacter* racer : scene.All<MainCharacter>()) {
                             CheckRacer(*racer, report);
                             // The choice of three packets belongs to "Level1", so a racer in
                             // another scene may leave `packetPicks` empty.
                             if (scene.name == "Level1") CheckPacketPicks(*racer, report);
                             if (IsLevelScene(scene.name)) CheckRacerLists(*racer, report);
                         }
                         for (const Bot* bot : scene.All<Bot>())
                             CheckAnimator(bot->Node(), "Bot", false, report);
                         // Stands outside the racer loop, so the camera is checked once for a
                         // level scene, whatever number of racers it holds.
                         if (IsLevelScene(scene.name)) CheckCamera(scene, report);
                     });
    SceneChecks::Add("a hacking spot plays its default clip and its effect",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         for (const Hacking* spot : scene.All<Hacking>()) {
                             const SceneNode& node = spot->Node();
                             const Animation* a = node.GetComponent<Animation>();
                             // A missing Animation and one without a default clip get the same
                             // report.
                             if (!a || !a->DefaultClip())
                                 report.Problem(&node, "Hacking", "",
                                                "the spot needs an Animation with a default clip");
                             // As with the camera, the effect must be on a child or below it; one
                             // on the spot's own node does not count.
                             bool effect = false;
                             for (const auto& child : node.Children())
                                 effect =
                                     effect || child->GetComponentInChildren<ParticleEffect>(true);
                             if (!effect)
                                 report.Problem(&node, "Hacking", "",
                                                "no particle effect among the spot's children");
                         }
                     });
    SceneChecks::Add("the joystick's knob sits in its ring", [](const CheckedScene& scene,
                                                                SceneCheckReport& report) {
        for (const Joystick* j : scene.All<Joystick>()) {
            const Image* ring = j->joystick.get();
            const Image* knob = j->handle.get();
            // The null tests come first, so the knob's parent is read only when both images are
            // set. The ring must be the direct parent.
            if (!ring || !knob || knob->Node().Parent() != &ring->Node())
                report.Problem(&j->Node(), "Joystick", "handle",
                               "the joystick needs its ring image and its knob image, a child "
                               "of the ring");
        }
    });
    SceneChecks::Add("the racers' materials are in the resources",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         // The material paths do not depend on the scene, so they are tried with
                         // the start scene alone and a missing one is not reported again for every
                         // other scene.
                         if (scene.name == Singleton::START_SCENE) CheckCharacterMaterials(report);
                     });
}

}  // namespace mf
