#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/render/ImageFile.h"
#include "platform/sdl/DesktopWindow.h"

namespace mf::test {

inline bool HaveDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Skips a test that needs a window when there is no display (make test provides Xvfb).
#define MF_REQUIRE_DISPLAY()                                                               \
    do {                                                                                   \
        if (!::mf::test::HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)"; \
    } while (0)

inline std::shared_ptr<Material> Flat(glm::vec4 color, std::string shader = "unlit",
                                      bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->name = "test";
    m->color = color;
    m->shader = std::move(shader);
    m->transparent = transparent;
    return m;
}

inline std::shared_ptr<Mesh> BoxMesh(glm::vec3 size = glm::vec3(1.0f)) {
    static std::shared_ptr<Mesh> unit = Mesh::FromData(MeshPrimitives::Box(glm::vec3(1.0f)), "box");
    if (size == glm::vec3(1.0f)) return unit;
    return Mesh::FromData(MeshPrimitives::Box(size), "box");
}

// Other tests' windows open on the same display at the same time: they take the focus and
// the real pointer wanders over this window. While a test pushes its own events, what the
// display sends about focus and the pointer is dropped so that only the pushed events count.
inline bool pushing = false;
inline int DropDisplayEvents(void*, SDL_Event* e) {
    if (pushing) return 1;
    switch (e->type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return 0;
        case SDL_WINDOWEVENT:
            return e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                           e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           e->window.event == SDL_WINDOWEVENT_ENTER ||
                           e->window.event == SDL_WINDOWEVENT_LEAVE
                       ? 0
                       : 1;
        default:
            return 1;
    }
}

// A real window on the display with an engine to fill: frames run with a fixed frame time,
// and the image of the last frame is read back before it is shown.
class WindowFixture : public ::testing::Test {
public:
    // Closes the window now (before a display it lives on goes away).
    void CloseWindow() { window_.reset(); }

protected:
    void SetUp() override {
        MF_REQUIRE_DISPLAY();
        Screen::requestedWidth = Screen::requestedHeight = 0;
        Application::quitRequested = false;
        engine_ = std::make_unique<Engine>();
    }
    void TearDown() override {
        // MF_TEST_IMAGES=folder keeps the last image of each test, to look at.
        if (const char* dir = std::getenv("MF_TEST_IMAGES"); dir && !image_.rgba.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            WritePng(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + ".png",
                     image_);
        }
        SDL_SetEventFilter(nullptr, nullptr);
        window_.reset();
        engine_.reset();
        Screen::requestedWidth = Screen::requestedHeight = 0;
        Screen::width = 540;
        Screen::height = 960;
    }

    // Opens the window (540x960 unless changed) without multisampling, so that pixel values
    // are exact.
    void Open(WindowOptions o = {}) {
        o.fixedFrameTime = 1.0f / 60.0f;
        o.vsync = false;
        if (o.samples < 0) o.samples = 0;
        window_ = std::make_unique<DesktopWindow>();
        const std::string err = window_->Open(o, *engine_);
        ASSERT_EQ(err, "");
        window_->Loop().beforeSwap = [this] { image_ = window_->Renderer().ReadWindowPixels(); };
    }

    // From now on only events the test pushes (Push) reach the window.
    void OnlyPushedEvents() { SDL_SetEventFilter(DropDisplayEvents, nullptr); }
    static void Push(SDL_Event& e) {
        pushing = true;
        const int ok = SDL_PushEvent(&e);
        pushing = false;
        ASSERT_EQ(ok, 1) << SDL_GetError();
    }

    // Runs frames; the image of the last one is kept.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window_->Frame());
    }

    Engine& World() { return *engine_; }
    DesktopWindow& Window() { return *window_; }
    const ImagePixels& Shot() const { return image_; }

    // Pixel at window pixel (x, y) with the origin at the bottom-left, like screen points.
    // A point outside the image (or no image: the window gave none) is a failure, not a crash.
    glm::ivec3 Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height ||
            image_.rgba.size() < std::size_t(image_.width) * std::size_t(image_.height) * 4) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the " << image_.width
                          << "x" << image_.height << " image";
            return {-1, -1, -1};
        }
        const int row = image_.height - 1 - y;
        const std::size_t i = (std::size_t(row) * std::size_t(image_.width) + std::size_t(x)) * 4;
        return {image_.rgba[i], image_.rgba[i + 1], image_.rgba[i + 2]};
    }
    glm::ivec3 Pixel(glm::vec2 p) const { return Pixel(int(p.x), int(p.y)); }

    Camera* AddCamera(glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f),
                      glm::vec4 sky = {0.2f, 0.4f, 0.8f, 1}) {
        SceneNode* n = SceneNode::Create("Camera");
        n->SetPosition(position);
        n->SetEulerAngles(euler);
        Camera* c = n->AddComponent<Camera>();
        c->backgroundColor = sky;
        return c;
    }
    SceneNode* AddBox(const std::string& name, glm::vec3 position, glm::vec3 scale,
                      std::shared_ptr<Material> m, SceneNode* parent = nullptr) {
        SceneNode* n = SceneNode::Create(name, parent);
        n->SetPosition(position);
        n->SetLocalScale(scale);
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = BoxMesh();
        r->materials = {std::move(m)};
        return n;
    }

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<DesktopWindow> window_;
    ImagePixels image_;
};

// Colours within `tolerance` per channel (0..255).
inline ::testing::AssertionResult Near(glm::ivec3 got, glm::ivec3 want, int tolerance = 3) {
    const glm::ivec3 d = glm::abs(got - want);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << got.x << ", " << got.y << ", " << got.z << ") is not near (" << want.x
           << ", " << want.y << ", " << want.z << ")";
}

inline glm::ivec3 Byte(glm::vec3 c) {
    return glm::ivec3(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace mf::test
