/*
 * Computes where interface elements lie by walking up the node tree: FrameOf asks ParentFrameOf
 * for the enclosing frame, which calls FrameOf again until a canvas or the bare screen ends the
 * chain. The resulting box and matrix answer the corner, hit and position queries. Frames are
 * rebuilt on each call here, so a read after a field change sees the new value at a cost that
 * grows with depth. Position writes run the same sums backwards and end in SetAnchored.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Application.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Canvas.h"

namespace mf {
namespace {

// These defaults must match those of RectTransform, since FrameOf lays out a node without one by
// them.
struct Placement {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

glm::mat3 Translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // glm matrices are indexed by column, so the third column holds the shift.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// The node's local rotation and scale as seen on the screen: the x/y part of the 3D turn.
glm::mat3 TurnAndScale(const SceneNode& node) {
    const glm::mat3 r = glm::mat3_cast(node.LocalRotation());
    const glm::vec3 s = node.LocalScale();
    glm::mat3 m(1.0f);
    // Each column is the image of one axis, so scaling it applies the scale before the turn.
    // Dropping z flattens the turn: 60 degrees about y leaves half the width.
    m[0] = glm::vec3(glm::vec2(r[0]) * s.x, 0.0f);
    m[1] = glm::vec3(glm::vec2(r[1]) * s.y, 0.0f);
    return m;
}

}  // namespace

void RectTransform::Describe(FieldList& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

UiFrame RectTransform::ScreenFrame() {
    const glm::vec2 screen{float(Screen::width), float(Screen::height)};
    UiFrame f;
    // The origin is the screen's centre: at 800 × 600 the box starts at (-400, -300), which this
    // shift takes to pixel (0, 0).
    f.toScreen = Translation(screen * 0.5f);
    f.rect = {-screen * 0.5f, screen};
    return f;
}

UiFrame RectTransform::ParentFrameOf(const SceneNode& node) {
    // Ancestors with neither component are skipped, so their own turn and scale have no effect on
    // the element.
    for (const SceneNode* n = node.Parent(); n; n = n->Parent())
        if (n->GetComponent<Canvas>() || n->GetComponent<RectTransform>()) return FrameOf(*n);
    return ScreenFrame();
}

UiFrame RectTransform::FrameOf(const SceneNode& node) {
    // A canvas takes precedence over a RectTransform on the same node.
    if (const Canvas* canvas = node.GetComponent<Canvas>()) return canvas->Frame();
    Placement p;
    if (const RectTransform* rt = node.GetComponent<RectTransform>())
        p = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
    const UiFrame parent = ParentFrameOf(node);
    const UiRect& pr = parent.rect;
    const glm::vec2 anchorMinAt = pr.min + p.anchorMin * pr.size;
    const glm::vec2 anchorMaxAt = pr.min + p.anchorMax * pr.size;
    // With a parent 400 wide from -200, anchors 0 and 1 and sizeDelta -20, the width is 380; a
    // centred pivot lands at 0 and the box runs from -190 to 190.
    const glm::vec2 size = (p.anchorMax - p.anchorMin) * pr.size + p.sizeDelta;
    const glm::vec2 pivotAt = glm::mix(anchorMinAt, anchorMaxAt, p.pivot) + p.anchoredPosition;
    UiFrame f;
    // Read from right to left: turn and scale about the pivot, move the pivot into place, then
    // apply the parent. Swapping the first two would swing the element around the parent's pivot.
    f.toScreen = parent.toScreen * Translation(pivotAt) * TurnAndScale(node);
    f.rect = {-p.pivot * size, size};
    return f;
}

UiFrame RectTransform::Frame() const { return FrameOf(Node()); }

glm::vec2 ToScreen(const UiFrame& frame, glm::vec2 local) {
    return glm::vec2(frame.toScreen * glm::vec3(local, 1.0f));
}

std::array<glm::vec2, 4> ScreenCorners(const UiFrame& frame) {
    const glm::vec2 a = frame.rect.min, b = frame.rect.Max();
    return {ToScreen(frame, a), ToScreen(frame, {a.x, b.y}), ToScreen(frame, b),
            ToScreen(frame, {b.x, a.y})};
}

bool FrameContains(const UiFrame& frame, glm::vec2 screenPoint) {
    // A box scaled to nothing holds no point (and has no inverse).
    if (glm::determinant(frame.toScreen) == 0.0f) return false;
    // Taking the point back into the box's own units lets a plain rectangle test work for a turned
    // box too.
    const glm::vec2 local = glm::vec2(glm::inverse(frame.toScreen) * glm::vec3(screenPoint, 1.0f));
    return frame.rect.Contains(local);
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const { return mf::ScreenCorners(Frame()); }

UiRect RectTransform::ScreenRect() const {
    const auto corners = ScreenCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    // A turn or negative scale can make any corner the extreme one: a 100 × 100 box turned 45
    // degrees spans about 141 pixels.
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo, hi - lo};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return FrameContains(Frame(), screenPoint);
}

glm::vec2 RectTransform::ScreenPosition() const { return ToScreen(Frame(), glm::vec2(0.0f)); }

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
    const UiFrame parent = ParentFrameOf(Node());
    // A parent scaled to nothing shows every point of it at one place: nothing to solve for.
    if (glm::determinant(parent.toScreen) == 0.0f) return;
    // The parent's frame is enough, because the element's own turn and scale leave its pivot in
    // place.
    const glm::vec2 inParent = glm::vec2(glm::inverse(parent.toScreen) * glm::vec3(screenPoint, 1.0f));
    SetAnchored(parent.rect, inParent);
}

glm::vec2 RectTransform::AnchorPoint(const UiRect& parentRect) const {
    const UiRect& pr = parentRect;
    // Must agree with the interpolation in FrameOf, or a position written would not read back the
    // same.
    return glm::mix(pr.min + anchorMin * pr.size, pr.min + anchorMax * pr.size, pivot);
}

void RectTransform::SetAnchored(const UiRect& parentRect, glm::vec2 point) {
    // Points beyond a float's range (or NaN) would poison every frame computed from here on.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    // Solves FrameOf's pivot sum for the offset: anchor point 200 and target 150 give -50.
    anchoredPosition = point - AnchorPoint(parentRect);
}

glm::vec2 RectTransform::PointInParent() const {
    return AnchorPoint(ParentFrameOf(Node()).rect) + anchoredPosition;
}

void RectTransform::SetPointInParent(glm::vec2 point) {
    SetAnchored(ParentFrameOf(Node()).rect, point);
}

}  // namespace mf
