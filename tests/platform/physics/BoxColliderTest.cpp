// Shape edits of a box that stands still: through its setters, through an animation track
// (a described-field write) and through Instantiate are all seen by the contacts.
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestKit.h"
#include "platform/anim/AnimTestKit.h"
#include "platform/anim/Animation.h"

namespace mf::test {
namespace {

using Lines = std::vector<std::string>;

// A volume at the origin and a listening mover standing at z = 3 (capsule radius 0.5, height
// 2: it reaches from z = 2.5 to 3.5), neither of which ever moves.
class ShapeEdits : public PhysicsFixture {
protected:
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {1, 1, 1}, true);
    BoxCollider* box = volume->GetComponent<BoxCollider>();
    SceneNode* mover = MakeMover("Mover", {0, 0, 3});
    ContactLog* listener = Listen(mover, "M");
    // The enters and exits of the step, stays left out.
    Lines Changes() {
        Lines out;
        for (const std::string& line : Take())
            if (line.find(":stay:") == std::string::npos) out.push_back(line);
        return out;
    }
};

struct EditCase {
    const char* name;
    std::function<void(BoxCollider&)> before;  // the box as it starts, not meeting the mover
    std::function<void(BoxCollider&)> reach;   // makes it meet the mover
    std::function<void(BoxCollider&)> leave;   // and not any more
};

class SetterEdits : public ShapeEdits, public ::testing::WithParamInterface<EditCase> {};

TEST_P(SetterEdits, AreSeenByAStandingMoverAtTheNextStep) {
    GetParam().before(*box);
    Step();
    EXPECT_EQ(Changes(), Lines{});
    GetParam().reach(*box);
    Step();
    EXPECT_EQ(Changes(), Lines{"M:enter:Volume"});
    Step();
    EXPECT_EQ(Take(), Lines{"M:stay:Volume"});
    GetParam().leave(*box);
    Step();
    EXPECT_EQ(Changes(), Lines{"M:exit:Volume"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SetterEdits,
                         ::testing::Values(
                             // Half of 6 is 3: the box's face reaches the capsule's axis.
                             EditCase{"Size", [](BoxCollider&) {},
                                      [](BoxCollider& b) {
                                          b.SetSize({6, 6, 6});
                                      },
                                      [](BoxCollider& b) {
                                          b.SetSize({4, 4, 4});
                                      }},  // face at 2, capsule from 2.5
                             EditCase{"Center", [](BoxCollider&) {},
                                      [](BoxCollider& b) {
                                          b.SetCenter({0, 0, 2.4f});
                                      },  // face at 2.9
                                      [](BoxCollider& b) {
                                          b.SetCenter({0, 0, 1.9f});
                                      }},  // face at 2.4
                             // Standing solid geometry never has contacts, even around a mover.
                             EditCase{"Trigger",
                                      [](BoxCollider& b) {
                                          b.SetSize({6, 6, 6});
                                          b.SetTrigger(false);
                                      },
                                      [](BoxCollider& b) { b.SetTrigger(true); },
                                      [](BoxCollider& b) { b.SetTrigger(false); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clip grows the box's size from 1 to 8 over the first second and shrinks it back over
// the next. The capsule is met while half the size is at least 2.5: the size is at least 5
// from 4/7 s (0.571) to 1 + 3/7 s (1.429). Frame n writes the clip at (n - 1) * 0.02 s and
// the fixed step of frame n + 1 sees it: the first write at or past 0.571 is at 0.58 (frame
// 30, heard in frame 31); the first below 5 again is at 1.44 (size 4.92; frame 73, heard in
// frame 74).
TEST_F(ShapeEdits, ATriggerResizedByAClipStartsAndEndsItsContactWithAStandingMover) {
    Animation* anim = volume->AddComponent<Animation>();
    anim->AddClip(ClipFrom(R"({"name": "Pulse", "length": 2, "tracks": [{"path": "",
        "component": "BoxCollider", "property": "size",
        "keys": [[0, [1, 1, 1]], [1, [8, 8, 8]], [2, [1, 1, 1]]]}]})"));
    ASSERT_TRUE(anim->Play());
    for (int frame = 1; frame <= 30; ++frame) {
        Step();
        ASSERT_EQ(Changes(), Lines{}) << "frame " << frame;
    }
    Step();
    EXPECT_EQ(Changes(), Lines{"M:enter:Volume"}) << "frame 31";
    for (int frame = 32; frame <= 73; ++frame) {
        Step();
        ASSERT_EQ(Changes(), Lines{}) << "frame " << frame;
    }
    Step();
    EXPECT_EQ(Changes(), Lines{"M:exit:Volume"}) << "frame 74";
    for (int frame = 75; frame <= 110; ++frame) {
        Step();
        ASSERT_EQ(Changes(), Lines{}) << "frame " << frame << ", the clip held at its end";
    }
    EXPECT_NEAR(box->Size().x, 1.0f, 1e-5f);
}

TEST_F(ShapeEdits, ACopyOfAVolumeHasItsOriginalsShape) {
    box->SetSize({6, 6, 6});
    box->SetCenter({0, 0, 0.5f});
    SceneNode* copy = engine.Instantiate(*volume);
    copy->SetPosition({0, 0, 20});
    const BoxCollider* copied = copy->GetComponent<BoxCollider>();
    EXPECT_EQ(copied->Size(), glm::vec3(6, 6, 6));
    EXPECT_EQ(copied->Center(), glm::vec3(0, 0, 0.5f));
    EXPECT_TRUE(copied->IsTrigger());
    mover->SetPosition({0, 0, 23.4f});  // the copy's far face at 20 + 0.5 + 3 = 23.5
    Step();
    EXPECT_EQ(Changes(), Lines{"M:enter:Volume(Clone)"});
}

}  // namespace
}  // namespace mf::test
