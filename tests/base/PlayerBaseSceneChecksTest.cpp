/*
 * Tests the scene checks that read a level's JSON and name what the home base could not use. Three
 * parameterized suites follow one pattern: build a small document that passes, let the case spoil
 * one thing in it, run CheckScene on the result and compare with the one problem expected. Each
 * suite first takes checks it does not test out of SceneChecks, because a second problem from
 * elsewhere would upset that comparison. Components refer to nodes by path from the root, such as
 * "Base/Pin0/Mask", so node names and paths in the builders must change together.
 */
#include "base/PlayerBaseSceneChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "game/GameTestSupport.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

namespace mf::test {
namespace {

using nlohmann::json;

// Writes components and children only when they hold something, so a plain node is just its name.
// Both arguments are meant to be arrays; braces around a single json, as in Part(), stand for an
// array of one.
json Node(const std::string& name, json components = json::array(), json children = json::array()) {
    json n{{"name", name}};
    if (!components.empty()) n["components"] = std::move(components);
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}
json Part(const std::string& name, json children = json::array()) {
    return Node(name, {json{{"type", "MeshRenderer"}}}, std::move(children));
}
// A trigger volume with its text two levels down. PlayerBase refers to the label and not to the
// volume, so this nesting must match the "/Holder/Label" paths in Base().
json Place(const std::string& name) {
    return Node(name, {json{{"type", "BoxCollider"}, {"isTrigger", true}}},
                {Node("Holder", json::array(), {Node("Label", {json{{"type", "TextLabel3D"}}})})});
}

// The smallest base: one house, one attraction, one sidewalk, one pin.
json Base(const std::function<void(json& base)>& change = {}) {
    // The cases reach into this tree by position: component 0 is the PlayerBase, and in Sidewalk0
    // the part is child 0 and the place with the label is child 1.
    json base =
        Node("Base",
             {json{{"type", "PlayerBase"},
                   {"houses", {"Base/House0"}},
                   {"attractions", {"Base/Attraction0"}},
                   {"sidewalks", {"Base/Sidewalk0"}},
                   {"buildPlaces", {"Base/BuildPlace0/Holder/Label"}},
                   {"atPlaces", {"Base/AtPlace0/Holder/Label"}},
                   {"pins", {"Base/Pin0"}}}},
             {Node("House0", json::array(), {Part("Part0"), Part("Part1")}), Place("BuildPlace0"),
              Node("Attraction0", json::array(), {Part("Part0")}), Place("AtPlace0"),
              Node("Sidewalk0", json::array(), {Part("Part0"), Place("WalkPlace0")}),
              Node("Pin0", {json{{"type", "Pin"}, {"rewardIndex", 2}, {"mask", "Base/Pin0/Mask"}}},
                   {Node("Mask")})});
    // The change gets the Base node itself and has to run before the wrapping, since json::array
    // copies the node into the document.
    if (change) change(base);
    return json{{"nodes", json::array({base})}};
}

// Returns a reference into the tree, so that a case can rename or erase in place. An unknown name
// fails the test but still yields a valid reference, the node passed in, so the case can run on.
json& Child(json& node, const std::string& name) {
    for (json& c : node["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return node;
}

struct CheckCase {
    const char* name;
    std::function<void(json& base)> change;
    const char* problem;  // a part of the one problem found; "" for none
};

// Runs without the tours check, as Base() writes no cameraPositions lists for it to read.
class BaseSceneCheck : public GameTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        InstallSceneLoader(engine);
        SceneChecks::Remove(BASE_TOURS_CHECK);  // the tours have a table of their own
    }
};

TEST_P(BaseSceneCheck, NamesWhatTheBaseCouldNotBuild) {
    const CheckCase& c = GetParam();
    const std::vector<SceneProblem> problems = CheckScene(engine, Base(c.change), "BaseOnly");  // not a level: only the base is checked
    EXPECT_TRUE(OneProblemLike(problems, c.problem));
}

// The first case is the control: if the untouched base had a problem, the other cases would prove
// nothing. Each of those leaves the rest of the document valid, so the one problem comes from its
// change.
INSTANTIATE_TEST_SUITE_P(
    Bases, BaseSceneCheck,
    ::testing::Values(
        CheckCase{"EverythingInPlace", {}, ""},
        CheckCase{"ABuildingWithoutParts",
                  [](json& b) {
                      // Both parts are renamed; a single mesh still called "Part" would leave the
                      // house something to build.
                      Child(Child(b, "House0"), "Part1")["name"] = "Roof";
                      Child(Child(b, "House0"), "Part0")["name"] = "Wall";
                  },
                  "no mesh whose name contains \"Part\""},
        CheckCase{"APartInsideAPart",
                  [](json& b) {
                      // The outer Part0 stays a proper part, so only the nesting is at fault here.
                      Child(b, "Attraction0")["children"][0] = Part("Part0", {Part("Part1")});
                  },
                  "below another part"},
        CheckCase{"APlaceWithoutItsVolume",
                  [](json& b) { Child(b, "BuildPlace0").erase("components"); }, "\"BuildPlace\""},
        CheckCase{"APlaceNamedForAnotherKind",
                  [](json& b) {
                      // The node and the path to it change together. The label is still found, and
                      // only the name of its place no longer tells the expected kind.
                      Child(b, "AtPlace0")["name"] = "GardenPlace0";
                      b["components"][0]["atPlaces"] = {"Base/GardenPlace0/Holder/Label"};
                  },
                  "\"AtPlace\""},
        CheckCase{"ASidewalkWithoutItsLabel",
                  [](json& b) { Child(b, "Sidewalk0")["children"].erase(1); }, "progress label"},
        CheckCase{"APinRewardOutOfRange",
                  [](json& b) { Child(b, "Pin0")["components"][0]["rewardIndex"] = 6; },
                  "0 to 5, not 6"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

struct TourCase {
    const char* name;
    // Gets the PlayerBase component, not the node as in CheckCase.
    std::function<void(nlohmann::json& base)> fault;
    const char* line;  // a part of the one line expected; "" for none
};

// A base whose five tours each visit the one stop "Stop".
nlohmann::json ToursBase() {
    nlohmann::json base = {{"type", "PlayerBase"}};
    for (int t = 1; t <= 5; ++t)
        base["cameraPositions" + std::to_string(t)] = nlohmann::json::array({"Base/Stop"});
    // From the inside out, the braces are a key with its value, the object, and the list given to
    // array(). json::array is spelled out because a bare list of pairs that start with a string is
    // read as an object.
    return {{"nodes", nlohmann::json::array({{{"name", "Base"},
                                              {"components", nlohmann::json::array({base})},
                                              {"children", nlohmann::json::array(
                                                               {{{"name", "Stop"}}})}}})}};
}

class BaseToursCheck : public GameTest, public ::testing::WithParamInterface<TourCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Keeps just the check under test. Entries are removed while the loop walks the result of
        // Names(), so that result has to be a list of its own and not a view of the registry.
        for (const std::string& name : SceneChecks::Names())
            if (name != BASE_TOURS_CHECK) SceneChecks::Remove(name);
    }
};

TEST_P(BaseToursCheck, NamesATourThatShowsNothing) {
    const TourCase& c = GetParam();
    InstallSceneLoader(engine);
    nlohmann::json doc = ToursBase();
    if (c.fault) c.fault(doc["nodes"][0]["components"][0]);
    EXPECT_TRUE(OneProblemLike(CheckScene(engine, doc, "Level9"), c.line));
}

// In the last case the null is pushed behind the valid stop, so the problem is found at index 1 of
// a tour that is not empty.
INSTANTIATE_TEST_SUITE_P(
    Tours, BaseToursCheck,
    ::testing::Values(
        TourCase{"EveryTourWithItsStop", {}, ""},
        TourCase{"AnEmptyTour",
                 [](nlohmann::json& b) { b["cameraPositions3"] = nlohmann::json::array(); },
                 "node \"Base\", component PlayerBase, field \"cameraPositions3\": a tour holds "
                 "at least one camera stop"},
        TourCase{"AStopNamedNothing",
                 [](nlohmann::json& b) { b["cameraPositions5"].push_back(nullptr); },
                 "field \"cameraPositions5[1]\": names no camera stop"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

using nlohmann::json;

struct PortalCase {
    const char* name;
    std::function<void(json& base)> fault;
    const char* line;  // a part of the one line expected; "" for none
};

// Unlike Node(), this writes "components" even when empty, and "active" just for a hidden node. A
// case can therefore show a hidden node by erasing that key.
json Named(const std::string& name, json components = json::array(), json children = json::array(),
           bool active = true) {
    json n{{"name", name}, {"components", std::move(components)}};
    if (!children.empty()) n["children"] = std::move(children);
    if (!active) n["active"] = false;
    return n;
}

// A first level's base: one house that shows its hidden "Life" when built, one place leading
// to the hidden portal "Exit0" (its swirl and arrow below it), a brick pile with one place per
// environment.
json PortalsBase() {
    json arrowClip = {
        {"type", "Animation"},
        {"clips", json::array({{{"name", "Bob"}, {"length", 1}, {"tracks", json::array()}}})}};
    json pile = {
        {"type", "BrickPile"}, {"text", "Base/Pile/Label"}, {"effect", "Base/Pile/Sparkle"}};
    // Gives positionsEnv0 to positionsEnv5 one place each, all of them the same Spot, so a case
    // can empty or extend one list and leave the other five valid.
    for (int e = 0; e < 6; ++e)
        pile["positionsEnv" + std::to_string(e)] = json::array({"Base/Spot"});
    // Life and Exit0 start hidden because the base reveals them later; two of the cases erase
    // "active" to turn exactly this around.
    json base = Named(
        "Base", json::array({{{"type", "PlayerBase"}, {"houses", {"Base/House0"}}}}),
        json::array(
            {Named("House0", json::array(),
                   {Named("Alive", {{{"type", "AliveObject"}, {"child", "Base/House0/Alive/Life"}}},
                          {Named("Life", json::array(), json::array(), false)})}),
             Named("Place", {{{"type", "BaseLevel"}, {"level", 1}, {"portal", "Base/Exit0"}}}),
             Named("Exit0", json::array(),
                   {Named("Swirl", {{{"type", "ParticleEffect"}}}),
                    Named("Arrow", {arrowClip}, json::array(), false)},
                   false),
             Named("Spot"),
             Named("Pile", {pile},
                   {Named("Label", {{{"type", "TextLabel3D"}}}),
                    Named("Sparkle", {{{"type", "ParticleEffect"}}}, json::array(), false)})}));
    return {{"nodes", json::array({base})}};
}

// Same search as Child(). The unnamed namespace blocks of one source file form a single namespace,
// so a second Child with this signature would not compile.
json& Kid(json& node, const std::string& name) {
    for (json& c : node["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return node;
}

class BasePortalsCheck : public GameTest, public ::testing::WithParamInterface<PortalCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const std::string& name : SceneChecks::Names())
            if (name != BASE_PORTALS_CHECK) SceneChecks::Remove(name);
    }
};

TEST_P(BasePortalsCheck, NamesWhatTheBaseShowsInVain) {
    const PortalCase& c = GetParam();
    InstallSceneLoader(engine);
    json doc = PortalsBase();
    if (c.fault) c.fault(doc["nodes"][0]);
    // Checked as Level1, the first level, because the cases include the tutorial's arrow.
    EXPECT_TRUE(OneProblemLike(CheckScene(engine, doc, "Level1"), c.line));
}

// Houses are reported by their position in PlayerBase's list, so House0 appears as houses[0]. In
// positionsEnv5 the null follows the valid place and is therefore entry 1.
INSTANTIATE_TEST_SUITE_P(
    Portals, BasePortalsCheck,
    ::testing::Values(
        PortalCase{"EverythingInPlace", {}, ""},
        PortalCase{"APlaceWithoutPortal",
                   [](json& b) { Kid(b, "Place")["components"][0].erase("portal"); },
                   "node \"Base/Place\", component BaseLevel, field \"portal\": names the exit "
                   "portal"},
        PortalCase{"APortalShownInTheData", [](json& b) { Kid(b, "Exit0").erase("active"); },
                   "\"Exit0\" is not"},
        PortalCase{"APortalWithoutEffect",
                   [](json& b) { Kid(Kid(b, "Exit0"), "Swirl")["components"] = json::array(); },
                   "an exit portal is a node hidden in the data with a particle effect below it"},
        PortalCase{"APlaceLeadingToAnotherNode",
                   [](json& b) { Kid(b, "Place")["components"][0]["portal"] = "Base/Spot"; },
                   "\"Spot\" is not"},
        PortalCase{"ATutorialPortalWithoutArrow",
                   [](json& b) { Kid(Kid(b, "Exit0"), "Arrow")["name"] = "Pointer"; },
                   "holds a node whose name contains \"Arrow\" with a default clip"},
        PortalCase{
            "AnEnvironmentWithoutPilePlaces",
            [](json& b) { Kid(b, "Pile")["components"][0]["positionsEnv3"] = json::array(); },
            "node \"Base/Pile\", component BrickPile, field \"positionsEnv3\": each "
            "environment holds at least one place"},
        PortalCase{
            "APilePlaceNamedNothing",
            [](json& b) { Kid(b, "Pile")["components"][0]["positionsEnv5"].push_back(nullptr); },
            "field \"positionsEnv5[1]\": names no place"},
        PortalCase{"APileWithoutLabel",
                   [](json& b) { Kid(b, "Pile")["components"][0].erase("text"); },
                   "field \"text\": names the pile's label"},
        PortalCase{"ABuildingShowingNothing",
                   [](json& b) { Kid(Kid(b, "House0"), "Alive")["components"][0].erase("child"); },
                   "node \"Base/House0/Alive\", component AliveObject, field \"child\": names "
                   "what houses[0] shows when it is built"},
        PortalCase{"ABuildingShowingWhatIsShown",
                   [](json& b) { Kid(Kid(Kid(b, "House0"), "Alive"), "Life").erase("active"); },
                   "what houses[0] shows when built is hidden in the data"},
        PortalCase{"AnAliveObjectOnAHiddenNode",
                   [](json& b) { Kid(Kid(b, "House0"), "Alive")["active"] = false; },
                   "sits on a hidden node of houses[0]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
