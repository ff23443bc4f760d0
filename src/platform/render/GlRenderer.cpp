/*
 * Draws each frame with OpenGL: the scene through the main camera, the interface over it, and
 * optionally a panel of timing figures. Init must succeed first, since it creates the atlas and
 * the scene and interface renderers that the frame methods dereference. Each frame then runs
 * BeginFrame, DrawWorld and EndFrame in that order. BeginFrame stores the screen mapping and
 * decides between the offscreen image and the window, DrawWorld follows that decision, and
 * EndFrame copies the offscreen image to the window if one was used. Font, glyph atlas and texture
 * cache are shared by scene and interface.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/looks/Camera.h"
#include "platform/looks/MeshData.h"
#include "platform/render/Shaders.h"
#include "platform/resources/Resources.h"

namespace mf {
namespace {
constexpr const char* GAME_FONT = "fonts/NotoSansCJKsc-Subset.otf";
// The sky behind a scene without a camera.
constexpr glm::vec4 NO_CAMERA_COLOR{0.53f, 0.77f, 0.93f, 1.0f};

// Milliseconds on a monotonic clock, so differences stay valid when the system time is changed;
// the absolute value means nothing.
double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

std::string GlRenderer::Init(const RendererOptions& options) {
    options_ = options;
    if (const GLubyte* v = glGetString(GL_VERSION))
        glVersion_ = reinterpret_cast<const char*>(v);
    else
        return "no GL context is current";
    const GLubyte* rendererName = glGetString(GL_RENDERER);
    const std::string gpu = rendererName ? reinterpret_cast<const char*>(rendererName) : "";
    // Recognises CPU rasterisers by substrings of the driver's renderer name. The result matters
    // below, where automatic multisampling is turned off for them.
    software_ =
        gpu.find("llvmpipe") != std::string::npos || gpu.find("softpipe") != std::string::npos ||
        gpu.find("SwiftShader") != std::string::npos || gpu.find("swrast") != std::string::npos;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = options.samples < 0 ? (software_ ? 0 : 4) : options.samples;
    // Caps the count at the driver's limit and folds 0 and 1 into 0. With a limit of 4, a request
    // for 8 becomes 4.
    samples_ = samples_ > 1 ? std::min(samples_, int(maxSamples)) : 0;
    using namespace shaders;
    const std::string skinned =
        "#define SKINNED 1\n#define MAX_BONES " + std::to_string(MAX_SKIN_JOINTS) + "\n";
    // Both define strings are named locals because the table below keeps only their c_str()
    // pointers, which must stay valid until the loop ends.
    const std::string skinnedTextured = skinned + "#define TEXTURED 1\n";
    for (auto [program, name, vs, fs, defines] :
         {std::tuple{&lit_, "lit", LIT_VERTEX, LIT_FRAGMENT, ""},
          std::tuple{&litTextured_, "lit textured", LIT_VERTEX, LIT_FRAGMENT,
                     "#define TEXTURED 1\n"},
          std::tuple{&skinned_, "skinned", LIT_VERTEX, LIT_FRAGMENT, skinned.c_str()},
          std::tuple{&skinnedTextured_, "skinned textured", LIT_VERTEX, LIT_FRAGMENT,
                     skinnedTextured.c_str()},
          std::tuple{&quads_, "world quads", WORLD_VERTEX, WORLD_FRAGMENT, ""},
          std::tuple{&uiProgram_, "interface", UI_VERTEX, UI_FRAGMENT, ""},
          std::tuple{&blit_, "blit", BLIT_VERTEX, BLIT_FRAGMENT, ""}}) {
        if (std::string err = program->Build(name, vs, fs, defines); !err.empty()) return err;
    }
    const std::string fontPath =
        options.fontPath.empty() ? Resources::FullPath(GAME_FONT) : options.fontPath;
    if (std::string err = font_.Load(fontPath); !err.empty()) {
        // Only a path at the very start of the message is swapped for its display form; any other
        // message passes through unchanged.
        if (err.rfind(fontPath, 0) == 0)
            err.replace(0, fontPath.size(), Resources::ShownPath(fontPath));
        return "font " + err;
    }
    // Built only once the font has loaded, and before the two renderers that take the atlas by
    // reference.
    atlas_ = std::make_unique<GlyphAtlas>(font_);
    scene_ = std::make_unique<SceneRenderer>(meshes_, textures_, font_, *atlas_);
    ui_ = std::make_unique<UiRenderer>(font_, *atlas_, textures_);
    // A single opaque white texel stands in for the texture of plain-coloured quads, so they can
    // share a program with textured ones.
    ImagePixels one;
    one.width = one.height = 1;
    one.rgba = {255, 255, 255, 255};
    white_.Upload(one, false, true);
    if (std::string err = gl::TakeErrors(); !err.empty()) return "setting up the renderer: " + err;
    return "";
}

void GlRenderer::BeginFrame(const ScreenMapping& mapping) {
    mapping_ = mapping;
    // Totals restart here, so DrawCalls and Triangles keep reporting this frame until the next
    // BeginFrame.
    counters_.Reset();
    drewWorld_ = false;
    atlas_->BeginFrame();
    meshes_.Purge();
    // The offscreen image serves a lower rendering resolution and multisampling alike.
    useTarget_ = (mapping.Scaled() || samples_ > 1) && target_.Ensure(mapping.render, samples_);
}

void GlRenderer::DrawWorld(Engine& engine) {
    const double start = NowMs();
    // Always the game's screen size; without an offscreen image (none could be made) the
    // window's viewport does the scaling, unfiltered.
    const glm::ivec2 size = mapping_.render;
    const Camera* camera = Camera::Main();
    const glm::vec4 sky = camera ? camera->backgroundColor : NO_CAMERA_COLOR;
    // glClear obeys the depth mask, so with depth writes left off by an earlier pass the depth
    // buffer would keep its old contents.
    glDepthMask(GL_TRUE);
    if (useTarget_) {
        target_.Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Blackens the whole window first, so whatever lies outside the game's viewport shows as
        // black bars.
        if (mapping_.Scaled()) {
            glViewport(0, 0, mapping_.drawable.x, mapping_.drawable.y);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glViewport(mapping_.viewport.x, mapping_.viewport.y, mapping_.viewport.z,
                   mapping_.viewport.w);
    }
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    // glClear ignores the viewport, so the scissor confines the sky colour to it and keeps the
    // bars black.
    if (!useTarget_ && mapping_.Scaled()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(mapping_.viewport.x, mapping_.viewport.y, mapping_.viewport.z,
                  mapping_.viewport.w);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    collectMs_ = 0.0;
    if (camera) {
        const double collectStart = NowMs();
        scene_->Begin(*camera, glm::vec2(size), look);
        scene_->Collect(engine);
        collectMs_ = NowMs() - collectStart;
        // Glyphs added while collecting must be on the GPU before the scene draws with them.
        atlas_->Flush();
        scene_->Draw({lit_, litTextured_, skinned_, skinnedTextured_}, quads_, white_.Id(),
                     counters_);
    }
    // Runs without a camera too, so the interface still appears over the plain sky.
    ui_->Collect();
    ui_->Draw(uiProgram_, white_.Id(), glm::vec2(size), counters_);
    drewWorld_ = true;
    // CPU time spent issuing the work, scene collection included; the GPU may finish later.
    drawMs_ = NowMs() - start;
}

void GlRenderer::EndFrame(const FrameStats& stats, bool showStats) {
    if (!drewWorld_) {
        // A frame without a draw phase (no render system): show the sky, not garbage.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, mapping_.drawable.x, mapping_.drawable.y);
        glClearColor(NO_CAMERA_COLOR.r, NO_CAMERA_COLOR.g, NO_CAMERA_COLOR.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (useTarget_) {
        target_.Present(mapping_.viewport, mapping_.drawable, blit_);
    }
    // Comes after the offscreen image is presented, which would otherwise cover the panel.
    if (showStats) DrawStats(stats);
}

void GlRenderer::DrawStats(const FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, mapping_.drawable.x, mapping_.drawable.y);
    // Sized for the window's pixels, so it stays readable on high-DPI screens.
    const float k =
        mapping_.window.x > 0 ? float(mapping_.drawable.x) / float(mapping_.window.x) : 1.0f;
    // With a drawable 2880 pixels wide in a window 1440 wide, k is 2 and the text is 28 pixels
    // high.
    const float px = 14.0f * k;
    char lines[3][96];
    std::snprintf(lines[0], sizeof lines[0], "%.0f fps", stats.framesPerSecond);
    std::snprintf(lines[1], sizeof lines[1], "frame %.2f ms  draw %.2f ms", stats.frameMs,
                  stats.drawMs);
    std::snprintf(lines[2], sizeof lines[2], "%d draw calls  %d triangles", stats.drawCalls,
                  stats.triangles);
    const float lineHeight = font_.LineHeight(px);
    // Y grows upwards here: the panel hangs from the top edge, and each further line subtracts one
    // line height.
    const glm::vec2 top(8.0f * k, float(mapping_.drawable.y) - 8.0f * k);
    ui_->AddRect({top.x - 4.0f * k, top.y - lineHeight * 3.0f - 4.0f * k},
                 {top.x + 230.0f * k, top.y + 4.0f * k}, {0.0f, 0.0f, 0.0f, 0.55f});
    for (int i = 0; i < 3; ++i)
        ui_->AddScreenText(lines[i], {top.x, top.y - lineHeight * float(i)}, px,
                           {1.0f, 1.0f, 1.0f, 1.0f});
    // The overlay's own draw calls go to a throwaway counter, so the frame's totals leave them
    // out.
    RenderCounters ignored;
    ui_->Draw(uiProgram_, white_.Id(), glm::vec2(mapping_.drawable), ignored);
}

ImagePixels GlRenderer::ReadWindowPixels() const {
    ImagePixels out;
    out.width = mapping_.drawable.x;
    out.height = mapping_.drawable.y;
    // An empty drawable gives an image without pixels, which Screenshot reports as an error.
    if (out.width <= 0 || out.height <= 0) return out;
    std::vector<std::uint8_t> rows(std::size_t(out.width) * std::size_t(out.height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are packed without padding, matching the width * height * 4 bytes allocated above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images are stored top row first.
    out.rgba.resize(rows.size());
    // Bytes per row. For a height of 3, output row 0 is copied from GL row 2, and row 2 from GL
    // row 0.
    const std::size_t row = std::size_t(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::copy_n(rows.data() + std::size_t(out.height - 1 - y) * row, row,
                    out.rgba.data() + std::size_t(y) * row);
    // Blending can leave any alpha in the window; forcing it to 255 keeps the saved picture from
    // turning see-through.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

std::string GlRenderer::Screenshot(const std::string& path) {
    const ImagePixels pixels = ReadWindowPixels();
    if (pixels.rgba.empty()) return "nothing to take a screenshot of";
    return WritePng(path, pixels);
}

}  // namespace mf
