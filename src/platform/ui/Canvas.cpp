/*
 * Works out how large a canvas unit is on screen, which box the canvas covers, and in what order
 * the canvases are drawn. Frame builds on ScaleFactor, and both read the current Screen size on
 * each call, so a resize needs no notification. OnEnable and OnDisable maintain a shared list,
 * which ActiveCanvases filters and sorts.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"

namespace mf {
namespace {

std::vector<Ref<Canvas>>& LiveCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// Where a node stands in the scene tree: its root's place among the roots, then the sibling
// index at each level. Comparing two of these gives tree order.
std::vector<std::size_t> TreeKey(const SceneNode& node) {
    std::vector<std::size_t> key;
    const SceneNode* n = &node;
    for (; n->Parent(); n = n->Parent()) key.push_back(n->SiblingIndex());
    std::size_t rootIndex = 0;
    if (Engine* engine = Engine::CurrentOrNull()) {
        const std::vector<SceneNode*> roots = engine->AllRoots();
        // A root that is not found gets the index one past the last, so it sorts behind the known
        // roots.
        rootIndex = std::size_t(std::find(roots.begin(), roots.end(), n) - roots.begin());
    }
    key.push_back(rootIndex);
    // The indices were gathered from the node upwards; comparison needs the root first.
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void Canvas::Describe(FieldList& f) {
    f.Field("sortOrder", &Canvas::sortOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

void Canvas::OnEnable() { LiveCanvases().emplace_back(this); }

void Canvas::OnDisable() {
    std::erase_if(LiveCanvases(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

float Canvas::ScaleFactor() const {
    float s = scaleFactor;
    // With a reference or screen side that is not positive the logarithms would be meaningless, so
    // plain `scaleFactor` stays in force.
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.0f &&
        referenceResolution.y > 0.0f && Screen::width > 0 && Screen::height > 0) {
        const float byWidth = std::log2(float(Screen::width) / referenceResolution.x);
        const float byHeight = std::log2(float(Screen::height) / referenceResolution.y);
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // For a 1080x960 screen and a 540x960 reference, byWidth is 1 and byHeight 0; a match of
        // 0.5 gives 2^0.5, about 1.41 pixels per unit.
        s = std::exp2(byWidth + (byHeight - byWidth) * match);
    }
    // A canvas scaled to nothing or below would divide by zero; keep it drawable.
    return std::isfinite(s) && s > 1e-4f ? s : 1e-4f;
}

UiFrame Canvas::Frame() const {
    const glm::vec2 screen{float(Screen::width), float(Screen::height)};
    const float s = ScaleFactor();
    const glm::vec2 size = screen / s;
    UiFrame f;
    // glm takes the values column by column, so the last three are the translation that puts the
    // canvas origin at the screen centre. A 1080x1920 screen at scale 2 gives a 540x960 box
    // starting at (-270, -480).
    f.toScreen = glm::mat3(s, 0.0f, 0.0f, 0.0f, s, 0.0f, screen.x * 0.5f, screen.y * 0.5f, 1.0f);
    f.rect = {-size * 0.5f, size};
    return f;
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    struct Entry {
        Canvas* canvas;
        std::vector<std::size_t> key;
    };
    std::vector<Entry> entries;
    for (const Ref<Canvas>& ref : LiveCanvases())
        if (Canvas* c = ref.get(); c && c->IsActiveAndEnabled()) entries.push_back({c, TreeKey(c->Node())});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        // Keys compare level by level and a prefix sorts first, so a canvas at {0, 1} is drawn
        // before, and thus below, one nested in it at {0, 1, 0}.
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

}  // namespace mf
