#include "WindowTestKit.h"

#include "platform/looks/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mf::test {
namespace {

const glm::ivec3 SKY = Byte({0.2f, 0.4f, 0.8f});
const glm::ivec3 RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255};

// Interface elements moved through their node's position, drawn on a canvas where one unit
// is two pixels.
class InterfacePositionDraw : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        Open();
        AddCamera({0, 0, -10});
        canvas_ = SceneNode::Create("Canvas");
        canvas_->SetLayer(Layers::UI);
        canvas_->AddComponent<Canvas>()->scaleFactor = 2.0f;
    }
    // A plain square `size` canvas units wide, centred on its pivot.
    SceneNode* Square(const std::string& name, SceneNode* parent, float size, glm::ivec3 color) {
        SceneNode* n = SceneNode::Create(name, parent ? parent : canvas_);
        n->AddComponent<RectTransform>()->sizeDelta = {size, size};
        n->AddComponent<Image>()->color = glm::vec4(glm::vec3(color) / 255.0f, 1.0f);
        return n;
    }

    SceneNode* canvas_ = nullptr;
};

TEST_F(InterfacePositionDraw, AnElementIsDrawnAtTheScreenPointItWasPutAt) {
    SceneNode* icon = Square("Icon", nullptr, 20, BLUE);  // 40 pixels
    icon->SetPosition({400, 800, 0});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(400, 800), BLUE));
    EXPECT_TRUE(Near(Pixel(418, 818), BLUE));
    EXPECT_TRUE(Near(Pixel(423, 800), SKY)) << "40 pixels wide, centred on the point";
    EXPECT_TRUE(Near(Pixel(270, 480), SKY)) << "not where it was made (the screen centre)";

    icon->SetPosition({100, 100, 0});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(100, 100), BLUE));
    EXPECT_TRUE(Near(Pixel(400, 800), SKY));
}

// The joystick: the ring is put at a screen point, the knob moved within the ring.
TEST_F(InterfacePositionDraw, AChildMovedLocallyIsDrawnRelativeToItsParent) {
    SceneNode* ring = Square("Ring", nullptr, 50, GREEN);  // 100 pixels
    SceneNode* knob = Square("Knob", ring, 10, RED);       // 20 pixels
    ring->SetPosition({150, 300, 0});
    knob->SetLocalPosition({15, 0, 0});  // 30 pixels right of the ring's centre
    Frames(1);
    EXPECT_TRUE(Near(Pixel(180, 300), RED));
    EXPECT_TRUE(Near(Pixel(150, 300), GREEN));
    EXPECT_TRUE(Near(Pixel(195, 300), GREEN));
    EXPECT_TRUE(Near(Pixel(205, 300), SKY));

    ring->SetPosition({400, 600, 0});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(430, 600), RED)) << "the knob goes with its ring";
    EXPECT_TRUE(Near(Pixel(180, 300), SKY));
}

// A flying icon starts where a world point shows: the camera's projection of the point and
// the icon's position are the same screen pixels.
TEST_F(InterfacePositionDraw, AnIconPutAtAProjectedWorldPointCoversThatPoint) {
    // 0.3 units at 10 units' distance, field of view 60 over 960 pixels: about 25 pixels.
    AddBox("Part", {2, 1, 0}, glm::vec3(0.3f), Flat({1, 0, 0, 1}));
    SceneNode* icon = Square("Icon", nullptr, 5, BLUE);  // 10 pixels
    Frames(1);
    const glm::vec3 p = Camera::Main()->WorldToScreenPoint({2, 1, 0});
    icon->SetPosition(p);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(glm::vec2(p)), BLUE));
    EXPECT_TRUE(Near(Pixel(glm::vec2(p) + glm::vec2(8, 0)), RED)) << "the part around the icon";
    EXPECT_TRUE(Near(Pixel(glm::vec2(p) - glm::vec2(0, 8)), RED));
    EXPECT_TRUE(Near(Pixel(glm::vec2(p) + glm::vec2(20, 0)), SKY));
    EXPECT_NEAR(icon->Position().x, p.x, 1e-3f);
    EXPECT_NEAR(icon->Position().y, p.y, 1e-3f);
}

}  // namespace
}  // namespace mf::test
