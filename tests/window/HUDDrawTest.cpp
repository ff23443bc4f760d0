#include "HUDWindowKit.h"

#include "game/GameComponents.h"
#include "platform/render/UiRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/HUD.h"

namespace mf::test {
namespace {

// The level's HUD prefab in a 540x960 window, over a sky: each caption is drawn with ink in
// every glyph, every glyph inside the label's box, and the box where a player can read it.
class HUDDraw : public HUDPrefabWindow {
protected:
    // Shows the label and everything above it, alone among its HUD's panels: the windows that
    // cover the screen are hidden.
    Text* ShowLabel(const std::string& name) {
        HUD& hud = *HUD::Instance;
        for (SceneNode* window :
             {hud.transition.get(), hud.luckyWheel.get(), hud.partUnlocked.get()})
            if (window) window->SetActive(false);
        Text* t = hud.Label(name);
        if (!t) return nullptr;
        for (SceneNode* n = &t->Node(); n && n != canvas_; n = n->Parent()) n->SetActive(true);
        return t;
    }

    // Pixels of the glyph's box that differ between the frame with the text and without it.
    int Ink(const ScreenGlyph& g, const ImagePixels& without) {
        int changed = 0;
        for (int y = int(g.corners[0].y); y < int(g.corners[2].y); ++y)
            for (int x = int(g.corners[0].x); x < int(g.corners[2].x); ++x) {
                const int row = without.height - 1 - y;
                const std::size_t i =
                    (std::size_t(row) * std::size_t(without.width) + std::size_t(x)) * 4;
                const glm::ivec3 before(without.rgba[i], without.rgba[i + 1], without.rgba[i + 2]);
                const glm::ivec3 d = glm::abs(Pixel(x, y) - before);
                if (d.x + d.y + d.z > 60) ++changed;
            }
        return changed;
    }
};

struct CaptionCase {
    const char* label;
    const char* text;
    int fontSize;  // 0: the prefab's
};

TEST_F(HUDDraw, CaptionsAreDrawnWithInkInsideTheirBoxesWhereAPlayerReadsThem) {
    const CaptionCase cases[] = {
        {"Countdown", "3", 0},
        {"Countdown", "冲鸭!", 0},
        // The end screens set the play button's caption at font size 16.
        {"TapToPlayText", "TAP TO PLAY", 0},
        {"TapToPlayText", "下一关", HUD::CAPTION_FONT_SIZE},
        {"TapToPlayText", "TRY AGAIN", HUD::CAPTION_FONT_SIZE},
        {"CurrentLevelText", "12", 0},
        {"NextLevelText", "13", 0},
        {"MoneyText", "1250", 0},
        {"DiamondsText", "85", 0},
        {"ChoosePacketText", "CHOOSE A PACKET", 0},
        {"OpenPacketText", "SWIPE TO OPEN", 0},
        {"PercentText", "40%", 0},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " \"" + c.text + "\"");
        Text* t = ShowLabel(c.label);
        ASSERT_NE(t, nullptr) << "the HUD registers the label";
        if (c.fontSize) t->fontSize = c.fontSize;
        const std::string kept = t->text;
        t->text = "";
        Frames(1);
        const ImagePixels without = Shot();
        t->text = c.text;
        Frames(1);

        const UiFrame f = RectTransform::FrameOf(t->Node());
        const glm::vec2 lo(f.toScreen * glm::vec3(f.rect.min, 1.0f));
        const glm::vec2 hi(f.toScreen * glm::vec3(f.rect.min + f.rect.size, 1.0f));
        // Readable: inside the screen, clear of the status bar and of the banner ad.
        EXPECT_GE(lo.x, 0.0f);
        EXPECT_LE(hi.x, 540.0f);
        EXPECT_GE(lo.y, 100.0f);
        EXPECT_LE(hi.y, 912.0f);
        // At least 22 pixels a line for anything a player must read.
        EXPECT_GE(float(t->fontSize) * glm::length(glm::vec2(f.toScreen[0])), 22.0f);

        const auto& glyphs = Window().Renderer().Ui().PlaceText(*t);
        ASSERT_FALSE(glyphs.empty());
        for (const ScreenGlyph& g : glyphs) {
            if (g.codePoint == U' ') continue;
            const glm::vec2 gLo = g.corners[0], gHi = g.corners[2];
            EXPECT_GE(gLo.x, lo.x - 1) << "U+" << std::hex << unsigned(g.codePoint);
            EXPECT_LE(gHi.x, hi.x + 1) << "U+" << std::hex << unsigned(g.codePoint);
            EXPECT_GE(gLo.y, lo.y - 1) << "U+" << std::hex << unsigned(g.codePoint);
            EXPECT_LE(gHi.y, hi.y + 1) << "U+" << std::hex << unsigned(g.codePoint);
            const int area = int((gHi.x - gLo.x) * (gHi.y - gLo.y));
            EXPECT_GT(Ink(g, without), area / 12)
                << "glyph U+" << std::hex << unsigned(g.codePoint) << " drew too little";
        }
        t->text = kept;
    }
}

}  // namespace
}  // namespace mf::test
