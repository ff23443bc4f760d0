/*
 * Reads paddings from scene data and places a node's active children in a row. Apply first
 * collects the children that have a RectTransform, then measures the whole row to find its left
 * edge, and finally walks the children again, writing anchors, size and position while advancing
 * x. It overwrites what the children held, and pivots are respected rather than changed.
 */
#include "platform/ui/HorizontalLayout.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneNode.h"
#include "platform/ui/RectTransform.h"

#include <nlohmann/json.hpp>

namespace mf {

bool FieldTraits<Padding>::Read(const nlohmann::json& j, Padding& out, FieldReader& r) {
    // Same order as NAMES and as the list form; the index found in one array is used in the other.
    float* sides[] = {&out.left, &out.right, &out.top, &out.bottom};
    constexpr const char* NAMES[] = {"left", "right", "top", "bottom"};
    if (j.is_array()) {
        if (j.size() != 4) {
            r.Fail("expected [left, right, top, bottom]");
            return false;
        }
        for (std::size_t i = 0; i < 4; ++i)
            if (!detail::ReadNumber(j[i], *sides[i], r)) return false;
        return true;
    }
    if (!j.is_object()) {
        r.Fail("expected {\"left\", \"right\", \"top\", \"bottom\"}, found " + detail::JsonKind(j));
        return false;
    }
    // Clears earlier values so that sides not named end up 0.
    out = Padding{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto at = std::find(std::begin(NAMES), std::end(NAMES), it.key());
        if (at == std::end(NAMES)) {
            r.Fail("unknown side \"" + it.key() + "\" (left, right, top, bottom)");
            return false;
        }
        if (!detail::ReadNumber(it.value(), *sides[at - std::begin(NAMES)], r)) return false;
    }
    return true;
}

void HorizontalLayout::Describe(FieldList& f) {
    f.Field("padding", &HorizontalLayout::padding)
        .Field("spacing", &HorizontalLayout::spacing)
        .Field("childAlignment", &HorizontalLayout::childAlignment)
        .Field("childControlWidth", &HorizontalLayout::childControlWidth)
        .Field("childControlHeight", &HorizontalLayout::childControlHeight);
}

void HorizontalLayout::Apply() {
    std::vector<RectTransform*> children;
    for (const auto& child : Node().Children())
        if (child->ActiveInHierarchy())
            if (RectTransform* rt = child->GetComponent<RectTransform>()) children.push_back(rt);
    if (children.empty()) return;

    const UiRect box = RectTransform::FrameOf(Node()).rect;
    const glm::vec2 inner(box.size.x - padding.left - padding.right,
                          box.size.y - padding.top - padding.bottom);
    const float gaps = spacing * float(children.size() - 1);
    // With an inner width of 80, three children and a spacing of 10, the gaps take 20 and each
    // child gets 20. Gaps wider than the box give 0, not a negative width.
    const float sharedWidth = std::max(0.0f, (inner.x - gaps) / float(children.size()));

    float contentWidth = gaps;
    for (RectTransform* rt : children) contentWidth += childControlWidth ? sharedWidth : rt->sizeDelta.x;
    // The factor shares out the spare width: 80 inside and a row of 50 leave 30, so a factor of
    // 0.5 starts the row 15 past the left padding. A row that is too wide makes the spare negative
    // and sticks out.
    float x = padding.left + (inner.x - contentWidth) * AnchorX(childAlignment);

    for (RectTransform* rt : children) {
        const glm::vec2 size(childControlWidth ? sharedWidth : rt->sizeDelta.x,
                             childControlHeight ? std::max(0.0f, inner.y) : rt->sizeDelta.y);
        const float fromTop = padding.top + (inner.y - size.y) * AnchorFromTop(childAlignment);
        // Pinned to the parent's upper-left corner: x grows to the right, y downwards.
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f, 1.0f);
        rt->sizeDelta = size;
        // The position is that of the pivot, not of the corner. A 20x10 child with a centred
        // pivot, at x 25 and 4 from the top, is placed at (35, -9).
        rt->anchoredPosition = {x + size.x * rt->pivot.x, -fromTop - size.y * (1.0f - rt->pivot.y)};
        x += size.x + spacing;
    }
}

}  // namespace mf
