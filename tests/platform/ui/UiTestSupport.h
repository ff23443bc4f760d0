#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mf::test {

// A live node with a RectTransform pinned by its lower-left corner to its parent's
// lower-left corner: `min` and `size` are its box in the parent's units.
inline SceneNode* Box(const std::string& name, SceneNode* parent, glm::vec2 min, glm::vec2 size) {
    SceneNode* node = SceneNode::Create(name, parent);
    auto* rt = node->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
    return node;
}

// A 540×960 screen with one canvas, and helpers to play input through the real input path.
class UiWorld {
public:
    UiWorld() {
        Screen::width = 540;
        Screen::height = 960;
        canvas = SceneNode::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // An image with a button over `min`..`min + size` (screen pixels), counting its clicks.
    Button* MakeButton(const std::string& name, glm::vec2 min, glm::vec2 size, SceneNode* parent = nullptr) {
        SceneNode* node = Box(name, parent ? parent : canvas, min, size);
        node->AddComponent<Image>();
        Button* b = node->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

    // Plays a script (pixels) from the next frame on.
    void Play(const std::string& json) {
        InputScript script;
        const std::string error = InputScript::Parse(json, script);
        if (!error.empty()) throw std::runtime_error(error);
        InputSystem::Current()->AddSource(std::make_unique<InputScriptPlayer>(std::move(script)));
    }
    void Steps(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    InputState& Input() { return InputSystem::Current()->State(); }

    Engine engine;
    SceneNode* canvas = nullptr;
    std::vector<std::string> clicks;
};

// A FieldReader that resolves paths against the engine's roots at once and keeps failures.
class DirectReader : public FieldReader {
public:
    std::vector<std::string> failures;
    void Fail(const std::string& reason) override { failures.push_back(reason); }
    void ResolveNode(const std::string& path, std::function<std::string(SceneNode*)> assign) override {
        const std::string error = assign(Engine::Current().FindPath(path));
        if (!error.empty()) failures.push_back(error);
    }
};

}  // namespace mf::test
