#include <gtest/gtest.h>

#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mf {
namespace {

using Shape = std::vector<glm::vec2>;

struct FillCase {
    const char* name;
    FillMethod method;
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
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-3f) << "point " << i;
    }
}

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
    EXPECT_EQ(Image::FitAspect({{0, 0}, {200, 100}}, 1.0f), (UiRect{{50, 0}, {100, 100}}));
    EXPECT_EQ(Image::FitAspect({{0, 0}, {100, 200}}, 2.0f), (UiRect{{0, 75}, {100, 50}}));
    EXPECT_EQ(Image::FitAspect({{0, 0}, {100, 200}}, 0.0f), (UiRect{{0, 0}, {100, 200}}));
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
        ASSERT_NE(type, nullptr) << w.type;
        for (const char* f : w.fields) EXPECT_NE(type->fields.FindField(f), nullptr) << w.type << "." << f;
    }
    // Animation tracks write colour and fill straight into the component.
    Image image;
    const ComponentType& imageType = *ComponentRegistry::Get().Find("Image");
    *imageType.fields.Address<float>(image, "fillAmount") = 0.25f;
    *imageType.fields.Address<glm::vec4>(image, "color") = {1, 0, 0, 0.5f};
    EXPECT_EQ(image.fillAmount, 0.25f);
    EXPECT_EQ(image.color, glm::vec4(1, 0, 0, 0.5f));
}

}  // namespace
}  // namespace mf
