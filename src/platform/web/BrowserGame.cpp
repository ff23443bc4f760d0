/*
 * Runs the game inside a web page, driven by the browser's animation frames. Start creates the
 * single instance and registers the callbacks; Frame then waits for the saved files, runs the
 * set-up function, which must hand over an engine through Play, and opens the backend, renderer
 * and frame loop. After that each call runs the loop once and flushes storage, until Stop ends the
 * run. Status and Node report the game's state as JSON through the two exported C functions at the
 * end.
 */
#include "platform/web/BrowserGame.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/input/InputState.h"
#include "platform/looks/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/EventStore.h"
#include "platform/services/ServiceHub.h"
#include "platform/web/BrowserStorage.h"

namespace mf {
namespace {

EM_JS(void, PageFirstFrame, (), {
    if (Module.mfFirstFrame) Module.mfFirstFrame();
});

EM_JS(void, PageFailed, (const char* text), {
    const message = UTF8ToString(text);
    if (Module.mfFailed) Module.mfFailed(message);
    else console.error(message);
});

void AnimationFrame() {
    if (BrowserGame* game = BrowserGame::Instance()) game->Frame();
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (BrowserGame* game = BrowserGame::Instance()) game->OnHidden(e->hidden);
    return false;
}

}  // namespace

std::unique_ptr<BrowserGame> BrowserGame::instance_;

BrowserGame::BrowserGame(SetUp setUp) : setUp_(std::move(setUp)) {}

// The loop was given both the renderer and the backend, so it goes before either of them.
BrowserGame::~BrowserGame() {
    if (renderSystem_) renderSystem_->Detach();
    loop_.reset();
    renderer_.reset();  // needs the context: before the backend closes
    backend_.Close();
}

void BrowserGame::Start(const std::string& dataDir, SetUp setUp) {
    if (instance_) return;
    instance_.reset(new BrowserGame(std::move(setUp)));
    BrowserStorage::Mount(dataDir);
    emscripten_set_visibilitychange_callback(nullptr, false, VisibilityCallback);
    // 0: on the browser's animation frames. The call returns; main() ends and the page lives on.
    emscripten_set_main_loop(AnimationFrame, 0, false);
}

// Only records the options and the engine's address; the backend opens later, in Frame. The engine
// is not owned here and has to outlive its use by the instance. Calls before Start, or once an
// engine is set, are ignored.
void BrowserGame::Play(const WindowOptions& options, Engine& engine) {
    if (!instance_ || instance_->engine_) return;
    instance_->options_ = options;
    instance_->engine_ = &engine;
}

std::string BrowserGame::Open() {
    if (std::string err = backend_.Open(options_); !err.empty()) return err;
    renderer_ = std::make_unique<GlRenderer>();
    RendererOptions ro;
    ro.samples = options_.samples;
    if (std::string err = renderer_->Init(ro); !err.empty()) {
        renderer_.reset();
        backend_.Close();
        // Closing the backend leaves its context description in place, so the message can still
        // name it.
        return "cannot start the renderer on " + backend_.ContextDescription() + ": " + err;
    }
    renderSystem_ = &RenderSystem::Attach(*engine_, *renderer_);
    // A page has no end: it runs until it is closed.
    WindowOptions o = options_;
    o.frames = 0;
    o.screenshotPath.clear();
    loop_ = std::make_unique<FrameLoop>(backend_, *engine_, o, renderer_.get());
    return "";
}

// Serves an ordinary end as well as a failure. Once stopped_ is set, Frame and OnHidden return
// early on it, so neither touches the loop again.
void BrowserGame::Stop(const std::string& error) {
    stopped_ = true;
    emscripten_cancel_main_loop();
    BrowserStorage::Flush();
    PageFailed(error.c_str());
}

void BrowserGame::Frame() {
    if (stopped_) return;
    if (!started_) {
        if (!BrowserStorage::Loaded()) return;  // the saved files are still coming back
        // Set before the set-up runs, so a set-up that fails is not tried again on the next frame.
        started_ = true;
        const int status = setUp_();
        // The test is whether an engine was handed over, not the exit status: 0 without an engine
        // still stops here, and a non-zero status with one goes on.
        if (!engine_)
            return Stop("the game could not start (exit status " + std::to_string(status) + ")");
        if (std::string err = Open(); !err.empty()) return Stop(err);
    }
    const bool first = loop_->FramesRun() == 0;
    const bool going = loop_->Frame();
    BrowserStorage::Flush();
    // `first` was read before the loop ran. If that call counted no frame, the next one is still
    // first, so the page is told once, when the count leaves 0.
    if (first && loop_->FramesRun() > 0) PageFirstFrame();
    if (!going) Stop(loop_->Error().empty() ? "the game has ended" : loop_->Error());
}

void BrowserGame::OnHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // Past this test loop_ is set: Frame runs the set-up and Open within one call, and stops the
    // run when Open fails.
    if (!engine_ || stopped_) return;
    // A finger or key let go while the page is hidden may never be reported, and would otherwise
    // still count as held on return.
    if (hidden) loop_->Input().State().ReleaseAll();
    engine_->SetAppPaused(hidden);
    // What the pause saved goes out now: a hidden page may be closed without another frame.
    BrowserStorage::Flush();
}

// Can be called at any stage: until the loop or engine exists, their entries are zero or empty.
// "started" says that an engine was handed over, not that a frame has run.
std::string BrowserGame::Status() {
    nlohmann::json s;
    s["started"] = engine_ != nullptr;
    s["stopped"] = stopped_;
    s["hidden"] = hidden_;
    s["frames"] = loop_ ? loop_->FramesRun() : 0;
    s["fps"] = loop_ ? loop_->Stats().framesPerSecond : 0.0;
    s["frameMs"] = loop_ ? loop_->Stats().frameMs : 0.0;
    s["drawMs"] = loop_ ? loop_->Stats().drawMs : 0.0;
    s["scene"] = engine_ ? engine_->SceneName() : "";
    s["window"] = {backend_.WindowSize().x, backend_.WindowSize().y};
    s["drawable"] = {backend_.DrawableSize().x, backend_.DrawableSize().y};
    s["pixelRatio"] = backend_.DevicePixelRatio();
    s["screen"] = {Screen::width, Screen::height};
    nlohmann::json touches = nlohmann::json::array();
    if (loop_)
        for (const Touch& t : loop_->Input().State().Touches())
            touches.push_back({{"id", t.fingerId},
                               {"phase", int(t.phase)},
                               {"position", {t.position.x, t.position.y}}});
    s["touches"] = std::move(touches);
    s["storageLoaded"] = BrowserStorage::Loaded();
    s["storageBusy"] = BrowserStorage::Busy();
    s["storageCopies"] = BrowserStorage::CopiesDone();
    s["storageProblem"] = BrowserStorage::Problem();
    nlohmann::json events = nlohmann::json::array();
    if (engine_)
        if (EventStore* store = ServiceHub::Of(*engine_).Events())
            for (const StoredEvent& e : store->All())
                events.push_back({{"kind", e.kind}, {"name", e.name}, {"status", e.status}});
    s["events"] = std::move(events);
    // `replace` puts a substitute character where a string holds invalid UTF-8; the default
    // handling would throw.
    return s.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string BrowserGame::Node(const std::string& name) {
    nlohmann::json out;
    out["found"] = false;
    if (!engine_) return out.dump();
    const Camera* camera = Camera::Main();
    // Breadth first over every root, the kept ones too: the nearest node of that name first,
    // every other one of that name in "all".
    nlohmann::json all = nlohmann::json::array();
    std::vector<const SceneNode*> level;
    for (const SceneNode* root : engine_->AllRoots()) level.push_back(root);
    while (!level.empty()) {
        std::vector<const SceneNode*> next;
        for (const SceneNode* n : level) {
            if (n->Name() == name) {
                const glm::vec3 p = n->Position();
                nlohmann::json one = {{"active", n->ActiveInHierarchy()}, {"position", {p.x, p.y, p.z}}};
                // Where the main camera shows it (screen pixels, bottom-left origin; z is the
                // distance in front of the camera).
                if (camera) {
                    const glm::vec3 sp = camera->WorldToScreenPoint(p);
                    one["screen"] = {sp.x, sp.y, sp.z};
                }
                all.push_back(one);
            }
            for (const auto& child : n->Children()) next.push_back(child.get());
        }
        level = std::move(next);
    }
    if (!all.empty()) {
        // The copy replaces the whole object, so "found" has to be set after it, and it must be
        // taken before `all` is moved away.
        out = all[0];
        out["found"] = true;
        out["all"] = std::move(all);
    }
    return out.dump();
}

}  // namespace mf

// The page's window on the game: Module.ccall("mf_status", "string") gives Status().
extern "C" EMSCRIPTEN_KEEPALIVE const char* mf_status() {
    // Static, so that the returned pointer stays valid after the call, until the next one
    // overwrites the text.
    static std::string text;
    text = mf::BrowserGame::Instance() ? mf::BrowserGame::Instance()->Status() : "{}";
    return text.c_str();
}

// Module.ccall("mf_node", "string", ["string"], [name]) gives Node(name).
extern "C" EMSCRIPTEN_KEEPALIVE const char* mf_node(const char* name) {
    static std::string text;
    text = mf::BrowserGame::Instance() ? mf::BrowserGame::Instance()->Node(name ? name : "")
                                       : "{\"found\":false}";
    return text.c_str();
}
