/*
 * Turns pointer input into button clicks and pressed looks, and supplies the draw order that hit
 * testing shares. Each input frame applies layouts, feeds touches and the mouse through Pressed,
 * Moved and Released, then refreshes the looks. The state between frames is `presses_`, which ties
 * a pointer to the button it went down on. A press counts only while that button exists and its
 * `pressEpoch_` is unchanged, so both are checked before use.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayout.h"

namespace mf {
namespace {

// Graphics of `node`'s subtree in draw order. A canvas inside is drawn as a canvas of its own.
void CollectGraphics(const SceneNode& node, bool isRoot, std::vector<Graphic*>& out) {
    if (!node.ActiveInHierarchy()) return;
    // The root canvas must pass this test or nothing would be collected. A disabled nested canvas
    // does not stop the walk, so its graphics join the outer canvas.
    if (!isRoot)
        if (const Canvas* c = node.GetComponent<Canvas>(); c && c->Enabled()) return;
    // A node's graphics come before its children's, so children lie on top.
    for (const auto& comp : node.Components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->IsActiveAndEnabled()) out.push_back(g);
    for (const auto& child : node.Children()) CollectGraphics(*child, false, out);
}

// Stops at the same nodes as CollectGraphics. An outer layout runs before those below it, so its
// placement is done when they run.
void ApplyLayouts(const SceneNode& node, bool isRoot) {
    if (!node.ActiveInHierarchy()) return;
    if (!isRoot)
        if (const Canvas* c = node.GetComponent<Canvas>(); c && c->Enabled()) return;
    if (HorizontalLayout* layout = node.GetComponent<HorizontalLayout>(); layout && layout->Enabled())
        layout->Apply();
    for (const auto& child : node.Children()) ApplyLayouts(*child, false);
}

}  // namespace

Button* ButtonFor(const Graphic* graphic) {
    if (!graphic) return nullptr;
    // The search starts at the graphic's own node, so a label inside a button finds that button.
    // Inactive or disabled buttons are passed over in favour of one further up.
    for (const SceneNode* n = &graphic->Node(); n; n = n->Parent())
        for (Button* b : n->GetComponents<Button>())
            if (b->IsActiveAndEnabled()) return b;
    return nullptr;
}

UiSystem& UiSystem::Install(Engine& engine) {
    // A repeated install must not add a second listener, which would process every pointer twice a
    // frame.
    if (UiSystem* existing = engine.GetSystem<UiSystem>()) return *existing;
    InputSystem& input = InputSystem::Install(engine);
    UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>());
    // Both systems belong to the engine and go together; the listener never outlives `ui`.
    input.AddFrameListener([&ui](InputState& state) { ui.ProcessPointers(state); });
    return ui;
}

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

std::vector<Graphic*> UiSystem::DrawList() {
    std::vector<Graphic*> out;
    for (Canvas* canvas : Canvas::ActiveCanvases()) CollectGraphics(canvas->Node(), true, out);
    return out;
}

void UiSystem::UpdateLayouts() {
    for (Canvas* canvas : Canvas::ActiveCanvases()) ApplyLayouts(canvas->Node(), true);
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
    const std::vector<Graphic*> graphics = DrawList();
    // Walks backwards to find the topmost hit first. A raycast target without a button still
    // blocks the buttons beneath it.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->ContainsScreenPoint(screenPoint)) return *it;
    return nullptr;
}

bool UiSystem::IsPointerOverUi(glm::vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }

void UiSystem::ProcessPointers(const InputState& input) {
    // Layouts come first so that hit tests use current positions.
    UpdateLayouts();
    for (const Touch& t : input.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began: Pressed(t.fingerId, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: Moved(t.fingerId, t.position); break;
            case TouchPhase::Ended: Released(t.fingerId, t.position, true); break;
            case TouchPhase::Canceled: Released(t.fingerId, t.position, false); break;
        }
    }
    if (!input.mouseActsAsTouch) {
        const glm::vec2 at = input.MousePosition();
        if (input.GetMouseButtonDown(0)) Pressed(MOUSE_POINTER_ID, at);
        else if (input.GetMouseButtonUp(0)) Released(MOUSE_POINTER_ID, at, true);
        else if (input.GetMouseButton(0)) Moved(MOUSE_POINTER_ID, at);
    }
    UpdateLooks();
}

void UiSystem::Pressed(int pointer, glm::vec2 at) {
    // Keeps at most one press per pointer, even if the previous release never arrived.
    std::erase_if(presses_, [pointer](const Press& p) { return p.pointer == pointer; });
    Button* button = ButtonFor(Raycast(at));
    if (!button) return;
    presses_.push_back({pointer, Ref<Button>(button), button->pressEpoch_, at});
}

void UiSystem::Moved(int pointer, glm::vec2 at) {
    // Only the position changes: a finger that slides off and returns still holds its original
    // button.
    for (Press& p : presses_)
        if (p.pointer == pointer) p.position = at;
}

void UiSystem::Released(int pointer, glm::vec2 at, bool click) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [pointer](const Press& p) { return p.pointer == pointer; });
    if (it == presses_.end()) return;
    // Copied because erasing invalidates the iterator. The press is gone before Click(), so
    // handlers never find it still listed.
    const Press press = *it;
    presses_.erase(it);
    Button* button = press.button.get();
    // An epoch stored as 3 and now 4 means the press was voided in between, so there is no click.
    if (!click || !button || button->pressEpoch_ != press.epoch) return;
    if (ButtonFor(Raycast(at)) != button) return;  // released elsewhere: no click
    // Click() checks that the button is still interactable; its handlers may change the
    // interface freely, since nothing of the walk above is kept.
    button->Click();
}

void UiSystem::UpdateLooks() {
    std::erase_if(presses_, [](const Press& p) {
        return !p.button || p.button->pressEpoch_ != p.epoch;
    });
    // Clearing all flags before setting any lets several fingers share a button: it looks pressed
    // if at least one is over it.
    for (Button* b : Button::ActiveButtons()) b->pressed_ = false;
    for (const Press& p : presses_)
        if (Button* b = p.button.get(); b && ButtonFor(Raycast(p.position)) == b) b->pressed_ = true;
    // Looks are applied last, once every flag is final.
    for (Button* b : Button::ActiveButtons()) b->ApplyLook();
}

void UiSystem::Draw() {
    // Repeats both steps so that changes made since the last pointer pass are reflected.
    UpdateLayouts();
    UpdateLooks();
}

}  // namespace mf
