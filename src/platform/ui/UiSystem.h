#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

namespace mf {

class Button;
class Engine;
class Graphic;
class InputState;

// The interface's share of the frame: in the input step it lays out the canvases, turns
// presses and releases of touches (and of the mouse, when the mouse does not already act as
// finger 0) into button clicks and updates the buttons' looks; before drawing it lays out
// and updates the looks again so that changes made during the frame show.
//
// Draw order, which is also the order in which graphics cover each other: canvases by sort
// order, then tree order; inside a canvas the scene tree depth first, a node above its
// children, later siblings above earlier ones. A press goes to the topmost graphic under it
// that is a raycast target; the first enabled Button on that graphic's node or its ancestors
// receives it. The click comes on release, when the release finds the same button, which is
// still interactable and active.
class UiSystem : public EngineSystem {
public:
    // Pointer id of the mouse when it is not finger 0.
    static constexpr int MOUSE_POINTER_ID = -1;

    // Adds the interface to `engine` (and its input system, which feeds it).
    static UiSystem& Install(Engine& engine);
    static UiSystem* Current();

    // The topmost raycast-target graphic under a screen point (pixels, bottom-left), or null.
    static Graphic* Raycast(glm::vec2 screenPoint);
    // Is the point on the interface? The game ignores taps that hit it.
    static bool IsPointerOverUi(glm::vec2 screenPoint);
    // Every graphic to draw this frame, back to front.
    static std::vector<Graphic*> DrawList();
    // Applies every layout on the active canvases, parents before children.
    static void UpdateLayouts();

    // The input step: presses, releases and clicks of this frame.
    void ProcessPointers(const InputState& input);
    void Draw() override;
    void SceneLoaded() override { presses_.clear(); }

private:
    struct Press {
        int pointer;
        Ref<Button> button;
        std::uint32_t epoch;
        glm::vec2 position;
    };
    void Pressed(int pointer, glm::vec2 at);
    void Released(int pointer, glm::vec2 at, bool click);
    void Moved(int pointer, glm::vec2 at);
    void UpdateLooks();

    std::vector<Press> presses_;
};

// The button that a press on `graphic` goes to: the first enabled Button on its node or an
// ancestor, or null.
Button* ButtonFor(const Graphic* graphic);

}  // namespace mf
