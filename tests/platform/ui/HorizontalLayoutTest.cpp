/*
 * Places children in a row and checks their screen rectangles, through a frame of the whole
 * interface in one test and through a direct call to Apply in another. The row cases vary how many
 * icons are hidden, which shows that inactive children take up no space. A last test reads padding
 * from JSON in both accepted forms and counts the failures for bad input.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestSupport.h"

namespace mf {
namespace {

using test::Box;
using test::UiWorld;

// The warning row: 148 wide, six 20-wide icons 4 apart. The row's left and right padding
// both grow by 12 for each hidden icon, which keeps the shown icons centred.
struct RowCase {
    int hidden;
    float firstLeft;  // screen x of the first shown icon (the row starts at x = 100)
};

class WarningRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(WarningRow, PaddingKeepsTheShownIconsCentred) {
    UiWorld world;
    SceneNode* row = Box("Row", world.canvas, {100, 500}, {148, 40});
    auto* layout = row->AddComponent<HorizontalLayout>();
    std::vector<SceneNode*> icons;
    for (int i = 0; i < 6; ++i) icons.push_back(Box("Icon" + std::to_string(i), row, {0, 0}, {20, 20}));
    // Hides icons in the order 0, 2, 4, 1, 3, so the gaps are spread out and not just at the end.
    // For i = 3 the index is 6 % 6 + 1 = 1. With five hidden, icon 5 is left.
    for (int i = 0; i < GetParam().hidden; ++i) icons[std::size_t(i) * 2 % 6 + (i >= 3)]->SetActive(false);
    // A hidden icon frees 20 + 4 = 24 units, 12 for each side. With none hidden the row is exactly
    // full: 4 + 6 * 20 + 5 * 4 + 4 = 148.
    const float pad = 4.0f + 12.0f * float(GetParam().hidden);
    layout->padding.left = layout->padding.right = pad;
    layout->spacing = 4.0f;
    world.Steps(1);  // the interface lays out in the frame

    std::vector<UiRect> shown;
    for (SceneNode* icon : icons)
        if (icon->ActiveSelf()) shown.push_back(icon->GetComponent<RectTransform>()->ScreenRect());
    ASSERT_EQ(shown.size(), std::size_t(6 - GetParam().hidden));
    EXPECT_FLOAT_EQ(shown.front().min.x, GetParam().firstLeft);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_FLOAT_EQ(shown[i].min.x, shown[i - 1].Max().x + 4.0f);
    // The row spans x 100 to 248, so both margins must be equal.
    EXPECT_FLOAT_EQ(shown.front().min.x - 100.0f, 248.0f - shown.back().Max().x) << "centred";
    for (const UiRect& r : shown) {
        EXPECT_FLOAT_EQ(r.Max().y, 540.0f) << "pinned below the top edge (no top padding)";
        EXPECT_EQ(r.size, glm::vec2(20, 20));
    }
}

INSTANTIATE_TEST_SUITE_P(HorizontalLayout, WarningRow,
                         ::testing::Values(RowCase{0, 104}, RowCase{1, 116}, RowCase{3, 140},
                                           RowCase{5, 164}));

TEST(HorizontalLayout, AlignmentAndControlledSizes) {
    UiWorld world;
    SceneNode* row = Box("Row", world.canvas, {0, 0}, {100, 50});
    auto* layout = row->AddComponent<HorizontalLayout>();
    SceneNode* a = Box("A", row, {0, 0}, {10, 10});
    SceneNode* b = Box("B", row, {0, 0}, {20, 20});
    layout->padding = {5, 5, 10, 10};
    layout->spacing = 2;
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->Apply();
    // Inner box x 5..95, y 10..40; content 32 wide, centred: starts at 5 + (90 - 32) / 2 = 34.
    EXPECT_EQ(a->GetComponent<RectTransform>()->ScreenRect(), (UiRect{{34, 20}, {10, 10}}));
    // B follows A at 34 + 10 + 2 = 46. The middle of the inner box is y = 25, so a height of 20
    // starts at 15 and A's height of 10 at 20.
    EXPECT_EQ(b->GetComponent<RectTransform>()->ScreenRect(), (UiRect{{46, 15}, {20, 20}}));

    layout->childAlignment = TextAnchor::LowerRight;
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    layout->Apply();
    // Controlled children share the width left after spacing, (90 - 2) / 2 = 44 each, and take the
    // full inner height of 30. Nothing is left over, so the alignment has no effect, and B starts
    // at 5 + 44 + 2 = 51.
    EXPECT_EQ(a->GetComponent<RectTransform>()->ScreenRect(), (UiRect{{5, 10}, {44, 30}}));
    EXPECT_EQ(b->GetComponent<RectTransform>()->ScreenRect(), (UiRect{{51, 10}, {44, 30}}));
}

TEST(HorizontalLayout, PaddingReadsFromSceneData) {
    UiWorld world;
    test::DirectReader reader;
    Padding p;
    EXPECT_TRUE(FieldTraits<Padding>::Read(nlohmann::json::parse(R"({"left": 4, "right": 76})"), p, reader));
    EXPECT_EQ(p, (Padding{4, 76, 0, 0}));
    EXPECT_TRUE(FieldTraits<Padding>::Read(nlohmann::json::parse("[1, 2, 3, 4]"), p, reader));
    // The array order is left, right, top, bottom, and it overwrites what the object form left in
    // p.
    EXPECT_EQ(p, (Padding{1, 2, 3, 4}));
    EXPECT_TRUE(reader.failures.empty());
    // An unknown key, a wrong number of elements and a string in place of a number each return
    // false and add one failure to the shared reader.
    EXPECT_FALSE(FieldTraits<Padding>::Read(nlohmann::json::parse(R"({"middle": 4})"), p, reader));
    EXPECT_FALSE(FieldTraits<Padding>::Read(nlohmann::json::parse("[1, 2]"), p, reader));
    EXPECT_FALSE(FieldTraits<Padding>::Read(nlohmann::json::parse(R"({"left": "4"})"), p, reader));
    EXPECT_EQ(reader.failures.size(), 3u);
}

}  // namespace
}  // namespace mf
