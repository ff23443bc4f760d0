#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiEvent.h"

namespace mf {

// A click bound in scene data: calls the named method of a component on `node` (the first
// component that describes the method, or the one of type `component` when given).
struct ClickBinding {
    Ref<SceneNode> node;
    std::string component;
    std::string method;
};

// A pressable interface element. A press that begins on the button and is released on it
// clicks it once, on release; the press and the release are found on the topmost graphic
// under the pointer (the button's own image, or a graphic inside it such as its caption).
// A button that is not interactable, disabled or inactive does not click.
//
// Look: with ColorTint the target image is tinted normalColor, pressedColor while a press
// holds it (and the pointer is on it), disabledColor while it is not interactable.
class Button : public Component {
    MF_COMPONENT(Button)
public:
    bool interactable = true;
    // The image the look applies to; the image on the button's own node when not set.
    Ref<Image> targetGraphic;
    ButtonTransition transition = ButtonTransition::ColorTint;
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    // Clicks bound in scene data; they run before the listeners added in code.
    std::vector<ClickBinding> onClickBindings;
    // Listeners added in code (not scene data, not copied by Instantiate).
    UiEvent onClick;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Clicks the button now (bindings, then listeners) if it is interactable.
    void Click();
    // Held down by a press that is still on it.
    bool IsPressed() const { return pressed_; }
    // Applies the look for the current state to the target image.
    void ApplyLook();

    // The enabled buttons on active nodes.
    static std::vector<Button*> ActiveButtons();

private:
    friend class UiSystem;
    bool pressed_ = false;
    // Bumped whenever the button is disabled: a press from before does not click.
    std::uint32_t pressEpoch_ = 0;
};

template <>
struct FieldTraits<ClickBinding> {
    static constexpr const char* NAME = "ClickBinding";
    static bool Read(const nlohmann::json& j, ClickBinding& out, FieldReader& r);
    static void Copy(const ClickBinding& src, ClickBinding& dst, const RefRemap& remap) {
        FieldTraits<Ref<SceneNode>>::Copy(src.node, dst.node, remap);
        dst.component = src.component;
        dst.method = src.method;
    }
};

}  // namespace mf
