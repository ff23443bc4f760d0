#include "WindowTestKit.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"

namespace mf::test {
namespace {

// Writes down what the game sees of finger 0 and the horizontal axis in every Update.
class TouchProbe : public Component {
    MF_COMPONENT(TouchProbe)
public:
    struct Seen {
        TouchPhase phase;
        glm::vec2 position;
    };
    std::vector<Seen> seen;
    std::vector<float> axis;
    void Update() override {
        for (int i = 0; i < Input::touchCount; ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.fingerId == 0) seen.push_back({t.phase, t.position});
        }
        axis.push_back(Input::GetAxisRaw("Horizontal"));
    }
    bool Saw(TouchPhase p) const {
        for (const Seen& s : seen)
            if (s.phase == p) return true;
        return false;
    }
};

class WindowInput : public WindowFixture {
protected:
    TouchProbe* probe_ = nullptr;
    void SetUpProbe(bool onlyPushedEvents = true) {
        Open();
        if (onlyPushedEvents) OnlyPushedEvents();
        AddCamera({0, 0, -10});
        probe_ = SceneNode::Create("Probe")->AddComponent<TouchProbe>();
    }

    Uint32 WindowId() { return SDL_GetWindowID(Window().Backend().Window()); }
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = WindowId();
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void PushKey(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(e);
    }
};

// A drag with the left mouse button, pushed through SDL's event queue, arrives as finger 0:
// Began, then Moved, then Ended, at screen positions with the origin at the bottom-left.
TEST_F(WindowInput, MouseDragArrivesAsAMovingTouch) {
    SetUpProbe();
    Frames(1);
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 800);
    Frames(1);
    PushMouse(SDL_MOUSEMOTION, 200, 800);
    Frames(1);
    Frames(1);  // held still: Stationary
    PushMouse(SDL_MOUSEMOTION, 300, 700);
    Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, 300, 700);
    Frames(2);
    const auto& s = probe_->seen;
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].phase, TouchPhase::Began);
    EXPECT_EQ(s[0].position, glm::vec2(100, 960 - 800));
    EXPECT_EQ(s[1].phase, TouchPhase::Moved);
    EXPECT_EQ(s[1].position, glm::vec2(200, 160));
    EXPECT_EQ(s[2].phase, TouchPhase::Stationary);
    EXPECT_EQ(s[3].phase, TouchPhase::Moved);
    EXPECT_EQ(s[3].position, glm::vec2(300, 260));
    EXPECT_EQ(s[4].phase, TouchPhase::Ended);
}

// A real touch screen's fingers come as fingers 1, 2, ... (the mouse owns 0), at the
// fraction of the window they touched.
TEST_F(WindowInput, TouchScreenFingersAreNumberedFromOne) {
    SetUpProbe();
    Frames(1);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 123456789;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    Push(e);
    std::vector<Touch> seen;
    probe_->SetEnabled(false);
    Frames(1);
    ASSERT_EQ(Input::touchCount, 1);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 1);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(135, 240));
    e.type = SDL_FINGERUP;
    Push(e);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// What the game sees of every finger and of the keys in the frame just run.
std::string SeenNow(Engine& engine) {
    std::string out = std::to_string(engine.FrameCount()) + ":";
    for (int i = 0; i < Input::touchCount; ++i) {
        const Touch t = Input::GetTouch(i);
        out += " " + std::to_string(t.fingerId) + "/" + std::to_string(int(t.phase)) + "@" +
               std::to_string(t.position.x) + "," + std::to_string(t.position.y);
    }
    return out + (Input::GetKey(KeyCode::RightArrow) ? " right" : "");
}

// A session of SDL events recorded in the window (a touch screen's finger, the mouse, a key,
// the focus lost) replays headless: the game sees the same touches at the same screen points
// in the same frames.
TEST_F(WindowInput, ARecordedSessionReplaysHeadlessAsTheWindowSawIt) {
    SetUpProbe();
    const std::string path =
        (std::filesystem::temp_directory_path() / "mf_window_session.rec").string();
    std::string error;
    RecordingStart start;
    start.window = {540, 960};
    auto recorder = InputRecorder::Open(path, start, error);
    ASSERT_TRUE(recorder) << error;
    recorder->Attach(InputSystem::Install(World()));
    std::vector<std::string> seen;
    auto frame = [&] {
        Frames(1);
        seen.push_back(SeenNow(World()));
    };
    frame();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 99;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    Push(finger);
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 800);
    frame();
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.x = 0.3f;
    Push(finger);
    PushMouse(SDL_MOUSEMOTION, 120, 790);
    PushKey(SDL_SCANCODE_RIGHT, true);
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    focus.window.windowID = WindowId();
    Push(focus);
    frame();
    frame();
    recorder->End(recorder->FramesWritten(), "");
    recorder.reset();
    // Finger 1 of the touch screen and the mouse's finger 0 went down, moved (with the arrow
    // key held) and were canceled when the focus went.
    ASSERT_EQ(seen, (std::vector<std::string>{
                        "1:",
                        "2: 1/0@135.000000,240.000000 0/0@100.000000,160.000000",
                        "3: 1/1@162.000000,240.000000 0/1@120.000000,170.000000 right",
                        "4: 1/4@162.000000,240.000000 0/4@120.000000,170.000000",
                        "5:",
                    }));

    InputScript script;
    ASSERT_EQ(InputScript::Load(path, script), "");
    std::vector<std::string> replayed;
    {
        Engine replay;
        InputSystem::Install(replay).AddSource(std::make_unique<InputScriptPlayer>(script));
        WindowOptions o;
        HeadlessBackend headless;
        FrameLoop loop(headless, replay, o, nullptr);
        for (std::size_t i = 0; i < seen.size() && loop.Frame(); ++i)
            replayed.push_back(SeenNow(replay));
    }
    EXPECT_EQ(replayed, seen);
    std::filesystem::remove(path);
}

// When the window loses the focus, a held press ends (canceled) and held keys go up: nothing
// stays stuck down while the player is elsewhere.
TEST_F(WindowInput, LosingTheFocusReleasesEverything) {
    SetUpProbe();
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 800);
    PushKey(SDL_SCANCODE_RIGHT, true);
    Frames(1);
    ASSERT_FALSE(probe_->seen.empty()) << "the probe saw no touch";
    ASSERT_EQ(probe_->seen.back().phase, TouchPhase::Began);
    ASSERT_FALSE(probe_->axis.empty()) << "the probe read no axis";
    ASSERT_EQ(probe_->axis.back(), 1.0f);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = WindowId();
    Push(e);
    Frames(1);
    ASSERT_FALSE(probe_->seen.empty()) << "the probe saw no touch";
    EXPECT_EQ(probe_->seen.back().phase, TouchPhase::Canceled);
    ASSERT_FALSE(probe_->axis.empty()) << "the probe read no axis";
    EXPECT_EQ(probe_->axis.back(), 0.0f);
}

// Arrow keys and A/D make the horizontal axis.
TEST_F(WindowInput, ArrowKeysAndADMakeTheHorizontalAxis) {
    SetUpProbe();
    struct Case {
        SDL_Scancode key;
        float axis;
    } cases[] = {{SDL_SCANCODE_LEFT, -1},
                 {SDL_SCANCODE_A, -1},
                 {SDL_SCANCODE_RIGHT, 1},
                 {SDL_SCANCODE_D, 1}};
    for (const Case& c : cases) {
        PushKey(c.key, true);
        Frames(1);
        ASSERT_FALSE(probe_->axis.empty()) << "the probe read no axis";
        EXPECT_EQ(probe_->axis.back(), c.axis) << SDL_GetScancodeName(c.key);
        PushKey(c.key, false);
        Frames(1);
        ASSERT_FALSE(probe_->axis.empty()) << "the probe read no axis";
        EXPECT_EQ(probe_->axis.back(), 0.0f);
    }
}

// F3 shows the frame-time overlay in the top-left corner and hides it again.
TEST_F(WindowInput, F3TogglesTheFrameTimeOverlay) {
    SetUpProbe();
    Frames(1);
    const glm::ivec3 corner = Pixel(20, 945);
    EXPECT_FALSE(Window().Loop().StatsShown());
    PushKey(SDL_SCANCODE_F3, true);
    PushKey(SDL_SCANCODE_F3, false);
    Frames(1);
    EXPECT_TRUE(Window().Loop().StatsShown());
    EXPECT_LT(Pixel(20, 945).b, corner.b - 40) << "the overlay's dark panel";
    PushKey(SDL_SCANCODE_F3, true);
    Frames(1);
    EXPECT_FALSE(Window().Loop().StatsShown());
    EXPECT_TRUE(Near(Pixel(20, 945), corner));
}

// Escape, or closing the window, ends the run.
TEST_F(WindowInput, EscapeAndClosingTheWindowQuit) {
    for (bool escape : {true, false}) {
        TearDown();
        SetUp();
        SetUpProbe();
        Frames(1);
        if (escape) {
            PushKey(SDL_SCANCODE_ESCAPE, true);
        } else {
            SDL_Event e{};
            e.type = SDL_QUIT;
            Push(e);
        }
        EXPECT_FALSE(Window().Frame());
        EXPECT_EQ(Window().Loop().ExitCode(), 0);
    }
}

// XTest through the X server, when the library is there: the real path of a mouse.
class XTestMouse {
public:
    XTestMouse() {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return;
        open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
        flush_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFlush"));
        motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeButtonEvent"));
        if (open_ && close_ && flush_ && motion_ && button_) display_ = open_(nullptr);
    }
    ~XTestMouse() {
        if (display_) close_(display_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }
    bool Ok() const { return display_ != nullptr; }
    void Move(int x, int y) {
        motion_(display_, -1, x, y, 0);
        flush_(display_);
    }
    void Button(bool down) {
        button_(display_, 1, down ? 1 : 0, 0);
        flush_(display_);
    }

private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    void* (*open_)(const char*) = nullptr;
    int (*close_)(void*) = nullptr;
    int (*flush_)(void*) = nullptr;
    int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
    int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
};

// A display of the test's own, so that moving the real pointer cannot disturb window tests
// running at the same time on the shared one. Stops the server it started when done.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // The server writes its display number once it accepts connections.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
        if (const char* d = std::getenv("DISPLAY")) saved_ = d;
        if (!name_.empty()) setenv("DISPLAY", name_.c_str(), 1);
    }
    ~PrivateDisplay() {
        if (!saved_.empty()) setenv("DISPLAY", saved_.c_str(), 1);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Ok() const { return !name_.empty(); }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string saved_;
};

TEST_F(WindowInput, MouseDragThroughTheXServerArrivesAsAMovingTouch) {
    PrivateDisplay display;
    if (!display.Ok()) GTEST_SKIP() << "cannot start a private Xvfb";
    XTestMouse mouse;
    if (!mouse.Ok()) GTEST_SKIP() << "XTest is not available on this display";
    // The window must close before its display does, however the test ends.
    struct Closer {
        WindowInput* test;
        ~Closer() { test->CloseWindow(); }
    } closer{this};
    SetUpProbe(false);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(Window().Backend().Window(), &wx, &wy);
    auto settle = [&] {
        // The X server delivers asynchronously; give it a moment, then let SDL pump.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Frames(1);
    };
    mouse.Move(wx + 100, wy + 800);
    settle();
    mouse.Button(true);
    settle();
    mouse.Move(wx + 250, wy + 700);
    settle();
    mouse.Button(false);
    settle();
    settle();
    ASSERT_TRUE(probe_->Saw(TouchPhase::Began));
    ASSERT_TRUE(probe_->Saw(TouchPhase::Moved));
    ASSERT_TRUE(probe_->Saw(TouchPhase::Ended));
    EXPECT_EQ(probe_->seen.front().position, glm::vec2(100, 160));
    ASSERT_FALSE(probe_->seen.empty()) << "the probe saw no touch";
    EXPECT_EQ(probe_->seen.back().position, glm::vec2(250, 260));
}

}  // namespace
}  // namespace mf::test
