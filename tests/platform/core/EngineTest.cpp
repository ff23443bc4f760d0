#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include "TestComponents.h"

namespace mf::test {
namespace {

// A tree to change: Root / Child (with a Recorder), Root / Other; everything up to date.
class StructureVersion : public ::testing::Test {
public:
    Engine engine;
    SceneNode* root = SceneNode::Create("Root");
    SceneNode* child = SceneNode::Create("Child", root);
    SceneNode* other = SceneNode::Create("Other", root);
    Recorder* recorder = child->AddComponent<Recorder>();
    void SetUp() override { engine.Step(0.02f); }
};

struct StructureCase {
    const char* name;
    void (*apply)(StructureVersion& t);
    bool counts;  // whether the change is one of structure
};

void PrintTo(const StructureCase& c, std::ostream* os) {
    *os << c.name;
}

class StructureChanges : public StructureVersion,
                         public ::testing::WithParamInterface<StructureCase> {};

// What decides which nodes and components take part in a frame moves the structure version on
// by the end of the frame it happened in; poses, names, fields, and asking for the state a node
// or component already has do not.
TEST_P(StructureChanges, OnlyAChangeOfWhatTakesPartCountsAsStructure) {
    const std::uint64_t before = Engine::StructureVersion();
    GetParam().apply(*this);
    engine.Step(0.02f);
    EXPECT_EQ(Engine::StructureVersion() != before, GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StructureChanges,
    ::testing::Values(
        StructureCase{"NodeHidden", [](StructureVersion& t) { t.child->SetActive(false); }, true},
        StructureCase{"ParentHidden", [](StructureVersion& t) { t.root->SetActive(false); }, true},
        StructureCase{"ComponentDisabled",
                      [](StructureVersion& t) { t.recorder->SetEnabled(false); }, true},
        StructureCase{"ComponentAdded",
                      [](StructureVersion& t) { t.other->AddComponent<Recorder>(); }, true},
        StructureCase{"ComponentDestroyed",
                      [](StructureVersion& t) { t.engine.Destroy(t.recorder); }, true},
        StructureCase{"NodeDestroyed", [](StructureVersion& t) { t.engine.Destroy(t.other); },
                      true},
        StructureCase{"NodeCreated", [](StructureVersion& t) { SceneNode::Create("New", t.other); },
                      true},
        StructureCase{"NodeReparented", [](StructureVersion& t) { t.child->SetParent(t.other); },
                      true},
        StructureCase{"NodeCopied", [](StructureVersion& t) { t.engine.Instantiate(*t.child); },
                      true},
        StructureCase{"RootKeptAcrossLoads",
                      [](StructureVersion& t) { t.engine.KeepAcrossLoads(t.root); }, true},
        StructureCase{"NodeMoved",
                      [](StructureVersion& t) {
                          t.child->SetPosition({1, 2, 3});
                      },
                      false},
        StructureCase{"NodeRenamed", [](StructureVersion& t) { t.child->SetName("Renamed"); },
                      false},
        StructureCase{"FieldSet", [](StructureVersion& t) { t.recorder->value = 7; }, false},
        StructureCase{"ActiveNodeActivated", [](StructureVersion& t) { t.child->SetActive(true); },
                      false},
        StructureCase{"EnabledComponentEnabled",
                      [](StructureVersion& t) { t.recorder->SetEnabled(true); }, false}),
    [](const ::testing::TestParamInfo<StructureCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace mf::test
