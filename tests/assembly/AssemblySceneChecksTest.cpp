/*
 * Runs the assembly screen's scene checks on small scenes built as JSON and compares the problems
 * they report. For the named nodes, the strips and the parts, a builder gives a faultless scene, a
 * case breaks one thing in it, and the test expects one line naming that fault. Those fixtures
 * first remove checks that such a small scene could not satisfy. The cases reach into the JSON by
 * child and component index, so the order in which a builder adds its nodes must not change
 * without them.
 */
#include "assembly/AssemblySceneChecks.h"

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

// The preview frame and a strip end of an assembly screen, each on the layer given.
json Screen(const char* frameLayer, const char* endLayer) {
    auto detector = [](const char* name, const char* component, const char* layer) {
        json n = {{"name", name},
                  {"components", json::array({json{{"type", "BoxCollider"}, {"isTrigger", true}},
                                              json{{"type", component}}})}};
        // An empty name leaves the entry out, which puts the node on the default layer just as a
        // scene file without the entry would.
        if (*layer) n["layer"] = layer;
        return n;
    };
    // The node bears the name but has no PartsPick component. This fixture leaves the other checks
    // registered, and they have to stay silent on such a screen for the faultless case to pass.
    json screen = {{"name", "PartsPick"},
                   {"children", json::array({detector("PreviewFrame", "PreviewFrame", frameLayer),
                                             detector("commonR", "SideCheck", endLayer)})}};
    return json{{"nodes", json::array({screen})}};
}

struct LayerCase {
    const char* name;
    const char* frameLayer;
    const char* endLayer;
    const char* problem;  // a part of the one problem found; "" for none
};

class AssemblySceneCheck : public GameTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(AssemblySceneCheck, DetectingVolumesLieWhereTheTapRayPassesThem) {
    const LayerCase& c = GetParam();
    InstallSceneLoader(engine);
    const std::vector<SceneProblem> problems = CheckScene(engine, Screen(c.frameLayer, c.endLayer), "Menu");
    EXPECT_TRUE(OneProblemLike(problems, c.problem));
}

// At most one volume is on a wrong layer per case, so one problem is the most that can be right.
// The default layer fails whether it is left out or written down, and the last case also makes
// sure that the line tells which layer was found.
INSTANTIATE_TEST_SUITE_P(
    Layers, AssemblySceneCheck,
    ::testing::Values(LayerCase{"BothSkipped", "Ignore Raycast", "Ignore Raycast", ""},
                      LayerCase{"FrameOnTheDefaultLayer", "", "Ignore Raycast", "PreviewFrame"},
                      LayerCase{"StripEndOnDefault", "Ignore Raycast", "Default", "SideCheck"},
                      LayerCase{"StripEndOnUI", "Ignore Raycast", "UI", "this one is on \"UI\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

// The children entry is written only when there are some, while components is there even when
// empty, so cases can index or replace it directly.
json Named(const std::string& name, json components = json::array(),
           json children = json::array()) {
    json n = {{"name", name}, {"components", std::move(components)}};
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

// An Animation with a one-second clip without tracks for each name. No entry marks a default clip,
// yet the faultless scenes built with it satisfy the checks that ask for one.
json ClipsOf(std::initializer_list<const char*> names) {
    json clips = json::array();
    for (const char* n : names)
        clips.push_back({{"name", n}, {"length", 1}, {"tracks", json::array()}});
    return json{{"type", "Animation"}, {"clips", clips}};
}

// An assembly screen with its holder, its preview frame and its four strip ends, no parts.
json NamedScreen() {
    json ends = json::array();
    for (const char* end : {"commonR", "commonL", "epicR", "epicL"})
        ends.push_back(Named(end, {json{{"type", "BoxCollider"}, {"isTrigger", true}},
                                   json{{"type", "SideCheck"}}}));
    json frame =
        Named("PreviewFrame", {json{{"type", "PreviewFrame"}}, ClipsOf({"Appear", "HideFrame"})});
    // The layer check stays registered for this scene, so the frame and the ends need the skipped
    // layer; otherwise each of them would add a problem of its own.
    frame["layer"] = "Ignore Raycast";
    for (json& e : ends) e["layer"] = "Ignore Raycast";
    json kids = {Named("MoveObject", {ClipsOf({"Idle"})}), frame};
    for (json& e : ends) kids.push_back(e);
    json screen = Named("PartsPick",
                        {json{{"type", "PartsPick"},
                              {"moveObject", "PartsPick/MoveObject"},
                              {"previewFrame", "PartsPick/PreviewFrame"}}},
                        kids);
    return json{{"nodes", json::array({screen})}};
}

// Returns a reference into the document, so writing through it changes the scene. Adding to the
// same children list may move the elements and leaves such a reference dangling.
json& ChildNamed(json& doc, const std::string& name) {
    for (json& c : doc["nodes"][0]["children"])
        if (c["name"] == name) return c;
    // Marks the test as failed without ending it, so something still has to be returned; the
    // document itself serves for that.
    ADD_FAILURE() << "no child " << name;
    return doc;
}

// One change to a faultless scene and the problem it must cause. An empty fault leaves the scene
// as built. The suites for named nodes, strips and parts share this type.
struct NamedCase {
    const char* name;
    std::function<void(json& doc)> fault;
    const char* line;  // a part of the one line expected; "" for none
};

class AssemblyNamedNodes : public GameTest, public ::testing::WithParamInterface<NamedCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The catalogue's lists are another check's; this screen has no parts.
        SceneChecks::Remove(CATALOGUE_CHECK);
        SceneChecks::Remove(SPECIAL_PARTS_CHECK);
    }
};

TEST_P(AssemblyNamedNodes, NamesTheNodeTheScreenWouldNotFind) {
    const NamedCase& c = GetParam();
    InstallSceneLoader(engine);
    json doc = NamedScreen();
    // The faultless case has an empty function, and calling that would throw
    // std::bad_function_call.
    if (c.fault) c.fault(doc);
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "Menu");
    EXPECT_TRUE(OneProblemLike(problems, c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AssemblyNamedNodes,
    ::testing::Values(
        NamedCase{"EveryNodeThere", {}, ""},
        NamedCase{"TheHolderRenamed",
                  [](json& d) {
                      ChildNamed(d, "MoveObject")["name"] = "MoveObject2";
                      // The field follows the new name, so its path still leads to a node and the
                      // name alone is at fault.
                      d["nodes"][0]["components"][0]["moveObject"] = "PartsPick/MoveObject2";
                  },
                  "node \"PartsPick/MoveObject2\", component PartsPick, field \"moveObject\": the "
                  "worn parts' holder is named exactly \"MoveObject\""},
        NamedCase{
            "AFrameWithoutItsHideClip",
            [](json& d) { ChildNamed(d, "PreviewFrame")["components"][1] = ClipsOf({"Appear"}); },
            "field \"previewFrame\": the preview frame carries the PreviewFrame and an "
            "Animation with a default clip and a clip \"HideFrame\""},
        NamedCase{"AStripEndTwice",
                  [](json& d) {
                      // Taken by value, because the push_back below may move the list's elements
                      // while they are being copied from.
                      json copy = ChildNamed(d, "epicR");
                      // An end with a suffix after its name still counts as \"epicR\", which gives
                      // the 2 in the expected line.
                      copy["name"] = "epicR (1)";
                      d["nodes"][0]["children"].push_back(copy);
                  },
                  "node \"PartsPick\", component PartsPick: the screen holds one strip end named "
                  "\"epicR\" (a SideCheck below it), this one 2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

class FlyingIconsCheck : public GameTest {};

// Six flying icons, hidden, each with a default clip; the strong one shown in the data.
TEST_F(FlyingIconsCheck, AnIconShownInTheDataIsALine) {
    InstallSceneLoader(engine);
    json comp = {{"type", "PowerAnimation"}};
    json icons = json::array();
    for (const char* field : {"run", "swim", "climb", "fly", "strong", "smart"}) {
        const std::string name = std::string("Fly_") + field;
        json icon = Named(name, {ClipsOf({"Pop"})});
        // A node without an \"active\" entry counts as shown, so leaving it out for the strong
        // icon makes the one fault of this scene.
        if (std::string(field) != "strong") icon["active"] = false;
        icons.push_back(icon);
        // Fields refer to nodes by their path from the scene's root, so the parent's name belongs
        // in front.
        comp[field] = "Icons/" + name;
    }
    json doc = {{"nodes", json::array({Named("Icons", {comp}, icons)})}};
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "Menu");
    // Has to stop the test when it fails, because the next line reads the first element.
    ASSERT_EQ(problems.size(), 1u) << JoinProblems(problems);
    // The whole line is compared, with the scene's file name in front, where the case tables match
    // only a part of it.
    EXPECT_EQ(problems[0].Text(),
              "test.json: node \"Icons/Fly_strong\", component PowerAnimation, field \"strong\": a "
              "flying icon is hidden while idle and has a default clip");
}

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

// A part with its pick node as child 0. The record belongs to the pick node, as component 0 before
// the collider, and cases change its fields there. Fields passed in are kept; the type is filled
// in here.
json Part(const std::string& name, const std::string& pickName, json record = json::object()) {
    record["type"] = "PartProperties";
    return Named(name, json::array(),
                 json::array({Named(pickName, json::array({record, json{{"type", "BoxCollider"},
                                                                         {"isTrigger", true}}}))}));
}

// A tutorial screen's common strip: heads 0-3, bodies and legs 0-1, the special head; an
// empty epic strip.
json StripsScreen() {
    json common = json::array();
    for (int i = 0; i < 4; ++i)
        common.push_back(Part("Head" + std::to_string(i), "PickHead" + std::to_string(i)));
    // Bodies and legs alternate behind the four heads: Body0 is child 4, Legs0 5, Body1 6 and
    // Legs1 7, and the special head follows as 8. The arrows below and two of the cases use 6 and
    // 7 directly.
    for (int i = 0; i < 2; ++i) {
        common.push_back(Part("Body" + std::to_string(i), "PickBody" + std::to_string(i)));
        common.push_back(Part("Legs" + std::to_string(i), "PickLegs" + std::to_string(i)));
    }
    common.push_back(Part("HeadSpecial", "PickHead7Special", {{"packet", 1}}));
    // The tutorial's arrows on body 1 and legs 1, hidden.
    for (std::size_t i : {6u, 7u}) {
        json arrow = Named("TutorialArrow", json::array({ClipsOf({"Bob"})}));
        arrow["active"] = false;
        // Goes behind the pick node as child 1. OnCommon counts on the pick node staying child 0.
        common[i]["children"].push_back(arrow);
    }
    json pick = {{"type", "PartsPick"},
                 {"scrollObjectCommon", "PartsPick/Common"},
                 {"scrollObjectEpic", "PartsPick/Epic"},
                 {"heads", json::array()},
                 {"bodies", {"PartsPick/Common/Body0", "PartsPick/Common/Body1"}},
                 {"legs", {"PartsPick/Common/Legs0", "PartsPick/Common/Legs1"}}};
    // Only heads 0 to 3 are listed; the special head stands on the strip without an entry in the
    // heads.
    for (int i = 0; i < 4; ++i) pick["heads"].push_back("PartsPick/Common/Head" + std::to_string(i));
    // The common strip is child 0 and the epic strip child 1, which OnCommon and the case that
    // moves a body rely on.
    json screen = Named("PartsPick", {pick}, {Named("Common", json::array(), common), Named("Epic")});
    return json{{"nodes", json::array({screen})}};
}

// Looks a part up by its own name but returns the pick node below it, so a case that sets \"name\"
// renames the pick node and leaves the part findable.
json& OnCommon(json& doc, const std::string& part) {
    for (json& c : doc["nodes"][0]["children"][0]["children"])
        if (c["name"] == part) return c["children"][0];
    ADD_FAILURE() << "no part " << part;
    return doc;
}

class SpecialPartsCheck : public GameTest, public ::testing::WithParamInterface<NamedCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // These parts have no badge, lock or icon, and the screen has no preview frame or holder.
        // Other checks would report that and bury the one line a case expects.
        for (const std::string& name : SceneChecks::Names())
            if (name != SPECIAL_PARTS_CHECK) SceneChecks::Remove(name);
    }
};

TEST_P(SpecialPartsCheck, NamesTheStripFault) {
    const NamedCase& c = GetParam();
    InstallSceneLoader(engine);
    json doc = StripsScreen();
    if (c.fault) c.fault(doc);
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "Level1");
    EXPECT_TRUE(OneProblemLike(problems, c.line)) << JoinProblems(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Strips, SpecialPartsCheck,
    ::testing::Values(
        NamedCase{"EveryPartInPlace", {}, ""},
        NamedCase{"NoSpecialHead",
                  [](json& d) { OnCommon(d, "HeadSpecial")["name"] = "PickHead7"; },
                  "node \"PartsPick/Common\", component PartsPick, field \"scrollObjectCommon\": "
                  "the common strip holds one special head (a pick node containing \"Head\" and "
                  "\"Special\"), this one 0"},
        NamedCase{"ASpecialBody",
                  [](json& d) { OnCommon(d, "Body0")["name"] = "PickBody0Special"; },
                  "node \"PartsPick/Common/Body0/PickBody0Special\", component PartProperties: "
                  "only the special head's pick node"},
        NamedCase{"TheSpecialHeadInAPacket",
                  [](json& d) { OnCommon(d, "HeadSpecial")["components"][0]["packet"] = 3; },
                  "field \"packet\": the special head is always available: packet 0 or 1, this "
                  "one 3"},
        NamedCase{
            "TheSpecialHeadInTheStore",
            [](json& d) { OnCommon(d, "HeadSpecial")["components"][0]["storePartIndex"] = 2; },
            "field \"storePartIndex\": the special head is always available"},
        NamedCase{"TheSpecialHeadAtTheCentre",
                  [](json& d) { OnCommon(d, "HeadSpecial")["name"] = "PickHead0Special"; },
                  "the special head's name contains neither \"Head3\" nor \"Head0\""},
        NamedCase{"NoStartHead", [](json& d) { OnCommon(d, "Head3")["name"] = "PickHead3a"; },
                  "one pick node named exactly \"PickHead3\", previewed first, this one 0"},
        NamedCase{"TheTutorialBodyOnTheEpicStrip",
                  [](json& d) {
                      json& screen = d["nodes"][0];
                      json& common = screen["children"][0]["children"];
                      for (std::size_t i = 0; i < common.size(); ++i)
                          if (common[i]["name"] == "Body1") {
                              // Copied to the epic strip before the erase below removes the
                              // original. The epic strip was built without children, so this
                              // assignment creates the entry.
                              screen["children"][1]["children"] = json::array({common[i]});
                              common.erase(i);
                              // The erase has moved the later parts down by one, so the search
                              // ends here instead of going on with a stale index.
                              break;
                          }
                      // The list entry follows the part to its new strip. With the old path the
                      // field would lead nowhere, and the problem would be another one than the
                      // wrong strip.
                      screen["components"][0]["bodies"][1] = "PartsPick/Epic/Body1";
                  },
                  "node \"PartsPick/Epic/Body1\", component PartsPick, field \"bodies[1]\": the "
                  "tutorial's head 3, body 1 and legs 1 lie on the common strip"},
        NamedCase{"TheTutorialLegsWithoutArrow",
                  [](json& d) {
                      // Child 7 of the common strip is Legs1, and its child 1 is the arrow. The
                      // arrow keeps its name and loses its Animation, which shows that the name
                      // alone does not satisfy the check.
                      json& legs = d["nodes"][0]["children"][0]["children"][7];
                      legs["children"][1]["components"] = json::array();
                  },
                  "node \"PartsPick/Common/Legs1\", component PartsPick, field \"legs[1]\": the "
                  "tutorial's body 1 and legs 1 hold an animated node whose name contains "
                  "\"Arrow\""},
        NamedCase{"TheTutorialBodyArrowShown",
                  [](json& d) {
                      // Child 6 is Body1 and its child 1 the arrow; every other entry stays as
                      // built, so being shown is the only fault.
                      d["nodes"][0]["children"][0]["children"][6]["children"][1]["active"] = true;
                  },
                  "node \"PartsPick/Common/Body1/TutorialArrow\", component PartsPick, field "
                  "\"bodies[1]\": the tutorial's arrow is hidden until the tutorial shows it"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

json Sprite() { return json{{"type", "SpriteRenderer"}}; }

// A screen with one hands part holding all it must: its power icon first, its badge, its
// lock, its two arms and its pick node.
json HandsScreen() {
    // The order carries meaning: the power icon comes before the badge, and the last case swaps
    // children 0 and 1 to break that. In the lock the sprite is component 1, which another case
    // erases.
    json kids = json::array(
        {Named("PowerIcon", json::array({Sprite(), ClipsOf({"ShowPowerIcon", "HidePowerIcon"})})),
         Named("NewIndicator", json::array({Sprite(), ClipsOf({"Pulse"})})),
         Named("Lock", json::array({json{{"type", "PartLock"}}, Sprite()})), Named("Arm_Left"),
         Named("Arm_Right"),
         Named("PickHands0", json::array({json{{"type", "PartProperties"}},
                                          json{{"type", "BoxCollider"}, {"isTrigger", true}}}))});
    // The inner braces make a list with one path, not a single text, so the part is reported as
    // \"hands[0]\".
    json pick = {{"type", "PartsPick"}, {"hands", {"PartsPick/Hands0"}}};
    json screen =
        Named("PartsPick", json::array({pick}), json::array({Named("Hands0", json::array(), kids)}));
    return json{{"nodes", json::array({screen})}};
}

json& HandsChildren(json& doc) { return doc["nodes"][0]["children"][0]["children"]; }

// Returns a reference into the document like ChildNamed, but one level deeper, among the children
// of the hands part.
json& HandsChild(json& doc, const std::string& name) {
    for (json& c : HandsChildren(doc))
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return doc;
}

class PartNodesCheck : public GameTest, public ::testing::WithParamInterface<NamedCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The screen has no strips, holder or preview frame, so only the check of a part's own
        // nodes can pass on the faultless scene.
        for (const std::string& name : SceneChecks::Names())
            if (name != PART_NODES_CHECK) SceneChecks::Remove(name);
    }
};

TEST_P(PartNodesCheck, NamesWhatThePartLacks) {
    const NamedCase& c = GetParam();
    InstallSceneLoader(engine);
    json doc = HandsScreen();
    if (c.fault) c.fault(doc);
    EXPECT_TRUE(OneProblemLike(CheckScene(engine, doc, "Level4"), c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PartNodesCheck,
    ::testing::Values(
        NamedCase{"EverythingThere", {}, ""},
        NamedCase{"NoBadge", [](json& d) { HandsChild(d, "NewIndicator")["name"] = "Badge"; },
                  "node \"PartsPick/Hands0\", component PartsPick, field \"hands[0]\": a part "
                  "holds a node containing \"NewIndicator\" with an Animation and a default clip"},
        NamedCase{"AHiddenLock", [](json& d) { HandsChild(d, "Lock")["active"] = false; },
                  "field \"hands[0]\": a part holds a shown PartLock node with a sprite"},
        NamedCase{"ALockWithoutItsSprite",
                  [](json& d) { HandsChild(d, "Lock")["components"].erase(1); },
                  "node \"PartsPick/Hands0/Lock\", component PartsPick, field \"hands[0]\": a "
                  "part holds a shown PartLock node with a sprite"},
        NamedCase{"TwoLeftArms",
                  [](json& d) {
                      // The second left arm lies below the lock, not beside the first. The
                      // expected count of 2 therefore shows that the whole subtree is searched and
                      // not just the direct children.
                      HandsChild(d, "Lock")["children"] = json::array({Named("Arm_Left")});
                  },
                  "a hands part holds one node named exactly \"Arm_Left\", this one 2"},
        NamedCase{"NoRightArm", [](json& d) { HandsChild(d, "Arm_Right")["name"] = "ArmRight"; },
                  "a hands part holds one node named exactly \"Arm_Right\", this one 0"},
        NamedCase{"AnAnimatedHandsNode",
                  [](json& d) {
                      // Set on the part's own node, above the power icon's Animation. The test
                      // accepts one problem only, so this must not be reported a second time as a
                      // wrong first Animation.
                      d["nodes"][0]["children"][0]["components"] =
                          json::array({ClipsOf({"Wave"})});
                  },
                  "a hands part's node has no Animation"},
        NamedCase{"TheBadgeBeforeTheIcon",
                  [](json& d) { std::swap(HandsChildren(d)[0], HandsChildren(d)[1]); },
                  "node \"PartsPick/Hands0/NewIndicator\", component PartsPick, field "
                  "\"hands[0]\": the first shown Animation under a hands part is its power "
                  "icon"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
