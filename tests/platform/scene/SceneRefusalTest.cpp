/*
 * Feeds broken scene and prefab files to the loader and checks that they are refused whole, with
 * messages that name the file, node and field at fault. Most cases are rows of a table: a row's
 * scene and prefabs are written to a temporary folder, the loader is pointed at it, and the
 * returned error is searched for the expected parts. Further tests cover several problems in one
 * file, names that cannot be scene names, and randomly damaged copies of a valid scene. The loader
 * must be installed for a folder before loading from it, while the files themselves may be
 * rewritten between loads.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"

namespace mf {
namespace {

using test::TempAssets;

// A scene that must be refused whole, and what the message must say (file, node, field).
struct Refusal {
    // Used only as the trace text when a row fails.
    const char* name;
    // Text of scenes/Case.json. A null pointer stands for the text DeepScene generates, which is
    // not the same as "", the empty file.
    const char* scene;
    // Maps a prefab's name to the text of its file, written to the prefabs folder under that name.
    std::map<std::string, std::string> prefabs;
    // Parts that must all occur somewhere in the error. Their order is not checked, and the
    // message may say more.
    std::vector<std::string> says;
};

// Valid by itself, so in the override rows only the override can be at fault. The root has a
// FieldBag and Lid has none, which the row about a missing component relies on. It must stay above
// REFUSALS: the table copies this string while it is initialized, and globals of one source file
// are initialized in the order they are defined.
const std::string FINE_PREFAB = R"({"name": "Box", "components": [{"type": "FieldBag", "target": "./Lid"}],
                                     "children": [{"name": "Lid"}]})";

const Refusal REFUSALS[] = {
    {"malformed JSON", "{\"nodes\": [\n  {\"name\": \"A\",,}\n]}", {},
     {"scenes/Case.json: line 2, column 16: expected a key in double quotes, found ','"}},
    {"truncated file", "{\"nodes\": [{\"name\": \"A\"", {}, {"scenes/Case.json: line 1, column 24: expected ',' or '}', found the end of the data"}},
    {"empty file", "", {}, {"scenes/Case.json: line 1, column 1"}},
    {"not an object", "[1, 2]", {}, {"scenes/Case.json: expected an object with a \"nodes\" list"}},
    {"nodes not a list", R"({"nodes": {"name": "A"}})", {}, {"field \"nodes\": expected a list of nodes"}},
    {"unknown top-level key", R"({"nodes": [], "node": []})", {}, {"field \"node\": unknown key"}},
    {"node without name", R"({"nodes": [{"name": "A", "children": [{"position": [0, 0, 0]}]}]})", {},
     {"node \"A\", field \"children\": entry 0: a node needs a \"name\""}},
    {"name with a slash", R"({"nodes": [{"name": "A/B"}]})", {}, {"field \"nodes\": entry 0: a node needs a \"name\""}},
    {"unknown node key", R"({"nodes": [{"name": "A", "postion": [1, 2, 3]}]})", {},
     {"node \"A\", field \"postion\": unknown key"}},
    {"unknown component", R"({"nodes": [{"name": "A", "children": [{"name": "B",
        "components": [{"type": "BoxColider"}]}]}]})", {},
     {"scenes/Case.json: node \"A/B\", component BoxColider: no such component type"}},
    {"component without type", R"({"nodes": [{"name": "A", "components": [{"count": 1}]}]})", {},
     {"node \"A\", field \"components\": entry 0: expected an object with a \"type\""}},
    {"unknown field", R"({"nodes": [{"name": "Track", "children": [{"name": "Wall3",
        "components": [{"type": "FieldBag", "sped": 1}]}]}]})", {},
     {"scenes/Case.json: node \"Track/Wall3\", component FieldBag, field \"sped\": no such field",
      "FieldBag has: flag, count, speed"}},
    {"wrong type: vector", R"({"nodes": [{"name": "Track", "children": [{"name": "Wall3",
        "components": [{"type": "FieldBag", "offset": [1, 2]}]}]}]})", {},
     {"scenes/Case.json: node \"Track/Wall3\", component FieldBag, field \"offset\": expected an array of 3 numbers"}},
    {"wrong type: whole number", R"({"nodes": [{"name": "A", "components": [{"type": "FieldBag", "count": 1.5}]}]})", {},
     {"field \"count\": expected a whole number, found a fraction"}},
    {"whole number out of range", R"({"nodes": [{"name": "A", "components": [{"type": "FieldBag", "count": 99999999999}]}]})", {},
     {"field \"count\": whole number out of range"}},
    {"number out of range", R"({"nodes": [{"name": "A", "components": [{"type": "FieldBag", "speed": 1e300}]}]})", {},
     {"field \"speed\": number out of range"}},
    {"vector entry out of range", R"({"nodes": [{"name": "A", "position": [0, 1e39, 0]}]})", {},
     {"field \"position\": expected an array of 3 numbers"}},
    {"number too large for JSON", R"({"nodes": [{"name": "A", "position": [0, 1e400, 0]}]})", {},
     {"scenes/Case.json: "}},
    {"wrong type: enabled", R"({"nodes": [{"name": "A", "components": [{"type": "FieldBag", "enabled": 1}]}]})", {},
     {"field \"enabled\": expected true or false"}},
    {"wrong type: position", R"({"nodes": [{"name": "A", "position": "up"}]})", {},
     {"node \"A\", field \"position\": expected an array of 3 numbers"}},
    {"wrong type: reference", R"({"nodes": [{"name": "A", "components": [{"type": "FieldBag", "target": 3}]}]})", {},
     {"field \"target\": expected a node path, found a number"}},
    {"unknown layer", R"({"nodes": [{"name": "A", "layer": "Ignore Raycasts"}]})", {},
     {"node \"A\", field \"layer\": no layer named \"Ignore Raycasts\""}},
    {"layer out of range", R"({"nodes": [{"name": "A", "layer": 40}]})", {},
     {"field \"layer\": expected a layer name or a number from 0 to 31"}},
    {"missing node reference", R"({"nodes": [{"name": "Track", "components": [
        {"type": "FieldBag", "target": "Track/Wall9"}]}]})", {},
     {"node \"Track\", component FieldBag, field \"target\": reference \"Track/Wall9\" names no node"}},
    {"missing reference in a list", R"({"nodes": [{"name": "A", "components": [
        {"type": "FieldBag", "nodes": ["A", "B"]}]}]})", {},
     {"field \"nodes\": reference \"B\" names no node"}},
    {"node lacks the component", R"({"nodes": [{"name": "A", "components": [
        {"type": "FieldBag", "peer": "B"}]}, {"name": "B"}]})", {},
     {"node \"A\", component FieldBag, field \"peer\": reference \"B\": node \"B\" has no FieldBag"}},
    {"prefab path in a scene", R"({"nodes": [{"name": "A", "components": [{"type": "FieldBag", "target": "./B"}]}]})", {},
     {"reference \"./B\" names no node (\"./\" paths are for prefabs"}},
    {"scene path in a prefab", R"({"nodes": [{"prefab": "Box"}]})",
     {{"Box", R"({"name": "Box", "components": [{"type": "FieldBag", "target": "Box/Lid"}], "children": [{"name": "Lid"}]})"}},
     {"prefabs/Box.json: node \"Box\", component FieldBag, field \"target\": reference \"Box/Lid\" names no node "
      "(inside a prefab a path starts with \"./\"", "(prefab instance \"Box\" in "}},
    {"missing prefab", R"({"nodes": [{"name": "Track", "children": [{"prefab": "Carr", "name": "Car"}]}]})", {},
     {"node \"Track/Car\", field \"prefab\": no prefab \"Carr\"", "prefabs/Carr.json does not exist"}},
    {"prefab name leaving the folder", R"({"nodes": [{"prefab": "../scenes/Case"}]})", {},
     {"\"prefab\" needs a prefab name"}},
    {"prefab cycle", R"({"nodes": [{"prefab": "Loop1"}]})",
     {{"Loop1", R"({"name": "L1", "children": [{"prefab": "Loop2"}]})"},
      {"Loop2", R"({"name": "L2", "children": [{"prefab": "Loop1"}]})"}},
     {"prefabs/Loop2.json: node \"L2/Loop1\", field \"prefab\": prefab cycle: Loop1 -> Loop2 -> Loop1"}},
    {"prefab containing itself", R"({"nodes": [{"prefab": "Self"}]})",
     {{"Self", R"({"name": "Self", "children": [{"name": "In", "children": [{"prefab": "Self"}]}]})"}},
     {"prefab cycle: Self -> Self"}},
    {"broken prefab file", R"({"nodes": [{"name": "Track", "children": [{"prefab": "Bad"}]}]})",
     {{"Bad", "{\"name\": \"Bad\"\n \"children\": []}"}},
     {"prefabs/Bad.json: line 2, column 2: expected ',' or '}'", "(prefab of \"Track/Bad\" in "}},
    {"problem inside a prefab", R"({"nodes": [{"name": "Track", "children": [{"prefab": "Inner", "name": "Mine"}]}]})",
     {{"Inner", R"({"name": "Inner", "children": [{"name": "Arm", "components": [{"type": "FieldBag", "speed": "fast"}]}]})"}},
     {"prefabs/Inner.json: node \"Inner/Arm\", component FieldBag, field \"speed\": expected a number, found a text",
      "(prefab instance \"Track/Mine\" in "}},
    {"override of a missing node", R"({"nodes": [{"prefab": "Box", "overrides": [{"path": "Lidd", "active": false}]}]})",
     {{"Box", FINE_PREFAB}}, {"node \"Box\", field \"overrides\": path \"Lidd\" names no node of prefab Box"}},
    {"override of a missing component", R"({"nodes": [{"prefab": "Box", "overrides": [
        {"path": "Lid", "component": "FieldBag", "field": "count", "value": 2}]}]})",
     {{"Box", FINE_PREFAB}}, {"field \"overrides\": node \"Lid\" of prefab Box has no FieldBag"}},
    {"override of an unknown field", R"({"nodes": [{"prefab": "Box", "overrides": [
        {"path": ".", "component": "FieldBag", "field": "cont", "value": 2}]}]})",
     {{"Box", FINE_PREFAB}}, {"node \"Box\", component FieldBag, field \"cont\": no such field"}},
    {"override value of a wrong type", R"({"nodes": [{"prefab": "Box", "overrides": [
        {"path": ".", "component": "FieldBag", "field": "count", "value": "two"}]}]})",
     {{"Box", FINE_PREFAB}}, {"scenes/Case.json: node \"Box\", component FieldBag, field \"count\": expected a whole number"}},
    {"override reference to a missing node", R"({"nodes": [{"prefab": "Box", "overrides": [
        {"path": ".", "component": "FieldBag", "field": "target", "value": "Box/Nope"}]}]})",
     {{"Box", FINE_PREFAB}}, {"scenes/Case.json: node \"Box\", component FieldBag, field \"target\": reference \"Box/Nope\" names no node"}},
    {"override without a change", R"({"nodes": [{"prefab": "Box", "overrides": [{"path": "Lid"}]}]})",
     {{"Box", FINE_PREFAB}}, {"field \"overrides\": entry 0: an override sets"}},
    {"override with an unknown key", R"({"nodes": [{"prefab": "Box", "overrides": [{"path": "Lid", "activ": false}]}]})",
     {{"Box", FINE_PREFAB}}, {"entry 0: unknown key \"activ\""}},
    {"deep nesting", nullptr, {}, {"nodes nest deeper than 200 levels"}},
};

// Generates the text for the row without a scene. The innermost children list stays empty and each
// bracket is closed, so the JSON is well formed and only its depth can be the reason for the
// refusal.
std::string DeepScene() {
    std::string text = "{\"nodes\": [";
    // 220 nodes deep: within what the JSON reader takes, beyond what the builder does.
    for (int i = 0; i < 220; ++i) text += "{\"name\": \"N\", \"children\": [";
    // Closes in reverse order what a level opened: first its children list, then its node. The
    // last pair appended below closes the nodes list and the document.
    for (int i = 0; i < 220; ++i) text += "]}";
    return text + "]}";
}

// Installs no loader in SetUp, because each test points the engine at a folder of its own.
class SceneRefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterSceneTestComponents();
        test::Log().clear();
    }
    Engine engine;
};

// One engine serves the whole table, and neither it nor the log is reset between rows. If a row
// attached something, the rows after it would fail too, so look at the first failure.
TEST_F(SceneRefusalTest, EachBrokenSceneIsRefusedWholeWithFileNodeAndField) {
    for (const Refusal& r : REFUSALS) {
        SCOPED_TRACE(r.name);
        // A new folder for each row keeps prefabs apart: several rows define a different Box, and
        // the row about a missing prefab must not find leftovers. The folder goes away at the end
        // of the iteration, and the next one installs its own before loading.
        TempAssets assets;
        assets.Scene("Case", r.scene ? r.scene : DeepScene());
        for (const auto& [name, text] : r.prefabs) assets.Prefab(name, text);
        InstallSceneLoader(engine, assets.Dir());
        const std::string error = engine.LoadSceneNow("Case");
        EXPECT_FALSE(error.empty());
        for (const std::string& part : r.says) EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_TRUE(engine.Roots().empty());
        EXPECT_TRUE(test::Log().empty());
    }
}

// The file has four faults: the layer, the count, the unknown component type and the target. The
// target comes last in the list although it is written before the unknown component, because
// references are resolved after nodes and components have been read.
TEST_F(SceneRefusalTest, EveryProblemOfAFileIsListed) {
    TempAssets assets;
    assets.Scene("Case", R"({"nodes": [{"name": "A", "layer": "Nope",
        "components": [{"type": "FieldBag", "count": "x", "target": "Gone"}, {"type": "Nope"}]}]})");
    InstallSceneLoader(engine, assets.Dir());
    // Calls BuildScene directly to get the problems as separate records with their field and
    // component; LoadSceneNow would return one joined text.
    BuiltScene scene = BuildScene(engine, "Case");
    ASSERT_EQ(scene.problems.size(), 4u) << JoinProblems(scene.problems);
    EXPECT_EQ(scene.problems[0].field, "layer");
    EXPECT_EQ(scene.problems[1].field, "count");
    EXPECT_EQ(scene.problems[2].component, "Nope");
    EXPECT_EQ(scene.problems[3].field, "target");
}

TEST_F(SceneRefusalTest, MissingSceneAndBadSceneNames) {
    TempAssets assets;
    InstallSceneLoader(engine, assets.Dir());
    // A well-formed name without a file gets an error naming the path that was looked up.
    EXPECT_NE(engine.LoadSceneNow("Level99").find("scenes/Level99.json: no such file"), std::string::npos);
    // These are turned down for the name itself, with a different message: a step up out of the
    // folder, an absolute path, an empty name, a backslash, and a ".." behind a plausible first
    // part.
    for (const char* name : {"../prefabs/X", "/etc/passwd", "", "a\\b", "Level1.json/.."}) {
        SCOPED_TRACE(name);
        EXPECT_NE(engine.LoadSceneNow(name).find("is not a scene name"), std::string::npos);
    }
    EXPECT_TRUE(engine.Roots().empty());
}

// Broken copies of a good scene, cut short or with bytes changed: each is loaded or refused,
// never half-attached and never a crash.
TEST_F(SceneRefusalTest, MangledFilesNeverCrashOrHalfAttach) {
    TempAssets assets;
    // Uses "./Arm" and "." for nodes inside the prefab, in a single reference, a list and a fixed
    // array, so damage to the scene meets many kinds of resolution.
    assets.Prefab("Racer", R"({"name": "Racer", "components": [{"type": "FieldBag", "target": "./Arm",
        "peers": [".", "./Arm"], "slots": ["./Arm", ".", "."]}],
        "children": [{"name": "Arm", "components": [{"type": "FieldBag"}]}]})");
    // Two kinds of path meet here. An override's "path" is relative to the prefab, as in "Arm" or
    // ".", while reference values are scene paths that begin with the instance's name, as in
    // "P/Arm".
    const std::string good = R"({"nodes": [{"name": "Track", "layer": "UI", "position": [1, 2, 3],
        "components": [{"type": "FieldBag", "nodes": ["Track", "P/Arm"], "tint": [1, 0, 0]}],
        "children": [{"name": "W", "active": false}]},
        {"prefab": "Racer", "name": "P", "overrides": [{"path": "Arm", "component": "FieldBag",
         "field": "words", "value": ["a", "b"]}, {"path": ".", "component": "FieldBag",
         "field": "peers", "value": ["P", "P/Arm"]}]}]})";
    InstallSceneLoader(engine, assets.Dir());
    assets.Scene("Case", good);
    // The undamaged scene must load first. That shows later refusals come from the damage, and it
    // gives the engine a running scene that a refusal must leave alone.
    ASSERT_EQ(engine.LoadSceneNow("Case"), "");

    // The fixed seed gives the same damaged copies on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Mostly characters with a meaning in JSON, so that many copies stay close to valid. The last
    // two are a control character and the byte 0xff, which never occurs in UTF-8.
    const std::string junk = "{}[]\",:0-.e/ntfa\\\x01\xff";
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        std::string text = good;
        // Every fourth copy, 100 of the 400, is cut to a length from 0 to one less than the full
        // size, so at least the closing brace is lost.
        if (i % 4 == 0) {
            text.resize(random() % text.size());
        } else {
            // Makes one to three replacements: for i = 5, i % 3 is 2 and the loop runs three
            // times. A position can be drawn twice and a byte can be replaced by itself, so the
            // real change may be smaller.
            for (int k = 0; k <= i % 3; ++k) text[random() % text.size()] = junk[random() % junk.size()];
        }
        assets.Scene("Case", text);
        // Taken anew for each copy, because a copy that still loads replaces the running scene.
        // Comparing the pointers in order shows that the roots are the same nodes, not
        // equal-looking new ones.
        std::vector<SceneNode*> before;
        for (const auto& root : engine.Roots()) before.push_back(root.get());
        const std::string error = engine.LoadSceneNow("Case");
        // A copy may also load, for example when only a letter of a name changed; that is fine and
        // needs no further check.
        if (!error.empty()) {
            ++refused;
            std::vector<SceneNode*> after;
            for (const auto& root : engine.Roots()) after.push_back(root.get());
            EXPECT_EQ(after, before) << "a refused scene leaves the running one as it was: " << text;
        }
    }
    // The 100 cut copies lack their closing brace and are refused anyway, so passing this also
    // takes refusals among the copies with changed bytes.
    EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace mf
