/*
 * Runs the race scene checks over a small JSON scene in which they report nothing, then over the
 * same scene with something broken, and compares the report with the text expected. Scene() builds
 * a new document for each test, and the parameterized cases edit it in place before CheckScene
 * reads it. Many edits pick components, children and clips by index, so they rely on the order in
 * which Scene() lists them. The scene name given to CheckScene counts too: as "Menu" the racer's
 * missing lists pass, as "Level2" they are reported. The last test runs CheckScenes over a
 * temporary asset folder instead.
 */
#include "race/RaceSceneChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "base/PeopleSceneChecks.h"
#include "game/GameSceneChecks.h"
#include "game/GameTestSupport.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

namespace mf::test {
namespace {

using nlohmann::json;

// A {} passed for the components arrives as a JSON null, which is turned into an empty array so
// that a node always has a "components" array. "children" is left out when there are none, so a
// leaf has no such key.
json Node(const std::string& name, json components = json::array(), json children = json::array()) {
    if (!components.is_array()) components = json::array();
    json n = {{"name", name}, {"components", std::move(components)}};
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

json Trigger() {
    return json{{"type", "BoxCollider"}, {"isTrigger", true}};
}

// The clip lasts one second and has no tracks: the checks here need its name and, for "Punch", its
// event, whose time of 0.5 lies within that second. "events" is written only when there are some.
json Clip(const std::string& name, json events = json::array()) {
    json c = {{"name", name}, {"length", 1.0}, {"tracks", json::array()}};
    if (!events.empty()) c["events"] = std::move(events);
    return c;
}

// The type of the value declares the type of the parameter: false makes a flag, 1.0 a float. The
// racer's check looks for both the name and the type, so turning "Speed" into true is a fault of
// its own.
json RacerParameters() {
    json p = json::object();
    for (const char* b : {"Run", "Swim", "Climb", "Fly", "Punch", "Walk", "Hang", "Jump", "Sit",
                          "Idle", "Cry", "Celebrate", "Base"})
        p[b] = false;
    p["Speed"] = 1.0;
    return p;
}

// A track piece of each kind that needs something around it, a person with a claim sign, and
// a racer whose model, packets and clips are all there.
json Scene() {
    // The volume is component 0 and the Wall component 1; a case removes the Wall by that index.
    // BotPos1 has to lie below the wall, since a lane claim beside it is reported.
    json wall = Node("Wall1", {Trigger(), json{{"type", "Wall"}}}, {Node("BotPos1", {Trigger()})});
    // Sparks must stay the first child, because a case removes the effect with erase(0). Chair0
    // stands two levels below the Hacking node, through Place0; directly under the spot it would
    // be reported.
    json spot = Node(
        "Spot",
        {json{{"type", "Hacking"}}, json{{"type", "Animation"}, {"clips", {Clip("Blink")}}}},
        {Node("Sparks", {json{{"type", "ParticleEffect"}}}), Node("HackingSpotStart1", {Trigger()}),
         Node("Place0", {}, {Node("Chair0", {Trigger()})})});
    // The path in "bricksCount" starts at the root node, so it holds only while this node is named
    // Person3 and is placed under Track. ClaimBricks finds its PeopleController further up, on the
    // person itself.
    json person = Node(
        "Person3",
        {json{{"type", "PeopleController"}, {"bricksCount", "Track/Person3/BrickSign/Count"}},
         json{{"type", "Animator"},
              {"parameters",
               {{"excited", false},
                {"danceHipHop", false},
                {"danceRumba", false},
                {"jump", false}}}}},
        {Node("BrickSign", {},
              {Node("Count", {json{{"type", "TextLabel3D"}}}), Node("ClaimBricks", {Trigger()})})});
    // The Animator is component 0 and the listener component 1, as the cases index them. The
    // listener is what receives the clip's "HitEffectRight" event, so the two have to be on the
    // same node.
    json model = Node(
        "Model", {json{{"type", "Animator"},
                       {"parameters", RacerParameters()},
                       {"clips", {Clip("Punch", {{{"time", 0.5}, {"method", "HitEffectRight"}}})}}},
                  json{{"type", "AnimationListenner"}}});
    json packet = Node("Packet", {json{{"type", "Animation"}, {"clips", {Clip("PacketEnd")}}}});
    // Packets start hidden: without this entry the node counts as shown and is reported.
    packet["active"] = false;
    json home =
        Node("PacketHome",
             {json{{"type", "Animation"}, {"clips", {Clip("Open"), Clip("PacketHomeEnd")}}}});
    home["active"] = false;
    // Model has to be a direct child and the first one, since a case removes it as child 0.
    // TfObject lies two levels below Rot, the node that "rotObject" names.
    json racer =
        Node("Racer",
             {json{{"type", "MainCharacter"},
                   {"packet", "Racer/Packet"},
                   {"packetHome", "Racer/PacketHome"},
                   {"rotObject", "Racer/Rot"}}},
             {model, packet, home, Node("Rot", {}, {Node("Turn", {}, {Node("TfObject")})})});
    // HackingSpotEnd stands directly under the track and passes there, unlike a HackingSpotStart
    // volume, which needs a Hacking above it.
    json track = Node("Track", {}, {wall, spot, Node("HackingSpotEnd", {Trigger()}), person});
    json ui = json::array({json{{"type", "RectTransform"}}, json{{"type", "Image"}}});
    // The knob is a child of the ring, and the "handle" path says so too; both have to change
    // together if the knob moves.
    json stick = Node(
        "Stick",
        {json{{"type", "Joystick"}, {"joystick", "Stick/Ring"}, {"handle", "Stick/Ring/Knob"}}},
        {Node("Ring", ui, {Node("Knob", ui)})});
    return json{{"nodes", json::array({track, racer, stick})}};
}

// Walks down by child names and returns a reference into the document, so edits made through it
// change the scene under test. The reference goes stale once an array that holds the node grows or
// shrinks. If two children share a name, the last one is taken.
json& At(json& node, std::initializer_list<const char*> path) {
    json* n = &node;
    for (const char* name : path) {
        json* next = nullptr;
        for (json& c : (*n)["children"])
            if (c["name"] == name) next = &c;
        if (!next) {
            ADD_FAILURE() << "no child " << name;
            // ADD_FAILURE marks the test as failed but does not stop it, and a reference has to be
            // returned, so the caller goes on with the node it started from.
            return node;
        }
        n = next;
    }
    return *n;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. An empty fault leaves the scene as Scene() builds it.
struct FaultCase {
    const char* name;
    std::function<void(json& doc)> fault;
    const char* line;  // a part of the one line expected; "" for none
};

class RaceSceneCheck : public GameTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The person here stands for a claim volume's owner; its signs are the people's test's.
        SceneChecks::Remove(PEOPLE_TIMER_CHECK);
    }
};

// The scene is checked as "Menu", where the racer's lists may be missing; under a level's name
// those would add lines to the one that a case expects.
TEST_P(RaceSceneCheck, NamesTheFaultMadeOnItsNode) {
    const FaultCase& c = GetParam();
    InstallSceneLoader(engine);
    json doc = Scene();
    if (c.fault) c.fault(doc);
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "Menu");
    EXPECT_TRUE(OneProblemLike(problems, c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RaceSceneCheck,
    ::testing::Values(
        FaultCase{"EverythingWhereItIsLookedFor", {}, ""},
        FaultCase{"TheWallOnAHolderAboveItsVolume",
                  [](json& d) {
                      // BotPos1 goes along with the Wall, as it would otherwise be a lane claim
                      // without a wall and add a second line. The edits through the reference come
                      // before the push_back, which may move the nodes and leave the reference
                      // dangling.
                      json& wall = At(Root(d, "Track"), {"Wall1"});
                      wall["components"].erase(1);
                      wall.erase("children");
                      d["nodes"].push_back(Node("Holder", {json{{"type", "Wall"}}}));
                  },
                  "\"Track/Wall1\", component BoxCollider: a \"Wall\" volume carries the Wall"},
        FaultCase{
            "ALaneClaimBesideItsWall",
            [](json& d) { Root(d, "Track")["children"].push_back(Node("BotPos2", {Trigger()})); },
            "\"Track/BotPos2\", component BoxCollider: a \"BotPos\" volume"},
        FaultCase{"AHackingStartOutsideAnySpot",
                  [](json& d) {
                      Root(d, "Track")["children"].push_back(
                          Node("HackingSpotStart0", {Trigger()}));
                  },
                  "\"Track/HackingSpotStart0\", component BoxCollider: no Hacking"},
        FaultCase{"AChairOneLevelBelowItsSpot",
                  [](json& d) {
                      At(Root(d, "Track"), {"Spot"})["children"].push_back(
                          Node("Chair1", {Trigger()}));
                  },
                  "\"Track/Spot/Chair1\", component BoxCollider: a \"Chair\" volume stands two"},
        FaultCase{
            "AHackingSpotWithoutItsEffect",
            [](json& d) {
                json& spot = At(Root(d, "Track"), {"Spot"});
                spot["children"].erase(0);
            },
            "\"Track/Spot\", component Hacking: no particle effect among the spot's children"},
        FaultCase{"APoolPetsOfferReadAsAPool",
                  [](json& d) {
                      // "Earlier" does not mean the position in the name, where "GetPets" comes
                      // first and "Pool" second.
                      Root(d, "Track")["children"].push_back(Node("GetPetsPool", {Trigger()}));
                  },
                  "\"Track/GetPetsPool\", component BoxCollider: the name holds two contact "
                  "words, \"Pool\" and \"GetPets\": it is read as \"Pool\", the earlier"},
        FaultCase{"AWordInsideTheWordRead",
                  [](json& d) {
                      // The name starts with "GetPets" like the case above, yet it does not count
                      // as ambiguous and no line is expected.
                      Root(d, "Track")["children"].push_back(Node("GetPetsWater", {Trigger()}));
                  },
                  ""},
        FaultCase{"AClaimVolumeWithoutAPerson",
                  [](json& d) {
                      Root(d, "Track")["children"].push_back(Node("ClaimDiamonds", {Trigger()}));
                  },
                  "\"Track/ClaimDiamonds\", component BoxCollider: no PeopleController"},
        FaultCase{"ARacerAnimatorWithoutSwim",
                  [](json& d) {
                      At(Root(d, "Racer"), {"Model"})["components"][0]["parameters"].erase("Swim");
                  },
                  "\"Racer/Model\", component Animator, field \"parameters\": the racer sets "
                  "parameters this animator does not declare: \"Swim\""},
        FaultCase{"TheModelOneLevelDown",
                  [](json& d) {
                      json& racer = Root(d, "Racer");
                      // The model is copied before child 0 is erased; a reference would then refer
                      // to the next child, the packet.
                      json model = At(racer, {"Model"});
                      racer["children"].erase(0);
                      racer["children"].push_back(Node("Holder", {}, {model}));
                  },
                  "\"Racer/Holder/Model\", component Animator: the racer's animated model is a "
                  "direct child"},
        FaultCase{"AKnobBesideItsRing",
                  [](json& d) {
                      json& stick = Root(d, "Stick");
                      // The knob is copied before the ring loses its children. "handle" is then
                      // pointed at the new place, so the path still leads to a node and the fault
                      // left is that the knob is outside the ring.
                      json knob = At(stick, {"Ring", "Knob"});
                      At(stick, {"Ring"}).erase("children");
                      stick["children"].push_back(knob);
                      stick["components"][0]["handle"] = "Stick/Knob";
                  },
                  "\"Stick\", component Joystick, field \"handle\": the joystick needs its ring"},
        FaultCase{"SpeedDeclaredAsAFlag",
                  [](json& d) {
                      At(Root(d, "Racer"), {"Model"})["components"][0]["parameters"]["Speed"] =
                          true;
                  },
                  "\"Speed\" (float)"},
        FaultCase{"NoCameraHolderBelowTheTurningNode",
                  [](json& d) {
                      At(Root(d, "Racer"), {"Rot", "Turn", "TfObject"})["name"] = "Holder";
                  },
                  "\"Racer/Rot\", component MainCharacter, field \"rotObject\": no node whose "
                  "name contains \"TfObject\""},
        FaultCase{
            "APacketShownInTheData",
            [](json& d) { At(Root(d, "Racer"), {"Packet"}).erase("active"); },
            "\"Racer/Packet\", component MainCharacter, field \"packet\": a packet is hidden"},
        FaultCase{"APacketWithoutItsEndClip",
                  [](json& d) {
                      At(Root(d, "Racer"), {"Packet"})["components"][0]["clips"][0]["name"] = "End";
                  },
                  "\"Racer/Packet\", component Animation: no clip \"PacketEnd\""},
        FaultCase{"APunchEventNoComponentReceives",
                  [](json& d) {
                      At(Root(d, "Racer"),
                         {"Model"})["components"][0]["clips"][0]["events"][0]["method"] =
                          "HitEffectMiddle";
                  },
                  "\"Racer/Model\", component Animator, field \"clips\": clip \"Punch\" calls "
                  "\"HitEffectMiddle\", which no component on this node has"},
        FaultCase{"TheModelWithoutItsListener",
                  [](json& d) {
                      json& model = At(Root(d, "Racer"), {"Model"});
                      model["components"].erase(1);
                      // The clips go with the listener: otherwise the "Punch" event would have no
                      // receiver on the node, and that would be a second line.
                      model["components"][0].erase("clips");
                  },
                  "\"Racer/Model\", component Animator: the racer's animated model carries the "
                  "AnimationListenner"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

// The people timer check is not removed here as it is in RaceSceneCheck, so the tests filter the
// problems by field or component instead of counting them all.
class RaceSceneCheckOfLevel1 : public GameTest {};

// The first level's three packet picks, told apart by the digit in their names: one named
// for another's place is a line of its own.
TEST_F(RaceSceneCheckOfLevel1, APacketPickNamedForAnotherPlaceIsNamed) {
    InstallSceneLoader(engine);
    json doc = Scene();
    json& racer = Root(doc, "Racer");
    json picks = json::array();
    // Entry 0 has the right digit, while entries 1 and 2 hold PacketPick2 and PacketPick1, so two
    // lines are expected, the first for packetPicks[1].
    for (const char* name : {"PacketPick0", "PacketPick2", "PacketPick1"}) {
        racer["children"].push_back(Node(name));
        picks.push_back(std::string("Racer/") + name);
    }
    racer["components"][0]["packetPicks"] = picks;
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "Level1");
    std::vector<std::string> lines;
    // A match at position 0 is a prefix test, which takes in indexed fields such as
    // "packetPicks[1]".
    for (const SceneProblem& p : problems)
        if (p.field.rfind("packetPicks", 0) == 0) lines.push_back(p.Text());
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("node \"Racer/PacketPick2\", component MainCharacter, field "
                            "\"packetPicks[1]\": a packet pick's name contains \"PacketPick\" "
                            "and the digit 1"),
              std::string::npos)
        << lines[0];
}

// In a level the racer's lists are as long as the catalogue and the packets: this racer has
// none, so each list is a line, and its body has no skinned renderer.
TEST_F(RaceSceneCheckOfLevel1, EachRacerListOfTheWrongLengthIsALine) {
    InstallSceneLoader(engine);
    json doc = Scene();
    // Both paths lead to a node that exists, so the length of the list is its one fault.
    Root(doc, "Racer")["components"][0]["headItems"] = {"Racer/Rot", "Racer/Rot"};
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "Level2");
    std::vector<std::string> fields;
    for (const SceneProblem& p : problems)
        if (p.component == "MainCharacter") fields.push_back(p.field);
    // The vectors are compared in order, so this is also the order in which the check reports the
    // fields. "packetPicks" is absent: the missing picks are no fault in "Level2".
    const std::vector<std::string> expected{
        "headItems", "bodyItems", "handsItemsR", "handsItemsL", "legsItemsR",     "legsItemsL",
        "meshes",    "parts0",    "parts1",      "parts2",      "inGameCharacter"};
    EXPECT_EQ(fields, expected) << JoinProblems(problems);
    for (const SceneProblem& p : problems) {
        if (p.field == "headItems") {
            EXPECT_EQ(p.message, "holds 8 entries, this one 2");
        }
    }
}

// The looks the game loads by path, checked once with the start-up scene: each one missing is
// a line of its own.
class ResourceSceneCheck : public GameTest {};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(ResourceSceneCheck, NamesEachMaterialAndPictureMissing) {
    TempAssets assets;
    assets.Scene("Startup", R"({"nodes": []})");
    // These are the character materials that exist in the temporary folder. Hand3 is left out on
    // purpose and should be reported; Face5 is left out as well and should not be.
    const std::string kept[] = {
        "Face1", "Face2", "Face3", "Face4", "Face6", "Face7", "Body1", "Body2", "Body3", "Body4",
        "Body5", "Body6", "Body7", "Body8", "Arm1",  "Arm2",  "Arm3",  "Arm4",  "Arm5",  "Arm6",
        "Hand4", "Hand5", "Hand6", "Leg1",  "Leg2",  "Leg3",  "Leg4",  "Leg5",  "Leg6"};
    for (const std::string& m : kept)
        WriteFile(std::filesystem::path(assets.Dir()) / "materials" / "Character" / (m + ".json"),
                  R"({"color": "#808080"})");
    WriteFile(std::filesystem::path(assets.Dir()) / "materials" / "Transparent.json",
              R"({"color": [1, 1, 1, 0], "transparent": true})");
    std::vector<std::string> lines;
    // The nearly empty asset folder may give other problems too; the word " load" picks out those
    // about looks loaded by path.
    for (const SceneProblem& p : CheckScenes(assets.Dir()))
        if (p.message.find(" load") != std::string::npos) lines.push_back(p.Text());
    // Face 5 is never loaded, Hand 3 is; no part-unlocked picture is there.
    ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(lines);
    for (int n = 0; n < 6; ++n)
        EXPECT_NE(lines[std::size_t(n)].find("the part-unlocked panel loads the sprite \"UI/part" +
                                             std::to_string(n) + "\""),
                  std::string::npos)
            << lines[std::size_t(n)];
    EXPECT_NE(lines[6].find("the racers load the material \"Materials/Character/Hand3\""),
              std::string::npos)
        << lines[6];
}

}  // namespace
}  // namespace mf::test
