#include "platform/ui/SpinWheel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/looks/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {

float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

// Durations from scene data: a negative, infinite or missing number means none (an endless
// spin would never report its stop).
float Duration(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

// A whole number in [0, total). Sums of large weights pass the range of one int draw; two
// draws then make a 62-bit number, redrawn in the rare case it lies past the last whole
// multiple of `total`, so that every value stays equally likely.
long long DrawBelow(long long total) {
    if (total <= INT_MAX) return Random::RangeInclusive(0, int(total - 1));
    const unsigned long long span = 1ull << 62;
    const unsigned long long limit = span - span % static_cast<unsigned long long>(total);
    for (;;) {
        const auto hi = static_cast<unsigned long long>(Random::RangeInclusive(0, INT_MAX));
        const auto lo = static_cast<unsigned long long>(Random::RangeInclusive(0, INT_MAX));
        const unsigned long long v = (hi << 31) | lo;
        if (v < limit) return static_cast<long long>(v % static_cast<unsigned long long>(total));
    }
}

}  // namespace

void SpinWheel::Describe(FieldList& f) {
    f.Field("items", &SpinWheel::items)
        .Field("fullTurns", &SpinWheel::fullTurns)
        .Field("spinTime", &SpinWheel::spinTime)
        .Field("slowdownTime", &SpinWheel::slowdownTime)
        .Field("itemDistance", &SpinWheel::itemDistance)
        .Field("itemSize", &SpinWheel::itemSize)
        .Method("Spin", &SpinWheel::SpinMethod);
}

void SpinWheel::Awake() {
    PlaceItems();
}

void SpinWheel::Start() {
    SetUp();
}

void SpinWheel::SetUp() {
    PlaceItems();
}

int SpinWheel::ChooseIndex() const {
    const int n = int(items.size());
    if (n == 0) return -1;
    long long total = 0;
    for (const SpinWheelItem& item : items) total += std::max(item.weight, 0);
    if (total == 0) return Random::Range(0, n);
    long long draw = DrawBelow(total);
    for (int i = 0; i < n; ++i) {
        draw -= std::max(items[i].weight, 0);
        if (draw < 0) return i;
    }
    return n - 1;
}

bool SpinWheel::Spin() {
    if (isSpinning || items.empty()) return false;
    chosenIndex = ChooseIndex();
    startAngle_ = WheelAngle();
    // Clockwise is towards smaller angles: what is left to the target, then the whole turns.
    const float rest = Wrap360(startAngle_ - ItemAngle(chosenIndex));
    distance_ = float(std::max(fullTurns, 0)) * 360.0f + rest;
    const float full = Duration(spinTime), slow = Duration(slowdownTime);
    // Even slowing from full speed to nothing covers half the distance full speed would.
    const float equivalent = full + slow * 0.5f;
    speed_ = equivalent > 0.0f ? distance_ / equivalent : 0.0f;
    elapsed_ = 0.0f;
    isSpinning = true;
    isFinalSlowdown = full == 0.0f && slow > 0.0f;
    return true;
}

void SpinWheel::Update() {
    if (!isSpinning) return;
    elapsed_ += Time::deltaTime;
    const float full = Duration(spinTime), slow = Duration(slowdownTime);
    if (elapsed_ < full + slow) {
        float travelled = speed_ * std::min(elapsed_, full);
        if (elapsed_ > full) {
            const float u = elapsed_ - full;
            travelled += speed_ * u - speed_ * u * u / (2.0f * slow);
            isFinalSlowdown = true;
        }
        TurnTo(startAngle_ - std::min(travelled, distance_));
        return;
    }
    TurnTo(ItemAngle(chosenIndex));
    isSpinning = false;
    isFinalSlowdown = false;
    resultIndex = chosenIndex;
    OnFinishedSpin();
}

float SpinWheel::ItemAngle(int index) const {
    const int n = int(items.size());
    if (n == 0 || index < 0) return 0.0f;
    return Wrap360(float(index % n) * 360.0f / float(n));
}

float SpinWheel::WheelAngle() const {
    return Node().LocalEulerAngles().z;
}

int SpinWheel::ItemUnderPointer() const {
    const int n = int(items.size());
    if (n == 0) return -1;
    const float step = 360.0f / float(n);
    return int(std::lround(WheelAngle() / step)) % n;
}

SceneNode* SpinWheel::ItemNode(int index) const {
    if (index < 0) return nullptr;
    return Node().Find(ITEM_NODE_PREFIX + std::to_string(index));
}

void SpinWheel::PlaceItems() {
    const int n = int(items.size());
    const float step = n > 0 ? 360.0f / float(n) : 0.0f;
    for (int i = 0; i < n; ++i) {
        SceneNode* node = ItemNode(i);
        if (!node) node = SceneNode::Create(ITEM_NODE_PREFIX + std::to_string(i), &Node());
        auto* rt = node->GetComponent<RectTransform>();
        if (!rt) rt = node->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
        rt->sizeDelta = itemSize;
        // Item i sits i steps clockwise from the top and stands upright there.
        const float direction = glm::radians(90.0f - float(i) * step);
        rt->anchoredPosition = itemDistance * glm::vec2(std::cos(direction), std::sin(direction));
        node->SetLocalEulerAngles({0.0f, 0.0f, -float(i) * step});
        auto* image = node->GetComponent<Image>();
        if (!image) image = node->AddComponent<Image>();
        image->sprite = items[std::size_t(i)].sprite;
        image->preserveAspect = true;
        // Presses go to the wheel and its buttons, not to the pictures on it.
        image->raycastTarget = false;
        // Without a picture an image would draw a plain white box.
        node->SetActive(image->sprite != nullptr);
    }
    for (int i = n; SceneNode* extra = ItemNode(i); ++i) extra->SetActive(false);
}

void SpinWheel::TurnTo(float degrees) {
    glm::vec3 euler = Node().LocalEulerAngles();
    euler.z = Wrap360(degrees);
    Node().SetLocalEulerAngles(euler);
}

bool FieldTraits<SpinWheelItem>::Read(const nlohmann::json& j, SpinWheelItem& out, FieldReader& r) {
    if (!j.is_object()) {
        r.Fail("expected {\"sprite\": sprite, \"weight\": whole number}, found " +
               detail::JsonKind(j));
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "sprite")
            ok = FieldTraits<std::shared_ptr<Sprite>>::Read(*it, out.sprite, r) && ok;
        else if (it.key() == "weight")
            ok = FieldTraits<int>::Read(*it, out.weight, r) && ok;
        else {
            r.Fail("unknown field \"" + it.key() + "\" in a wheel item (known: sprite, weight)");
            ok = false;
        }
    }
    return ok;
}

}  // namespace mf
