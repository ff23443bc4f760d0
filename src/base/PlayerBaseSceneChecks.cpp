/*
 * Checks level data against what the home base relies on when it runs, so that a wrong list, name
 * or link is reported with its node and field. RegisterBaseSceneChecks hands four checks to
 * SceneChecks, and each walks the scene's roots, hidden nodes included, for the components it
 * covers. The checks keep no state between them: they read the scene and write only to the report.
 * An empty entry is reported once by the check that owns its list, and others pass over it.
 */
#include "base/PlayerBaseSceneChecks.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/PeopleController.h"
#include "base/Pin.h"
#include "base/PlayerBase.h"
#include "game/GameSceneChecks.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneCheck.h"
#include "race/AliveObject.h"
#include "race/Arrows.h"
#include "race/BaseLevel.h"
#include "race/BrickPile.h"

namespace mf {
namespace {

// Names one list entry in a report: field "houses" and index 3 give "houses[3]".
std::string Entry(const char* field, std::size_t j) {
    return std::string(field) + "[" + std::to_string(j) + "]";
}

// The portal's arrow as the base finds it: a node with a default clip whose name holds "Arrow".
bool ArrowWithClipUnder(const SceneNode& root) {
    // Hidden nodes count too. A matching name without a default clip is passed over, so a later
    // match can still satisfy the check.
    for (const Animation* a : root.FindAllInChildrenWithWord<Animation>("Arrow", true))
        if (a->DefaultClip()) return true;
    return false;
}

// A building's parts: at least one, and none below another (it would fly along with it).
void CheckParts(const PlayerBase& base, const char* field, std::size_t j, const SceneNode* b,
                SceneCheckReport& report) {
    // The word "Part" in the name of a mesh's node is what makes it a part; hidden ones are
    // included, as parts are shown only when built.
    const auto parts = b->FindAllInChildrenWithWord<MeshRenderer>("Part", true);
    if (parts.empty()) {
        report.Problem(&base.Node(), "PlayerBase", Entry(field, j),
                       "the building has no mesh whose name contains \"Part\": it needs none "
                       "and can never be built");
        return;
    }
    // Compares each part with every other, since the hierarchy may hold other nodes between the
    // two. Moving the outer part would carry the inner one away from its resting place.
    for (const MeshRenderer* inner : parts)
        for (const MeshRenderer* outer : parts)
            if (inner != outer && inner->Node().IsDescendantOf(&outer->Node())) {
                report.Problem(&inner->Node(), "PlayerBase", Entry(field, j),
                               "a part below another part (\"" + outer->Node().Name() +
                                   "\") flies with it when that one is built");
                // One nested pair is enough: the building gets a single report, however many parts
                // are nested.
                return;
            }
}

// The place of a label: its grandparent, carrying a trigger box named with `word`.
void CheckPlace(const char* field, std::size_t j, const TextLabel3D* label, std::string_view word,
                SceneCheckReport& report) {
    // Two steps up, the same path LayBrick takes to hide the place of a finished building. A label
    // at the root, or one level below it, has no place to find.
    const SceneNode* holder = label->Node().Parent();
    const SceneNode* place = holder ? holder->Parent() : nullptr;
    if (!place) {
        report.Problem(&label->Node(), "PlayerBase", Entry(field, j),
                       "a progress label's grandparent is its place: this label has none");
        return;
    }
    // One message covers all three faults: no box, a box that is not a trigger, or a name without
    // the word.
    const BoxCollider* box = place->GetComponent<BoxCollider>();
    if (!box || !box->IsTrigger() || !Contains(place->Name(), word))
        report.Problem(place, "PlayerBase", Entry(field, j),
                       "the place (the label's grandparent) must be a trigger box whose name "
                       "contains \"" +
                           std::string(word) + "\"");
}

// Calls visit(field, j, building) for each entry of the houses, attractions and sidewalks (a
// building that names no node comes as null).
template <class Visit>
void ForEachBuilding(const PlayerBase& base, Visit visit) {
    // Holds references to the base's own lists, so nothing is copied; the entries live only as
    // long as the loop below.
    struct Kind {
        const char* field;
        const std::vector<Ref<SceneNode>>& buildings;
    };
    for (const Kind& k : {Kind{"houses", base.houses}, Kind{"attractions", base.attractions},
                          Kind{"sidewalks", base.sidewalks}})
        for (std::size_t j = 0; j < k.buildings.size(); ++j) visit(k.field, j, k.buildings[j].get());
}

// Covers the entries themselves: buildings with their parts, places with their labels, and pins.
// Whether the lists have the right length is left to CheckCounts, so a list that is too short
// passes here.
void CheckBase(const PlayerBase& base, SceneCheckReport& report) {
    ForEachBuilding(base, [&](const char* field, std::size_t j, const SceneNode* b) {
        if (!b)
            report.Problem(&base.Node(), "PlayerBase", Entry(field, j), "names no node");
        else
            CheckParts(base, field, j, b, report);
    });
    struct Labels {
        const char* field;
        const std::vector<Ref<TextLabel3D>>& labels;
        std::string_view word;
    };
    // Only houses and attractions have their labels listed in the data for this check; a
    // sidewalk's label is found below the sidewalk itself, in the next loop.
    for (const Labels& l : {Labels{"buildPlaces", base.buildPlaces, "BuildPlace"},
                            Labels{"atPlaces", base.atPlaces, "AtPlace"}})
        for (std::size_t j = 0; j < l.labels.size(); ++j) {
            if (const TextLabel3D* label = l.labels[j].get())
                CheckPlace(l.field, j, label, l.word, report);
            else
                report.Problem(&base.Node(), "PlayerBase", Entry(l.field, j), "names no label");
        }
    for (std::size_t j = 0; j < base.sidewalks.size(); ++j) {
        const SceneNode* walk = base.sidewalks[j].get();
        // Already reported as naming no node by the pass over the buildings above.
        if (!walk) continue;
        // The first label found counts, hidden or not, so a sidewalk with several labels is judged
        // by the first one alone.
        if (const TextLabel3D* label = walk->GetComponentInChildren<TextLabel3D>(true))
            CheckPlace("sidewalks", j, label, "WalkPlace", report);
        else
            report.Problem(walk, "PlayerBase", Entry("sidewalks", j),
                           "a sidewalk holds its place's progress label among its descendants");
    }
    for (std::size_t j = 0; j < base.pins.size(); ++j) {
        const Pin* pin = base.pins[j].get();
        if (!pin) {
            report.Problem(&base.Node(), "PlayerBase", Entry("pins", j), "names no pin");
            continue;
        }
        // A pin outside 0 to 5 unlocks nothing when its house is finished, and the base then goes
        // on without a reward window.
        if (!pin->HasReward())
            report.Problem(&pin->Node(), "Pin", "rewardIndex",
                           "the store part a house unlocks is 0 to 5, not " +
                               std::to_string(pin->rewardIndex));
        // SetPercent does nothing without a mask, so such a pin would never show progress.
        if (!pin->mask) report.Problem(&pin->Node(), "Pin", "mask", "the pin has no mask");
    }
}

// The base goes through its buildings, pets and cars by index up to the game's counts; a list
// of another length leaves some never built or reads past its end.
void CheckCounts(const PlayerBase& base, SceneCheckReport& report) {
    // Pairs a list's length with the count the game expects, so that one loop can judge lists of
    // different element types.
    struct Count {
        const char* field;
        std::size_t size;
        int wanted;
    };
    // Buildings are measured against the base's counts, pets and cars against the game's.
    // Environments need one entry more than there are upgrades: with 5 upgrades, 6 entries.
    const Count counts[] = {
        {"houses", base.houses.size(), PlayerBase::HOUSES},
        {"buildPlaces", base.buildPlaces.size(), PlayerBase::HOUSES},
        {"pins", base.pins.size(), PlayerBase::HOUSES},
        {"attractions", base.attractions.size(), PlayerBase::ATTRACTIONS},
        {"atPlaces", base.atPlaces.size(), PlayerBase::ATTRACTIONS},
        {"sidewalks", base.sidewalks.size(), PlayerBase::SIDEWALKS},
        {"pets", base.pets.size(), Singleton::PETS_COUNT},
        {"poolPets", base.poolPets.size(), Singleton::PETS_POOL_COUNT},
        {"cars", base.cars.size(), Singleton::CARS_COUNT},
        {"placeCars", base.placeCars.size(), Singleton::CARS_COUNT},
        {"environments", base.environments.size(), Singleton::BASE_UPGRADES_COUNT + 1}};
    // Both directions are faults: a list that is too long is reported just like one that is too
    // short.
    for (const Count& c : counts)
        if (int(c.size) != c.wanted)
            report.Problem(&base.Node(), "PlayerBase", c.field,
                           "holds " + std::to_string(c.wanted) + " entries, this one " +
                               std::to_string(c.size));
}

// Adds to CheckCounts what needs a view of the whole level. People are summed over all roots,
// since they need not stand below the base.
void CheckLevelCounts(const CheckedScene& scene, SceneCheckReport& report) {
    std::size_t people = 0;
    for (const auto& root : scene.roots) {
        for (const PlayerBase* base : root->GetComponentsInChildren<PlayerBase>(true))
            CheckCounts(*base, report);
        people += root->GetComponentsInChildren<PeopleController>(true).size();
        // The arrow list must match the count exactly, because arrows are reached by person index;
        // a shorter list would leave an index without an arrow.
        for (const Arrows* arrows : root->GetComponentsInChildren<Arrows>(true))
            if (arrows->arrows.size() != std::size_t(PlayerBase::ATTRACTIONS))
                report.Problem(&arrows->Node(), "Arrows", "arrows",
                               "holds one arrow per person index (25), this one " +
                                   std::to_string(arrows->arrows.size()));
    }
    // Only an upper limit: 25 people pass and so do 10, but 26 cannot each have an index from 0 to
    // 24.
    if (people > std::size_t(PlayerBase::ATTRACTIONS))
        report.Problem("a level holds at most 25 people (indices 0 to 24), this one " +
                       std::to_string(people));
}

// After an upgrade the camera visits the stops of that upgrade's tour (the fifth beyond the
// fourth); a list left empty shows nothing of what was built, an empty entry is a stop missed.
void CheckTours(const PlayerBase& base, SceneCheckReport& report) {
    // Pointers to the lists keep the table from copying them, and the field's name travels along
    // for the report.
    const std::pair<const char*, const std::vector<Ref<SceneNode>>*> tours[] = {
        {"cameraPositions1", &base.cameraPositions1}, {"cameraPositions2", &base.cameraPositions2},
        {"cameraPositions3", &base.cameraPositions3}, {"cameraPositions4", &base.cameraPositions4},
        {"cameraPositions5", &base.cameraPositions5}};
    for (const auto& [field, stops] : tours) {
        // An empty list gets this report alone, as the loop below then has nothing to visit.
        if (stops->empty())
            report.Problem(&base.Node(), "PlayerBase", field,
                           "a tour holds at least one camera stop");
        for (std::size_t j = 0; j < stops->size(); ++j)
            if (!(*stops)[j])
                report.Problem(&base.Node(), "PlayerBase", Entry(field, j),
                               "names no camera stop");
    }
}

// The exit portal a place leads to: shown when the building is done, its effect played, and in
// the first level its arrow shown; so it is hidden in the data and holds both.
void CheckPortals(const PlayerBase& base, bool tutorial, SceneCheckReport& report) {
    // Each BaseLevel marker below the base is judged by itself, so two markers may lead to the
    // same portal, and its faults are then reported for both.
    for (const BaseLevel* marker : base.Node().GetComponentsInChildren<BaseLevel>(true)) {
        const SceneNode* portal = marker->portal.get();
        if (!portal) {
            report.Problem(&marker->Node(), "BaseLevel", "portal",
                           "names the exit portal the racer leaves through after building here");
            continue;
        }
        // The marker must not be its own portal: hiding the portal would hide the marker with it.
        // The portal's own active flag is tested, not whether a parent hides it. The arrow is
        // looked at only once these conditions hold, so a portal gets one report at a time.
        if (portal == &marker->Node() || portal->ActiveSelf() ||
            !portal->GetComponentInChildren<ParticleEffect>(true))
            report.Problem(&marker->Node(), "BaseLevel", "portal",
                           "an exit portal is a node hidden in the data with a particle effect "
                           "below it; \"" +
                               portal->Name() + "\" is not");
        else if (tutorial && !ArrowWithClipUnder(*portal))
            report.Problem(&marker->Node(), "BaseLevel", "portal",
                           "in the first level the exit portal holds a node whose name contains "
                           "\"Arrow\" with a default clip");
    }
}

// The pile moves to one of the places of the base's environment at each upgrade; an empty list
// leaves it where it stood, an empty entry names no place.
void CheckBrickPile(const BrickPile& pile, SceneCheckReport& report) {
    // One list per environment, 0 to 5, in the order of their numbers.
    const std::pair<const char*, const std::vector<Ref<SceneNode>>*> lists[] = {
        {"positionsEnv0", &pile.positionsEnv0}, {"positionsEnv1", &pile.positionsEnv1},
        {"positionsEnv2", &pile.positionsEnv2}, {"positionsEnv3", &pile.positionsEnv3},
        {"positionsEnv4", &pile.positionsEnv4}, {"positionsEnv5", &pile.positionsEnv5}};
    for (const auto& [field, places] : lists) {
        if (places->empty())
            report.Problem(&pile.Node(), "BrickPile", field,
                           "each environment holds at least one place for the brick pile");
        for (std::size_t j = 0; j < places->size(); ++j)
            if (!(*places)[j])
                report.Problem(&pile.Node(), "BrickPile", Entry(field, j), "names no place");
    }
    // The label and the effect are single links, so each is reported without an index.
    if (!pile.text) report.Problem(&pile.Node(), "BrickPile", "text", "names the pile's label");
    if (!pile.effect)
        report.Problem(&pile.Node(), "BrickPile", "effect", "names the big pile's effect");
}

// The first AliveObject on a node shown below `node` (the building itself may be hidden).
const AliveObject* FirstShownAlive(const SceneNode& node, bool top) {
    // Searches depth first: a node's own AliveObject comes before those of its children, and a
    // hidden node closes off everything below it. `top` exempts the building alone from the test
    // for being shown. With a hidden first child and a shown second one, the search goes straight
    // on to the second.
    if (!top && !node.ActiveSelf()) return nullptr;
    if (const AliveObject* a = node.GetComponent<AliveObject>()) return a;
    for (const auto& child : node.Children())
        if (const AliveObject* a = FirstShownAlive(*child, false)) return a;
    return nullptr;
}

// A finished building shows the `child` of its first shown AliveObject: a hidden node, or a
// person, which hides itself at load and starts when shown.
void CheckAlive(const PlayerBase& base, SceneCheckReport& report) {
    // Follows the same choice TryMakeAlive makes when a building is finished, so that what is
    // checked is the object that would come to life.
    ForEachBuilding(base, [&](const char* field, std::size_t j, const SceneNode* b) {
        if (!b) return;
        const AliveObject* alive = FirstShownAlive(*b, true);
        if (!alive) {
            // Tells two cases apart: an AliveObject that exists but sits on a hidden node is
            // reported, while a building without one passes, since it may simply have nothing to
            // bring to life.
            if (const AliveObject* hidden = b->GetComponentInChildren<AliveObject>(true))
                report.Problem(&hidden->Node(), "AliveObject", "",
                               "sits on a hidden node of " + Entry(field, j) +
                                   ": the building never finds it");
            return;
        }
        const SceneNode* child = alive->child.get();
        if (!child)
            report.Problem(&alive->Node(), "AliveObject", "child",
                           "names what " + Entry(field, j) + " shows when it is built");
        else if (child->ActiveSelf() && !child->GetComponent<PeopleController>())
            report.Problem(&alive->Node(), "AliveObject", "child",
                           "what " + Entry(field, j) +
                               " shows when built is hidden in the data (or is a person)");
    });
}

}  // namespace

// Registers the checks under their names; each lambda gets the scene and the report as arguments
// and captures nothing, so it can outlive this call.
void RegisterBaseSceneChecks() {
    SceneChecks::Add(BASE_COUNTS_CHECK, [](const CheckedScene& scene, SceneCheckReport& report) {
        // The counts are asked of level scenes only; a PlayerBase in another scene may hold lists
        // of other lengths.
        if (IsLevelScene(scene.name)) CheckLevelCounts(scene, report);
    });
    SceneChecks::Add("the home base's buildings, places and pins", [](const CheckedScene& scene,
                                                                      SceneCheckReport& report) {
        for (const auto& root : scene.roots)
            for (const PlayerBase* base : root->GetComponentsInChildren<PlayerBase>(true))
                CheckBase(*base, report);
    });
    SceneChecks::Add(BASE_PORTALS_CHECK, [](const CheckedScene& scene, SceneCheckReport& report) {
        for (const auto& root : scene.roots) {
            for (const PlayerBase* base : root->GetComponentsInChildren<PlayerBase>(true)) {
                // Only the scene named exactly "Level1" must also have arrows on its portals.
                CheckPortals(*base, scene.name == "Level1", report);
                CheckAlive(*base, report);
            }
            // Piles are looked for below every root rather than below the base, so one placed
            // elsewhere in the scene is checked too.
            for (const BrickPile* pile : root->GetComponentsInChildren<BrickPile>(true))
                CheckBrickPile(*pile, report);
        }
    });
    // Runs on any scene with a PlayerBase, with no test of the scene's name; a scene without one
    // passes with no report.
    SceneChecks::Add(BASE_TOURS_CHECK, [](const CheckedScene& scene, SceneCheckReport& report) {
        for (const auto& root : scene.roots)
            for (const PlayerBase* base : root->GetComponentsInChildren<PlayerBase>(true))
                CheckTours(*base, report);
    });
}

}  // namespace mf
