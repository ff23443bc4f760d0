/*
 * Builds a whole level scene as JSON, damages one thing in it per case, and compares what the
 * scene checks report with one expected line. Level() puts the document together from Node, Row
 * and Part. Each case then edits its own new copy, and the test body passes that to CheckScene and
 * lets OneProblemLike judge the answer. The fixture first cuts the registered checks down to
 * three, so that a case meets just the problems of a level's structure. Many faults reach into the
 * document by position, so the order in which Level() adds strips, parts and components matters to
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "assembly/AssemblySceneChecks.h"
#include "base/PlayerBaseSceneChecks.h"
#include "game/GameSceneChecks.h"
#include "game/GameTestSupport.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

namespace mf::test {
namespace {

using nlohmann::json;

json Node(const std::string& name, json components = json::array(), json children = json::array()) {
    // Callers write {} for "no components", which arrives as a JSON null. It is replaced here so
    // that "components" is an array in the node whatever was passed.
    if (!components.is_array()) components = json::array();
    json n = {{"name", name}, {"components", std::move(components)}};
    // A leaf gets no "children" key at all; null and an empty array both count as empty.
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

// `count` nodes "Prefix0" … under `parent`, and the list of their paths.
json Row(const std::string& parent, const std::string& prefix, int count, json& children,
         const char* component = nullptr) {
    // The paths and the nodes grow in step, so entry i names node i: Row("Base", "House", 6, kids)
    // returns "Base/House0" to "Base/House5". The nodes are appended to `children`, so several
    // rows can share one parent. The caller must still put that array under a node called
    // `parent`, or the paths lead nowhere.
    json paths = json::array();
    for (int i = 0; i < count; ++i) {
        json comps = json::array();
        if (component) comps.push_back(json{{"type", component}});
        children.push_back(Node(prefix + std::to_string(i), comps));
        paths.push_back(parent + "/" + prefix + std::to_string(i));
    }
    return paths;
}

// A part of a slot: its pick node named for its place, with the record and the box a tap hits.
json Part(const std::string& name, const std::string& pick) {
    // The order of the two components is relied on below: index 0 is the record, where
    // storePartIndex is set, and index 1 is the box, which one fault erases.
    return Node(name, {},
                {Node(pick, {json{{"type", "PartProperties"}},
                             json{{"type", "BoxCollider"}, {"isTrigger", true}}})});
}

// A level holding one of each single, a catalogue of the slots' sizes and a base of the game's
// counts (its buildings bare: what a building needs is another check's).
json Level() {
    json strip = json::array(), epic = json::array();
    json pick = {{"type", "PartsPick"}};
    struct Slot {
        const char* field;
        const char* word;
        int count;
    };
    // Heads go first, so the common strip begins with HeadFast0 and HeadFast1; two faults pick
    // those by index.
    for (const Slot& s : {Slot{"heads", "Head", 8}, Slot{"bodies", "Body", 9},
                          Slot{"hands", "Hands", 7}, Slot{"legs", "Legs", 7}}) {
        json list = json::array();
        for (int i = 0; i < s.count; ++i) {
            const std::string name = std::string(s.word) + "Fast" + std::to_string(i);
            // Bodies 0 to 5 are the store parts, on the epic strip.
            const bool store = std::string(s.word) == "Body" && i < 6;
            (store ? epic : strip)
                .push_back(Part(name, "Pick" + std::string(s.word) + std::to_string(i)));
            // The entry's place equals the number in the pick node's name. For bodies, entry 5 is
            // "Assembly/Epic/BodyFast5" with PickBody5, and entry 6 is "Assembly/Common/BodyFast6"
            // with PickBody6.
            list.push_back((store ? "Assembly/Epic/" : "Assembly/Common/") + name);
        }
        pick[s.field] = list;
    }
    // The try copies of the store parts, hidden on the common strip.
    json shop = json::array();
    for (int s = 0; s < 6; ++s) {
        // The copy has the same name as the real part on the epic strip. The paths still differ by
        // strip, and the common strip's own bodies start at 6, so "Assembly/Common/BodyFast0"
        // means the copy alone.
        json copy = Part("BodyFast" + std::to_string(s), "PickBody" + std::to_string(s));
        // Must equal the copy's place in shopParts, which one of the checks compares.
        copy["children"][0]["components"][0]["storePartIndex"] = s;
        copy["active"] = false;
        strip.push_back(copy);
        shop.push_back("Assembly/Common/BodyFast" + std::to_string(s));
    }
    pick["shopParts"] = shop;
    pick["scrollObjectCommon"] = "Assembly/Common";
    // `pick` and both strips are copied into the node here, so they have to be complete by now.
    // Common comes before Epic, and the faults reach it as children[0].
    json assembly = Node("Assembly", {pick}, {Node("Common", {}, strip), Node("Epic", {}, epic)});

    json kids = json::array();
    json base = {{"type", "PlayerBase"}};
    struct List {
        const char* field;
        const char* prefix;
        int count;
    };
    // All rows of the base go into the one `kids` array, and each list of paths becomes a field of
    // the PlayerBase component.
    for (const List& l :
         {List{"houses", "House", 6}, List{"attractions", "Attraction", 25},
          List{"sidewalks", "Walk", 36}, List{"pets", "Pet", 6}, List{"poolPets", "PoolPet", 6},
          List{"cars", "Car", 4}, List{"placeCars", "CarPlace", 4}, List{"environments", "Env", 7}})
        base[l.field] = Row("Base", l.prefix, l.count, kids);
    base["buildPlaces"] = Row("Base", "HouseLabel", 6, kids, "TextLabel3D");
    base["atPlaces"] = Row("Base", "AttractionLabel", 25, kids, "TextLabel3D");
    base["pins"] = Row("Base", "Pin", 6, kids, "Pin");
    json labels = json::array();
    // Row fills `labels` while the component is being built; the Arrows node below then takes them
    // as its children.
    json arrows = {{"type", "Arrows"}, {"arrows", Row("Arrows", "Arrow", 25, labels, "Image")}};

    json nodes =
        json::array({assembly, Node("Base", {base}, kids), Node("Arrows", {arrows}, labels)});
    // Node name and component type are the same word, so a fault can find a single by its type's
    // name.
    for (const char* single : {"PreviewFrame", "MainCharacter", "Joystick", "PowerAnimation",
                               "DiamondAnimation", "AdLoading", "BrickPile"})
        nodes.push_back(Node(single, {json{{"type", single}}}));
    return json{{"nodes", nodes}};
}

// One way to damage the level, with the answer expected. `name` becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct FaultCase {
    const char* name;
    // Left empty for the level that is checked as built.
    std::function<void(json& doc)> fault;
    const char* line;  // a part of the one line expected; "" for none
};

class LevelSceneCheck : public GameTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // The base goes first because it registers the full set of checks again, which also undoes the
    // removals made here by the test before.
    void SetUp() override {
        GameTest::SetUp();
        InstallSceneLoader(engine);
        // The checks of a level's structure alone: the parts' own contents are others'.
        const std::string kept[] = {ONE_OF_EACH_CHECK, CATALOGUE_CHECK, BASE_COUNTS_CHECK};
        // A check registered later is dropped here as well, unless its name is added to `kept`.
        for (const std::string& name : SceneChecks::Names())
            if (std::find(std::begin(kept), std::end(kept), name) == std::end(kept))
                SceneChecks::Remove(name);
    }
};

TEST_P(LevelSceneCheck, NamesTheFaultMade) {
    const FaultCase& c = GetParam();
    json doc = Level();
    if (c.fault) c.fault(doc);
    // The text is compared as a part of the problem's line, but the number of problems must be
    // exactly one. A fault that sets off a second check therefore fails its case even when the
    // expected line is there.
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "Level7");
    EXPECT_TRUE(OneProblemLike(problems, c.line));
}

void Drop(json& doc, const char* root) {
    // A reference, so the erase reaches the caller's document.
    auto& nodes = doc["nodes"];
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]["name"] == root) {
            // Returns straight after the erase, since the later indices have shifted. A name that
            // is not found leaves the document as it was.
            nodes.erase(i);
            return;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LevelSceneCheck,
    ::testing::Values(
        FaultCase{"AWholeLevel", {}, ""},
        FaultCase{"NoJoystick", [](json& d) { Drop(d, "Joystick"); },
                  "test.json: a level scene holds one Joystick, this one holds 0"},
        FaultCase{"TwoRacers",
                  [](json& d) {
                      // The node has another name than the first racer's, so the count of 2 comes
                      // from the component type.
                      d["nodes"].push_back(Node("Racer2", {json{{"type", "MainCharacter"}}}));
                  },
                  "a level scene holds one MainCharacter, this one holds 2"},
        FaultCase{"NoBrickPileIsAllowed", [](json& d) { Drop(d, "BrickPile"); }, ""},
        FaultCase{"AJoystickHiddenInTheData",
                  [](json& d) { Root(d, "Joystick")["active"] = false; },
                  "node \"Joystick\", component Joystick: must be active at load"},
        FaultCase{"APersonUnderAHiddenNode",
                  [](json& d) {
                      // The person's own node carries no "active" flag; it is inactive only
                      // through its parent, which the next statement hides.
                      d["nodes"].push_back(Node(
                          "Hidden", {}, {Node("Person4", {json{{"type", "PeopleController"}}})}));
                      d["nodes"].back()["active"] = false;
                  },
                  "node \"Hidden/Person4\", component PeopleController: must be active at load"},
        FaultCase{"TwoBrickPiles",
                  [](json& d) {
                      d["nodes"].push_back(Node("Pile2", {json{{"type", "BrickPile"}}}));
                  },
                  "a level scene holds at most one BrickPile, this one holds 2"},
        FaultCase{"NoAdLoadingWindow", [](json& d) { Drop(d, "AdLoading"); },
                  "a level scene holds one AdLoading, this one holds 0"},
        FaultCase{"AHeadShort",
                  [](json& d) { Root(d, "Assembly")["components"][0]["heads"].erase(7); },
                  "component PartsPick, field \"heads\": the slot holds 8 parts, this list 7"},
        FaultCase{"ALegsPickNodeNumberedOffItsPlace",
                  [](json& d) {
                      // Only the pick node's name changes. The list still has LegsFast2 at index
                      // 2, so "PickLegs2" is looked for and "PickLegs3" does not do.
                      auto& strip = Root(d, "Assembly")["children"][0]["children"];
                      for (json& part : strip)
                          if (part["name"] == "LegsFast2")
                              part["children"][0]["name"] = "PickLegs3";
                  },
                  "node \"Assembly/Common/LegsFast2\", component PartsPick, field \"legs[2]\": no "
                  "pick node \"PickLegs2\""},
        FaultCase{"APickNodeWithoutItsBox",
                  [](json& d) {
                      // strip[0] is HeadFast0, and component 1 of its pick node is the box; the
                      // PartProperties stay.
                      auto& strip = Root(d, "Assembly")["children"][0]["children"];
                      strip[0]["children"][0]["components"].erase(1);
                  },
                  "\"Assembly/Common/HeadFast0/PickHead0\", component PartsPick, field "
                  "\"heads[0]\": the pick node carries the PartProperties and the box"},
        FaultCase{"ATryCopyShown",
                  [](json& d) {
                      // On the common strip this name belongs to the try copy. Without the
                      // "active" key the node counts as shown.
                      for (json& part : Root(d, "Assembly")["children"][0]["children"])
                          if (part["name"] == "BodyFast4") part.erase("active");
                  },
                  "node \"Assembly/Common/BodyFast4\", component PartsPick, field "
                  "\"shopParts[4]\": a try copy is hidden in the data"},
        FaultCase{"ATryCopyOfTheWrongStorePart",
                  [](json& d) {
                      for (json& part : Root(d, "Assembly")["children"][0]["children"])
                          if (part["name"] == "BodyFast2")
                              part["children"][0]["components"][0]["storePartIndex"] = 3;
                  },
                  "field \"shopParts[2]\": the try copy's record names store part 2"},
        FaultCase{
            "APowerIconWithoutItsHideClip",
            [](json& d) {
                // The icon has an Animation, but with a single clip. Parts in Level() have no
                // power icon and pass, so the clips are asked for only where an icon exists.
                json clip = {{"name", "ShowPowerIcon"}, {"length", 1}, {"tracks", json::array()}};
                json icon = Node("PowerIconFast", {json{{"type", "SpriteRenderer"}},
                                                   json{{"type", "Animation"}, {"clips", {clip}}}});
                // children[1] of the common strip is HeadFast1, hence "heads[1]" in the expected
                // line.
                Root(d, "Assembly")["children"][0]["children"][1]["children"].push_back(icon);
            },
            "node \"Assembly/Common/HeadFast1/PowerIconFast\", component PartsPick, field "
            "\"heads[1]\": a power icon needs an Animation with the clips"},
        FaultCase{"APetMissing", [](json& d) { Root(d, "Base")["components"][0]["pets"].erase(5); },
                  "component PlayerBase, field \"pets\": holds 6 entries, this one 5"},
        FaultCase{
            "ASidewalkTooMany",
            [](json& d) { Root(d, "Base")["components"][0]["sidewalks"].push_back("Base/Walk0"); },
            "field \"sidewalks\": holds 36 entries, this one 37"},
        FaultCase{"AnArrowShort",
                  [](json& d) { Root(d, "Arrows")["components"][0]["arrows"].erase(24); },
                  "component Arrows, field \"arrows\": holds one arrow per person index (25), this "
                  "one 24"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
