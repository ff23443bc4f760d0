// Frames of a race-like scene with 2,000 visible mesh nodes at 540x960, drawn through the real
// window (under Xvfb: Mesa's llvmpipe software renderer). The scene: a track on a ground,
// rows of walls, posts, balls and trees along it, eight racers with blob shadows, a
// transparent pool, a particle effect, a 3D label and a HUD. Each iteration is one whole frame
// (input, engine step, draw, present, swap) finished on the GPU (glFinish). Target: 60 frames
// per second on the software renderer.
//   BM_RenderFrame/0         no multisampling (what `make play` chooses on a software renderer)
//   BM_RenderFrame/4         4x multisampling (what it chooses on a GPU)
//   BM_RenderFrameScaled/0   the game's rendering resolution at 0.8 (offscreen), scaled up
//   BM_RenderFrameMoving/0   as /0, with one mesh node in ten moving every frame
// Counters: fps (frames per second), collect_ms (CPU time of finding what draws per frame),
// draw_ms (CPU time of the draw phase per frame, collecting included), frame_ms (whole frame),
// sent_kb (instance data sent to the GPU per frame), walked (the share of frames that walked
// the scene tree), draw_calls, visible (mesh nodes drawn),
// far (of those, drawn with their coarse far copy), triangles.
// Each case runs in a process of its own (the program starts itself once per case): one
// process opening and closing several windows lost rows. A case whose window cannot open
// fails the program (exit status 1) with a line saying why.
// MF_BENCH_SHOT=file.png writes the last frame, to look at.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CaseProcess.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Light.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace mf;

constexpr int VISIBLE_NODES = 2000;  // mesh nodes, all inside the view
// Marks the process that runs one case, and names it.
constexpr const char* CASE_VARIABLE = "MF_BENCH_CASE";

struct Case {
    const char* name;
    int samples;
    bool scaled;
    int moveEvery;  // every n-th mesh node moves each frame; 0: nothing moves
};
constexpr Case CASES[] = {
    {"BM_RenderFrame/0", 0, false, 0},
    {"BM_RenderFrame/4", 4, false, 0},
    {"BM_RenderFrameScaled/0", 0, true, 0},
    {"BM_RenderFrameMoving/0", 0, false, 10},
};

bool caseFailed = false;

std::shared_ptr<Material> Mat(glm::vec3 c, bool transparent = false, float alpha = 1.0f) {
    auto m = std::make_shared<Material>();
    m->color = glm::vec4(c, alpha);
    m->transparent = transparent;
    return m;
}

SceneNode* Thing(const char* name, SceneNode* parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> m, glm::vec3 pos, glm::vec3 scale = glm::vec3(1.0f),
                 glm::vec3 euler = glm::vec3(0.0f)) {
    SceneNode* n = SceneNode::Create(name, parent);
    n->SetLocalPosition(pos);
    n->SetLocalScale(scale);
    n->SetLocalEulerAngles(euler);
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->materials = {std::move(m)};
    return n;
}

// Builds the scene; returns the number of mesh nodes. The obstacles are added to `obstacles`.
int BuildScene(std::vector<SceneNode*>& obstacles) {
    SceneNode* camNode = SceneNode::Create("Main Camera");
    camNode->SetPosition({0, 7, -12});
    camNode->SetEulerAngles({22, 0, 0});
    camNode->AddComponent<Camera>();
    SceneNode* sun = SceneNode::Create("Directional Light");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    // Low-poly shapes as a level of this game uses them.
    auto box = Mesh::FromData(Facet(MeshPrimitives::Box()), "box");
    auto wedge = Mesh::FromData(Facet(MeshPrimitives::Wedge()), "wedge");
    auto post = Mesh::FromData(Facet(MeshPrimitives::Cylinder(0.5f, 1.0f, 8)), "post");
    auto ball = Mesh::FromData(Facet(MeshPrimitives::Sphere(0.5f, 8, 6)), "ball");
    auto capsule = Mesh::FromData(MeshPrimitives::Capsule(0.45f, 1.6f, 12, 6), "capsule");
    const std::shared_ptr<Material> palette[] = {
        Mat({0.95f, 0.45f, 0.35f}), Mat({0.98f, 0.80f, 0.30f}), Mat({0.40f, 0.75f, 0.95f}),
        Mat({0.55f, 0.85f, 0.45f}), Mat({0.85f, 0.55f, 0.90f}), Mat({0.96f, 0.96f, 0.92f}),
    };
    auto grass = Mat({0.47f, 0.74f, 0.38f});
    auto track = Mat({0.93f, 0.78f, 0.55f});
    auto trunk = Mat({0.55f, 0.38f, 0.25f});
    auto leaves = Mat({0.30f, 0.66f, 0.35f});

    int nodes = 0;
    SceneNode* level = SceneNode::Create("Level");
    SceneNode* ground = Thing("Ground", level, box, grass, {0, -0.6f, 100}, {80, 1, 260});
    ground->AddComponent<BoxCollider>();
    Thing("Track", level, box, track, {0, -0.09f, 100}, {8, 0.2f, 240});
    nodes += 2;
    // Racers: capsule bodies with a head, each with a mover (a blob shadow).
    for (int i = 0; i < 8; ++i, nodes += 2) {
        SceneNode* racer = SceneNode::Create("Racer", level);
        racer->SetPosition({-3.0f + float(i % 4) * 2.0f, 1.0f, 1.0f + float(i / 4) * 3.0f});
        auto* mover = racer->AddComponent<CharacterMover>();
        mover->radius = 0.45f;
        mover->height = 2.0f;
        Thing("Body", racer, capsule, palette[std::size_t(i) % 6], {0, -0.1f, 0});
        Thing("Head", racer, ball, palette[5], {0, 0.95f, 0}, glm::vec3(0.6f));
    }
    Thing("Pool", level, box, Mat({0.3f, 0.6f, 0.95f}, true, 0.55f), {0, 0.05f, 14},
          {7.5f, 0.3f, 4});
    ++nodes;
    // Rows of obstacles, bricks and trees along the track, as wide as the view at each
    // distance so that every one of them is on the screen.
    for (int row = 0; nodes < VISIBLE_NODES; ++row) {
        const float z = 3.0f + float(row) * 0.55f;
        const float half = 0.27f * (z + 12.0f) - 0.8f;
        const int count = 12;
        for (int i = 0; i < count && nodes < VISIBLE_NODES; ++i, ++nodes) {
            const float t = (float(i) + 0.5f + 0.3f * float(row % 2)) / float(count);
            const float x = (t * 2.0f - 1.0f) * half;
            const auto& m = palette[std::size_t(row * 5 + i) % 6];
            const bool onTrack = std::abs(x) < 4.0f;
            SceneNode* added = nullptr;
            switch ((row * 5 + i * 3) % 8) {
                case 0:
                    added = Thing("Wall", level, box, m, {x, 0.4f, z}, {0.9f, 0.8f, 0.3f});
                    break;
                case 1:
                    added = Thing("Post", level, post, m, {x, 0.5f, z}, {0.35f, 1.0f, 0.35f});
                    break;
                case 2:
                    added = Thing("Brick", level, box, palette[1], {x, 0.15f, z},
                                  {0.4f, 0.3f, 0.25f}, {0, 30, 0});
                    break;
                case 3:
                    added = Thing("Ramp", level, wedge, m, {x, 0.25f, z}, {0.8f, 0.5f, 0.8f});
                    break;
                case 4:
                    added = Thing("Ball", level, ball, m, {x, 0.35f, z}, glm::vec3(0.7f));
                    break;
                case 5:
                    added = Thing(onTrack ? "Hurdle" : "Trunk", level, post, onTrack ? m : trunk,
                                  {x, 0.6f, z}, {0.25f, 1.2f, 0.25f});
                    break;
                case 6:
                    added = Thing(onTrack ? "Crate" : "Crown", level, onTrack ? box : ball,
                                  onTrack ? m : leaves, {x, onTrack ? 0.3f : 1.4f, z},
                                  glm::vec3(onTrack ? 0.6f : 1.0f));
                    break;
                default:
                    added =
                        Thing("Block", level, box, m, {x, 0.5f, z}, {0.6f, 1.0f, 0.6f}, {0, 15, 0});
                    break;
            }
            obstacles.push_back(added);
        }
    }
    SceneNode* label = SceneNode::Create("BrickPile", level);
    label->SetPosition({2.5f, 2.2f, 6});
    auto* text = label->AddComponent<TextLabel3D>();
    text->text = "拿 25";
    text->fontSize = 40;
    text->characterSize = 0.2f;
    text->color = {1, 1, 1, 1};
    SceneNode* fx = SceneNode::Create("Sparkles", level);
    fx->SetPosition({-2.5f, 1.0f, 6});
    auto* effect = fx->AddComponent<ParticleEffect>();
    effect->emissionRate = 40;
    effect->startColor = {1, 0.9f, 0.4f, 1};
    effect->endColor = {1, 0.5f, 0.2f, 0};

    SceneNode* hud = SceneNode::Create("HUD");
    hud->AddComponent<Canvas>();
    auto element = [hud](const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        SceneNode* n = SceneNode::Create(name, hud);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return n;
    };
    element("ProgressBack", {0.5f, 1}, {0, -60}, {360, 26})->AddComponent<Image>()->color = {
        0, 0, 0, 0.35f};
    auto* bar = element("Progress", {0.5f, 1}, {0, -60}, {352, 18})->AddComponent<Image>();
    bar->color = {1.0f, 0.8f, 0.25f, 1};
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.6f;
    auto* caption = element("Caption", {0.5f, 0}, {0, 140}, {400, 60})->AddComponent<Text>();
    caption->text = "冲鸭!";
    caption->fontSize = 44;
    caption->color = {1, 1, 1, 1};
    caption->alignment = TextAnchor::MiddleCenter;
    return nodes;
}

void Fail(benchmark::State& state, const Case& c, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", c.name, why.c_str());
    caseFailed = true;
    state.SkipWithError(why.c_str());
}

void RunFrames(benchmark::State& state, const Case& c) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Fail(state, c, "no display (run under xvfb-run)");
        return;
    }
    Screen::requestedWidth = Screen::requestedHeight = 0;
    Engine engine;
    std::vector<SceneNode*> obstacles;
    const int nodes = BuildScene(obstacles);
    WindowOptions o;
    o.samples = c.samples;
    o.vsync = false;
    o.fixedFrameTime = 1.0f / 60.0f;
    DesktopWindow window;
    if (std::string err = window.Open(o, engine); !err.empty()) {
        Fail(state, c, "cannot open the window: " + err);
        return;
    }
    if (c.scaled) Screen::SetResolution(432, 768, true);
    // The moving nodes sway sideways by a few centimetres, staying in view.
    long frame = 0;
    auto move = [&] {
        if (c.moveEvery <= 0) return;
        ++frame;
        const float dx = (frame % 2 ? 0.02f : -0.02f);
        for (std::size_t i = 0; i < obstacles.size(); i += std::size_t(c.moveEvery))
            obstacles[i]->SetLocalPosition(obstacles[i]->LocalPosition() + glm::vec3(dx, 0, 0));
    };
    for (int i = 0; i < 30; ++i) {
        move();
        window.Frame();
    }
    glFinish();
    double drawMs = 0.0, frameMs = 0.0, collectMs = 0.0, sentKb = 0.0, walked = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        move();
        window.Frame();
        glFinish();
        frameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count();
        drawMs += window.Renderer().DrawMs();
        collectMs += window.Renderer().CollectMs();
        sentKb += double(window.Renderer().Scene().UploadedBytes()) / 1024.0;
        walked += window.Renderer().Scene().Walked() ? 1.0 : 0.0;
    }
    const double n = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["frame_ms"] = frameMs / n;
    state.counters["draw_ms"] = drawMs / n;
    state.counters["collect_ms"] = collectMs / n;
    state.counters["sent_kb"] = sentKb / n;
    state.counters["walked"] = walked / n;
    state.counters["draw_calls"] = window.Renderer().DrawCalls();
    state.counters["triangles"] = window.Renderer().Triangles();
    state.counters["visible"] = nodes - window.Renderer().Scene().Culled();
    state.counters["far"] = window.Renderer().Scene().DrawnFar();
    if (const char* shot = std::getenv("MF_BENCH_SHOT")) window.Renderer().Screenshot(shot);
}

// Runs the case named by CASE_VARIABLE in this process.
int RunCase(const char* name, int argc, char** argv) {
    const Case* chosen = nullptr;
    for (const Case& c : CASES)
        if (std::strcmp(c.name, name) == 0) chosen = &c;
    if (!chosen) {
        std::fprintf(stderr, "no benchmark case %s\n", name);
        return 1;
    }
    benchmark::RegisterBenchmark(chosen->name,
                                 [chosen](benchmark::State& state) { RunFrames(state, *chosen); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(3.0);
    benchmark::Initialize(&argc, argv);
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return caseFailed || ran == 0 ? 1 : 0;
}

// Starts this program once per chosen case and waits for each; fails when any case did.
int RunEachCaseAlone(int argc, char** argv) {
    int failed = 0, ran = 0;
    for (const Case& c : CASES) {
        if (!bench::CaseChosen(c.name, argc, argv)) continue;
        ++ran;
        if (!bench::RunCaseProcess(c.name, argv, {{CASE_VARIABLE, c.name}})) ++failed;
    }
    if (ran == 0) {
        std::fprintf(stderr, "no benchmark case matches the filter\n");
        return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* name = std::getenv(CASE_VARIABLE)) return RunCase(name, argc, argv);
    // Listing and help need no windows.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg.substr(0, 23) == "--benchmark_list_tests") {
            for (const Case& c : CASES) std::printf("%s\n", c.name);
            return 0;
        }
    }
    return RunEachCaseAlone(argc, argv);
}
