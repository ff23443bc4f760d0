#include "WindowTestKit.h"

#include "platform/render/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mf::test {
namespace {

class InterfaceDraw : public WindowFixture {
protected:
    SceneNode* canvas_ = nullptr;

    void MakeCanvas() {
        canvas_ = SceneNode::Create("Canvas");
        canvas_->SetLayer(Layers::UI);
        canvas_->AddComponent<Canvas>();
    }
    // An element pinned to the bottom-left corner of the screen at `min`, `size` pixels big.
    SceneNode* Element(const std::string& name, glm::vec2 min, glm::vec2 size) {
        SceneNode* n = SceneNode::Create(name, canvas_);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = min;
        rt->sizeDelta = size;
        return n;
    }
};

const glm::ivec3 SKY = Byte({0.2f, 0.4f, 0.8f});

// An image filled to one half shows its colour up to the fill edge and the world behind it
// beyond, for each fill direction.
TEST_F(InterfaceDraw, ImageFilledToOneHalfStopsAtTheFillEdge) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        glm::vec2 filled, empty;  // points as fractions of the image box
    } cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, {0.45f, 0.5f}, {0.55f, 0.5f}},
        {"horizontal from the right", FillMethod::Horizontal, 1, {0.55f, 0.5f}, {0.45f, 0.5f}},
        {"vertical from the bottom", FillMethod::Vertical, 0, {0.5f, 0.45f}, {0.5f, 0.55f}},
        {"vertical from the top", FillMethod::Vertical, 1, {0.5f, 0.55f}, {0.5f, 0.45f}},
        // Radial from the bottom, clockwise: half a turn covers the left half.
        {"radial from the bottom", FillMethod::Radial360, 0, {0.3f, 0.5f}, {0.7f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Open();
        AddCamera({0, 0, -10});
        MakeCanvas();
        const glm::vec2 min(120, 300), size(300, 200);
        auto* image = Element("Bar", min, size)->AddComponent<Image>();
        image->color = {1, 0.5f, 0, 1};
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = 0.5f;
        Frames(1);
        EXPECT_TRUE(Near(Pixel(min + c.filled * size), {255, 128, 0}));
        EXPECT_TRUE(Near(Pixel(min + c.empty * size), SKY));
    }
}

// The fill edge sits at the fill amount, to the pixel.
TEST_F(InterfaceDraw, HorizontalFillEdgeFollowsTheAmount) {
    Open();
    AddCamera({0, 0, -10});
    MakeCanvas();
    auto* image = Element("Bar", {100, 100}, {200, 40})->AddComponent<Image>();
    image->color = {1, 1, 1, 1};
    image->fillMethod = FillMethod::Horizontal;
    for (float amount : {0.25f, 0.5f, 0.8f}) {
        image->fillAmount = amount;
        Frames(1);
        const int edge = 100 + int(200 * amount);
        EXPECT_TRUE(Near(Pixel(edge - 2, 120), {255, 255, 255})) << amount;
        EXPECT_TRUE(Near(Pixel(edge + 2, 120), SKY)) << amount;
    }
}

// Later siblings draw over earlier ones; a button that is not interactable shows its
// disabled look.
TEST_F(InterfaceDraw, DrawOrderAndDisabledButtonLook) {
    Open();
    AddCamera({0, 0, -10});
    MakeCanvas();
    auto* below = Element("Below", {100, 100}, {200, 200})->AddComponent<Image>();
    below->color = {1, 0, 0, 1};
    SceneNode* buttonNode = Element("Button", {150, 150}, {100, 100});
    auto* face = buttonNode->AddComponent<Image>();
    face->color = {1, 1, 1, 1};
    auto* button = buttonNode->AddComponent<Button>();
    Frames(1);
    EXPECT_TRUE(Near(Pixel(120, 120), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(200, 200), {255, 255, 255})) << "enabled look: white";
    button->interactable = false;
    Frames(1);
    // Disabled: tinted 0.784 grey at half alpha over the red image.
    const glm::ivec3 px = Pixel(200, 200);
    EXPECT_TRUE(Near(px, {228, 100, 100}, 6)) << px.x << " " << px.y << " " << px.z;
}

// A label mixing Latin and Chinese draws every glyph: each glyph's box on the screen holds
// text-coloured pixels, the Chinese ones included.
TEST_F(InterfaceDraw, TextMixingLatinAndChineseDrawsEveryGlyph) {
    Open();
    AddCamera({0, 0, -10}, {0, 0, 0}, {1, 1, 1, 1});
    MakeCanvas();
    auto* text = Element("Caption", {40, 400}, {460, 120})->AddComponent<Text>();
    text->text = "Go 冲鸭! 下一关 拿 42 打开";
    text->fontSize = 36;
    text->color = {0, 0, 0, 1};
    text->alignment = TextAnchor::MiddleCenter;
    Frames(1);
    const auto& glyphs = Window().Renderer().Ui().PlaceText(*text);
    int chinese = 0;
    for (const ScreenGlyph& g : glyphs) {
        const glm::vec2 lo = g.corners[0], hi = g.corners[2];
        int dark = 0, total = 0;
        for (int y = int(lo.y); y < int(hi.y); ++y)
            for (int x = int(lo.x); x < int(hi.x); ++x, ++total)
                if (Pixel(x, y).r < 128) ++dark;
        EXPECT_GT(dark, total / 10)
            << "glyph U+" << std::hex << unsigned(g.codePoint) << " drew too little";
        if (g.codePoint >= 0x4E00) ++chinese;
    }
    EXPECT_EQ(chinese, 8);
    // Nothing outside the text's box.
    EXPECT_TRUE(Near(Pixel(20, 380), {255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(520, 540), {255, 255, 255}));
}

// Texts are placed in their box by their alignment.
TEST_F(InterfaceDraw, TextAlignmentPlacesTheLineInItsBox) {
    Open();
    AddCamera({0, 0, -10});
    MakeCanvas();
    auto* text = Element("Caption", {40, 400}, {460, 100})->AddComponent<Text>();
    text->text = "冲鸭";
    text->fontSize = 30;
    struct Case {
        TextAnchor anchor;
        float expectX;  // fraction of the box where the line's centre lands
        float expectY;
    } cases[] = {{TextAnchor::UpperLeft, 0.0f, 1.0f},
                 {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                 {TextAnchor::LowerRight, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        Frames(1);
        const auto& glyphs = Window().Renderer().Ui().PlaceText(*text);
        ASSERT_EQ(glyphs.size(), 2u);
        const glm::vec2 lo = glyphs[0].corners[0], hi = glyphs[1].corners[2];
        const glm::vec2 centre = (lo + hi) * 0.5f;
        const glm::vec2 want =
            glm::vec2(40, 400) + glm::vec2(c.expectX, c.expectY) * glm::vec2(460, 100);
        // Within the line's own half-extent of where the anchor puts it.
        EXPECT_NEAR(centre.x, want.x, (hi.x - lo.x) * 0.5f + 4.0f) << int(c.anchor);
        EXPECT_NEAR(centre.y, want.y, 30.0f) << int(c.anchor);
        EXPECT_GE(lo.x, 39.0f);
        EXPECT_LE(hi.x, 501.0f);
    }
}

// A horizontal layout's padding insets its children: they are drawn inside the padded box.
TEST_F(InterfaceDraw, LayoutPaddingInsetsTheRow) {
    Open();
    AddCamera({0, 0, -10});
    MakeCanvas();
    SceneNode* row = Element("Row", {100, 400}, {300, 100});
    auto* layout = row->AddComponent<HorizontalLayout>();
    layout->padding = {20, 0, 10, 0};
    layout->spacing = 10;
    const glm::vec3 colors[] = {{1, 0, 0}, {0, 1, 0}};
    for (const glm::vec3& c : colors) {
        SceneNode* cell = SceneNode::Create("Cell", row);
        auto* rt = cell->AddComponent<RectTransform>();
        rt->sizeDelta = {50, 50};
        cell->AddComponent<Image>()->color = glm::vec4(c, 1);
    }
    Frames(1);
    // Upper-left aligned: first cell from x 120 (left padding), y from 490 down (top padding).
    EXPECT_TRUE(Near(Pixel(118, 470), SKY)) << "left padding";
    EXPECT_TRUE(Near(Pixel(122, 470), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(150, 488), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(150, 492), SKY)) << "top padding";
    EXPECT_TRUE(Near(Pixel(175, 470), SKY)) << "spacing";
    EXPECT_TRUE(Near(Pixel(182, 470), {0, 255, 0}));
    layout->padding.left = 60;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(150, 470), SKY)) << "a changed padding shows in the next frame";
    EXPECT_TRUE(Near(Pixel(162, 470), {255, 0, 0}));
}

}  // namespace
}  // namespace mf::test
