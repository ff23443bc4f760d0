/*
 * Draws a spin wheel in a real window and checks it by reading single pixels. The fixture builds a
 * canvas, a wheel with a plain face and four coloured items, and both tests start from that
 * layout. One test spins the wheel and reads where the colours landed; the other turns the node
 * directly and looks at the edges of one picture. Pixel coordinates have y pointing up, so the top
 * item is at 480 + 100 = 580.
 */
#include "WindowTestKit.h"

#include <cmath>

#include "platform/looks/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpinWheel.h"

namespace mf::test {
namespace {

const glm::ivec3 RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, YELLOW{255, 255, 0};
const glm::ivec3 FACE{128, 128, 128};

// A wheel with a grey face 300 pixels wide in the middle of the window (centre (270, 480)),
// four plain pictures 60 pixels wide, 100 pixels from the centre.
class SpinWheelDraw : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the code
        // below would run with no window.
        if (IsSkipped()) return;
        Open();
        AddCamera({0, 0, -10});
        SceneNode* canvas = SceneNode::Create("Canvas");
        canvas->SetLayer(Layers::UI);
        canvas->AddComponent<Canvas>();
        wheelNode_ = SceneNode::Create("Wheel", canvas);
        wheelNode_->AddComponent<RectTransform>()->sizeDelta = {300, 300};
        wheelNode_->AddComponent<Image>()->color = glm::vec4(glm::vec3(FACE) / 255.0f, 1.0f);
        wheel_ = wheelNode_->AddComponent<SpinWheel>();
        for (glm::ivec3 c : {RED, GREEN, BLUE, YELLOW}) {
            auto sprite = std::make_shared<Sprite>();
            sprite->color = glm::vec4(glm::vec3(c) / 255.0f, 1.0f);
            wheel_->items.push_back({sprite, 0});
        }
        wheel_->itemDistance = 100.0f;
        wheel_->itemSize = {60, 60};
        wheel_->spinTime = 0.2f;
        wheel_->slowdownTime = 0.2f;
        // Comes after the items, their distance and their size are set, as it places the pictures
        // from them.
        wheel_->PlaceItems();
    }

    SceneNode* wheelNode_ = nullptr;
    SpinWheel* wheel_ = nullptr;
};

TEST_F(SpinWheelDraw, TheWheelDrawsEachPictureOnItsSliceAndLandsWithTheChosenOneOnTop) {
    Frames(1);
    EXPECT_TRUE(Near(Pixel(270, 480), FACE));
    EXPECT_TRUE(Near(Pixel(270, 580), RED)) << "item 0 at the top";
    EXPECT_TRUE(Near(Pixel(370, 480), GREEN)) << "item 1 clockwise from it, on the right";
    EXPECT_TRUE(Near(Pixel(270, 380), BLUE));
    EXPECT_TRUE(Near(Pixel(170, 480), YELLOW));

    // Item 1 now has the only weight above zero, so the result is known.
    wheel_->items[1].weight = 1;
    ASSERT_TRUE(wheel_->Spin());
    // The frames must outlast 0.2 s of spin plus 0.2 s of slowdown. Item 1 moving from right to
    // top is a quarter turn anticlockwise, which takes item 0 to the left.
    Frames(40);
    ASSERT_FALSE(wheel_->isSpinning);
    EXPECT_TRUE(Near(Pixel(270, 580), GREEN)) << "the chosen item under the pointer";
    EXPECT_TRUE(Near(Pixel(170, 480), RED));
    EXPECT_TRUE(Near(Pixel(370, 480), BLUE));
    EXPECT_TRUE(Near(Pixel(270, 380), YELLOW));
}

// Turned by 45 degrees, the pictures are drawn turned: item 0's square becomes a diamond.
TEST_F(SpinWheelDraw, ATurnedWheelDrawsItsPicturesTurned) {
    wheelNode_->SetLocalEulerAngles({0, 0, 45});
    Frames(1);
    // The picture's centre moves to about (199, 551). Its corners are 30 * sqrt(2) = 42 pixels
    // away, so 38 straight up is inside; (26, 26) is 37 along the diagonal, past the side at 30.
    const float d = 100.0f / std::sqrt(2.0f);
    const glm::vec2 centre(270 - d, 480 + d);  // item 0, turned a quarter of the way to the left
    EXPECT_TRUE(Near(Pixel(centre), RED));
    EXPECT_TRUE(Near(Pixel(centre + glm::vec2(0, 38)), RED)) << "towards a corner of the diamond";
    EXPECT_TRUE(Near(Pixel(centre + glm::vec2(26, 26)), FACE)) << "an upright square's corner";
}

}  // namespace
}  // namespace mf::test
