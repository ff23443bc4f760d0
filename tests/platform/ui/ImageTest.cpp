/*
 * Checks the geometry an image produces without drawing anything: the outline left by a partial
 * fill, the box that keeps an aspect ratio, and the pieces of a bordered sprite. Images are built
 * directly and asked for their shapes, with no scene or frame behind them. The last test looks up
 * interface components in the registry and writes through field addresses, as animation does, so
 * it needs the engine's components registered first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/looks/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mf {
namespace {

using Shape = std::vector<glm::vec2>;

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: 0 is left and 1 right for horizontal, 0 bottom and 1 top
    // for vertical. Radial fills count 0 bottom, 1 right, 2 top, 3 left.
    int origin;
    bool clockwise;
    float amount;
    Shape expected;
};

class FillShapes : public ::testing::TestWithParam<FillCase> {};

// Box 0..100 × 0..100 (wide boxes only stretch the same shapes).
TEST_P(FillShapes, ShowTheFilledPart) {
    const FillCase& c = GetParam();
    Image image;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const Shape got = image.FillShape({{0, 0}, {100, 100}});
    // The loop indexes both lists together, so a different length has to end the test here.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-3f) << "point " << i;
    }
}

// A radial shape lists the centre, the start on the edge, the corners passed, then the end point.
// A clockwise quarter from the bottom goes from (50, 0) past (0, 0) to (0, 50). An eighth from the
// right ends exactly on (100, 0), which must appear once and not as both corner and end. A full
// turn repeats its start point. Amounts above 1 act as 1, and without a fill method the amount is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Image, FillShapes,
    ::testing::Values(
        FillCase{"WholeWithoutFill", FillMethod::None, 0, true, 0.2f, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
        FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, true, 0.3f, {{0, 0}, {30, 0}, {30, 100}, {0, 100}}},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, true, 0.3f, {{70, 0}, {100, 0}, {100, 100}, {70, 100}}},
        FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, true, 0.25f, {{0, 0}, {100, 0}, {100, 25}, {0, 25}}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, true, 0.25f, {{0, 75}, {100, 75}, {100, 100}, {0, 100}}},
        FillCase{"OverfullIsFull", FillMethod::Horizontal, 0, true, 7.0f, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
        FillCase{"EmptyShowsNothing", FillMethod::Radial360, 0, true, 0.0f, {}},
        FillCase{"RadialQuarterClockwiseFromBottom", FillMethod::Radial360, 0, true, 0.25f,
                 {{50, 50}, {50, 0}, {0, 0}, {0, 50}}},
        FillCase{"RadialQuarterCounterClockwiseFromBottom", FillMethod::Radial360, 0, false, 0.25f,
                 {{50, 50}, {50, 0}, {100, 0}, {100, 50}}},
        FillCase{"RadialHalfFromTop", FillMethod::Radial360, 2, true, 0.5f,
                 {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {50, 0}}},
        FillCase{"RadialEighthEndsOnACorner", FillMethod::Radial360, 1, true, 0.125f,
                 {{50, 50}, {100, 50}, {100, 0}}},
        FillCase{"RadialFull", FillMethod::Radial360, 3, true, 1.0f,
                 {{50, 50}, {0, 50}, {0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Image, FitAspectCentresTheLargestBox) {
    // The ratio is width over height. At 1 a 200 x 100 box allows 100 x 100, leaving 50 on either
    // side; at 2 a 100 x 200 box allows 100 x 50, leaving 75 above and below. A ratio of zero
    // gives the box back unchanged.
    EXPECT_EQ(Image::FitAspect({{0, 0}, {200, 100}}, 1.0f), (UiRect{{50, 0}, {100, 100}}));
    EXPECT_EQ(Image::FitAspect({{0, 0}, {100, 200}}, 2.0f), (UiRect{{0, 75}, {100, 50}}));
    EXPECT_EQ(Image::FitAspect({{0, 0}, {100, 200}}, 0.0f), (UiRect{{0, 0}, {100, 200}}));
}

// A 100 x 100 px sprite with borders of 20 px, at 100 px a unit: corners of 20 x 20 units.
struct SliceCase {
    const char* name;
    float pixelsPerUnit;
    UiRect box;
    FillMethod method;
    float amount;
    // Expected: the pieces' count, and the first (bottom-left) and last piece.
    std::size_t count;
    UiRect first, last;
    // Texture coordinates as left, bottom, right, top, in fractions of the sprite.
    glm::vec4 lastUv;
};

class SlicedPieces : public ::testing::TestWithParam<SliceCase> {};

TEST_P(SlicedPieces, CornersKeepTheirSizeAndTheMiddleStretches) {
    const SliceCase& c = GetParam();
    Image image;
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 100, 100};
    sprite->pixelsPerUnit = c.pixelsPerUnit;
    sprite->border = {20, 20, 20, 20};
    image.sprite = sprite;
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    const std::vector<Image::SlicedPiece> got = image.SlicedPieces(c.box);
    // Ends the test on a wrong count, since front and back must not be called on an empty list.
    ASSERT_EQ(got.size(), c.count);
    // Compares with a tolerance, because the pieces come from float divisions.
    auto near = [](const UiRect& a, const UiRect& b) {
        return glm::all(glm::lessThan(glm::abs(a.min - b.min), glm::vec2(1e-3f))) &&
               glm::all(glm::lessThan(glm::abs(a.size - b.size), glm::vec2(1e-3f)));
    };
    EXPECT_TRUE(near(got.front().rect, c.first));
    EXPECT_TRUE(near(got.back().rect, c.last));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got.back().uv[i], c.lastUv[i], 1e-4f) << i;
    EXPECT_NEAR(got.front().uv.z, 0.2f, 1e-4f) << "a corner shows its 20 of 100 px";
}

// A full grid has 3 x 3 = 9 pieces. In the narrow box the borders want 40 of 30 units and get 15
// each; the middle column has no width and is left out, giving 2 x 3 = 6. The half fill also loses
// a column. Its last piece runs from 20 to 150 out of a middle that is 260 wide, so its right
// texture edge is 0.2 + 0.6 * 130 / 260 = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Image, SlicedPieces,
    ::testing::Values(
        SliceCase{"WideBox", 100, {{0, 0}, {300, 100}}, FillMethod::None, 1, 9,
                  {{0, 0}, {20, 20}}, {{280, 80}, {20, 20}}, {0.8f, 0.8f, 1, 1}},
        // Drawn at twice the size: 20 px borders are 10 units.
        SliceCase{"DoubleDensity", 200, {{0, 0}, {300, 100}}, FillMethod::None, 1, 9,
                  {{0, 0}, {10, 10}}, {{290, 90}, {10, 10}}, {0.8f, 0.8f, 1, 1}},
        // A box narrower than both borders shares its width between them.
        SliceCase{"NarrowBox", 100, {{0, 0}, {30, 100}}, FillMethod::None, 1, 6,
                  {{0, 0}, {15, 20}}, {{15, 80}, {15, 20}}, {0.8f, 0.8f, 1, 1}},
        // Half filled from the left: the right column is gone, the middle cut at 150.
        SliceCase{"HalfFilled", 100, {{0, 0}, {300, 100}}, FillMethod::Horizontal, 0.5f, 6,
                  {{0, 0}, {20, 20}}, {{20, 80}, {130, 20}}, {0.2f, 0.8f, 0.5f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Image, PlainAndRadialPicturesAreNotSliced) {
    Image image;
    EXPECT_TRUE(image.SlicedPieces({{0, 0}, {100, 100}}).empty()) << "no sprite";
    auto sprite = std::make_shared<Sprite>();
    image.sprite = sprite;
    EXPECT_TRUE(image.SlicedPieces({{0, 0}, {100, 100}}).empty()) << "no border";
    // The image shares this sprite, so the new border reaches it without assigning again. From
    // here on a border exists, and the empty results have to come from the fill.
    sprite->border = {10, 10, 10, 10};
    image.fillMethod = FillMethod::Radial360;
    EXPECT_TRUE(image.SlicedPieces({{0, 0}, {100, 100}}).empty()) << "radial fill";
    image.fillMethod = FillMethod::Horizontal;
    image.fillAmount = 0.0f;
    EXPECT_TRUE(image.SlicedPieces({{0, 0}, {100, 100}}).empty()) << "nothing filled";
}

TEST(InterfaceComponents, DescribeTheFieldsScenesAndTracksUse) {
    RegisterEngineComponents();
    struct Want {
        const char* type;
        std::vector<const char*> fields;
    };
    const std::vector<Want> wants = {
        {"Image", {"sprite", "color", "fillAmount", "fillMethod", "fillOrigin", "raycastTarget", "preserveAspect"}},
        {"Text", {"text", "fontSize", "color", "alignment", "raycastTarget"}},
        {"Button", {"interactable", "targetGraphic", "normalColor", "pressedColor", "disabledColor", "onClickBindings"}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"Canvas", {"sortOrder", "scaleMode", "referenceResolution", "matchWidthOrHeight"}},
        {"HorizontalLayout", {"padding", "spacing", "childAlignment"}},
    };
    for (const Want& w : wants) {
        const ComponentType* type = ComponentRegistry::Get().Find(w.type);
        // Stops before the loop below would use a null type.
        ASSERT_NE(type, nullptr) << w.type;
        for (const char* f : w.fields) EXPECT_NE(type->fields.FindField(f), nullptr) << w.type << "." << f;
    }
    // Animation tracks write colour and fill straight into the component.
    Image image;
    // The registry hands out the field's address inside this very image, so a write changes the
    // member with no setter called. Code that draws must therefore read these members and not a
    // copy made earlier.
    const ComponentType& imageType = *ComponentRegistry::Get().Find("Image");
    *imageType.fields.Address<float>(image, "fillAmount") = 0.25f;
    *imageType.fields.Address<glm::vec4>(image, "color") = {1, 0, 0, 0.5f};
    EXPECT_EQ(image.fillAmount, 0.25f);
    EXPECT_EQ(image.color, glm::vec4(1, 0, 0, 0.5f));
}

}  // namespace
}  // namespace mf
