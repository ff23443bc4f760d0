#pragma once

#include <memory>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/ImageFile.h"
#include "platform/render/MeshCache.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiRenderer.h"
#include "platform/window/FrameLoop.h"

namespace mf {

class Engine;

struct RendererOptions {
    // The interface font; empty: the game's font in the asset folder.
    std::string fontPath;
    // Multisampling: 0/1 none, -1 automatic (4 on a GPU, none on a software renderer).
    int samples = -1;
};

// The GL ES 3.0 renderer shared by every backend with graphics: the world through the main
// camera, then the interface, into the window (or into an offscreen image of the game's
// rendering resolution, scaled into the window), the frame-time overlay on top.
// Needs a current GL ES 3 (or GL 3.3 core) context for its whole life.
class GlRenderer final : public FramePresenter {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs and loads the font. Returns "" or what failed.
    std::string Init(const RendererOptions& options = {});

    // FramePresenter.
    void BeginFrame(const ScreenMapping& mapping) override;
    void EndFrame(const FrameStats& stats, bool showStats) override;
    int DrawCalls() const override { return counters_.drawCalls; }
    int Triangles() const override { return counters_.triangles; }
    double DrawMs() const override { return drawMs_; }
    // CPU time of the last frame's scene walk (SceneRenderer::Begin and Collect), milliseconds.
    double CollectMs() const { return collectMs_; }
    std::string Screenshot(const std::string& path) override;

    // The engine's draw phase: the world and the interface of this frame.
    void DrawWorld(Engine& engine);
    // What the window shows now (before the swap), rows from the top.
    ImagePixels ReadWindowPixels() const;

    WorldLook look;
    const Font& GetFont() const { return font_; }
    SceneRenderer& Scene() { return *scene_; }
    UiRenderer& Ui() { return *ui_; }
    const ScreenMapping& Mapping() const { return mapping_; }
    const std::string& GlVersion() const { return glVersion_; }
    // Mesa's llvmpipe and other CPU renderers.
    bool SoftwareRenderer() const { return software_; }
    // The multisampling in effect (0 for none).
    int Samples() const { return samples_; }

private:
    void DrawStats(const FrameStats& stats);

    RendererOptions options_;
    Font font_;
    std::unique_ptr<GlyphAtlas> atlas_;
    MeshCache meshes_;
    TextureCache textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    ShaderProgram lit_, litTextured_, skinned_, skinnedTextured_, quads_, uiProgram_, blit_;
    Texture white_;
    RenderTarget target_;
    bool useTarget_ = false;
    bool drewWorld_ = false;
    ScreenMapping mapping_;
    RenderCounters counters_;
    double drawMs_ = 0.0;
    double collectMs_ = 0.0;
    std::string glVersion_;
    bool software_ = false;
    int samples_ = 0;
};

}  // namespace mf
