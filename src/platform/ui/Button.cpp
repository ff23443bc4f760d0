/*
 * Turns a button's clicks into method calls on other components and into listener calls, and tints
 * its image to match its state. Read checks a binding's text at once and its target when the node
 * is resolved; Click then finds the component again by the same search. Buttons join a shared list
 * in OnEnable and leave it in OnDisable, and ActiveButtons filters that list.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {

std::vector<Ref<Button>>& LiveButtons() {
    static std::vector<Ref<Button>> buttons;
    return buttons;
}

// The component on `node` that a binding calls, or null.
Component* BoundComponent(const SceneNode& node, std::string_view typeName, std::string_view method) {
    for (const auto& c : node.Components()) {
        // Components without type data are skipped, and one of the right type that lacks the
        // method does not end the search.
        if (!c->Type() || (!typeName.empty() && c->TypeName() != typeName)) continue;
        if (c->Type()->fields.FindMethod(method)) return c.get();
    }
    return nullptr;
}

}  // namespace

bool FieldTraits<ClickBinding>::Read(const nlohmann::json& j, ClickBinding& out, FieldReader& r) {
    if (!j.is_object() || !j.contains("node") || !j.contains("method") || !j["node"].is_string() ||
        !j["method"].is_string() || (j.contains("component") && !j["component"].is_string())) {
        r.Fail("expected {\"node\": path, \"method\": name} with an optional \"component\": type");
        return false;
    }
    // Refusing unknown keys makes a misspelt "component" an error; otherwise the binding would
    // quietly match a component of another type.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "node" && it.key() != "method" && it.key() != "component") {
            r.Fail("unknown field \"" + it.key() + "\" in a click binding");
            return false;
        }
    out.method = j["method"].get<std::string>();
    out.component = j.value("component", std::string());
    if (out.method.empty()) {
        r.Fail("a click binding needs a method name");
        return false;
    }
    // Checked once the node exists: it must hold a component that offers the method.
    r.ResolveNode(j["node"].get<std::string>(),
                  [&out, method = out.method, type = out.component](SceneNode* node) -> std::string {
                      // The returned text is the error, and an empty one means success. `out` is
                      // captured by reference, so the binding must stay in place until this has
                      // run.
                      if (!node) return "names no node";
                      if (!BoundComponent(*node, type, method))
                          return "node \"" + node->Path() + "\" has no " +
                                 (type.empty() ? std::string("component") : type) +
                                 " with a method \"" + method + "\"";
                      out.node = node;
                      return "";
                  });
    return true;
}

void Button::Describe(FieldList& f) {
    f.Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("transition", &Button::transition)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("onClickBindings", &Button::onClickBindings)
        .Method("Click", &Button::Click);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Node().GetComponent<Image>();
}

void Button::OnEnable() {
    LiveButtons().emplace_back(this);
    ApplyLook();
}

void Button::OnDisable() {
    // Entries whose reference has become empty are swept out together with this button's own.
    std::erase_if(LiveButtons(), [this](const Ref<Button>& b) { return !b || b.get() == this; });
    ++pressEpoch_;
    pressed_ = false;
    // The normal tint is set directly because ApplyLook picks disabledColor as soon as the button
    // no longer counts as active.
    if (Image* image = targetGraphic.get(); image && transition == ButtonTransition::ColorTint)
        image->tint = normalColor;
}

void Button::Click() {
    // Tested once only: a binding that clears `interactable` stops neither the later bindings nor
    // the listeners.
    if (!IsInteractable()) return;
    for (const ClickBinding& b : onClickBindings) {
        SceneNode* node = b.node.get();
        if (!node) continue;
        if (Component* c = BoundComponent(*node, b.component, b.method)) c->CallMethod(b.method);
    }
    onClick.Invoke();
}

void Button::ApplyLook() {
    Image* image = targetGraphic.get();
    if (!image || transition != ButtonTransition::ColorTint) return;
    // Not being interactable outranks being pressed, so a held button that is switched off gets
    // disabledColor.
    image->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

std::vector<Button*> Button::ActiveButtons() {
    std::vector<Button*> out;
    for (const Ref<Button>& ref : LiveButtons())
        if (Button* b = ref.get(); b && b->IsActiveAndEnabled()) out.push_back(b);
    return out;
}

}  // namespace mf
