#pragma once

#include "platform/core/EngineSystem.h"

namespace mf {

class Engine;
class GlRenderer;

// Runs the renderer in the engine's draw phase. Installed by the backend that owns the
// renderer, after the engine's own systems (so the interface has laid itself out by then);
// the backend detaches it before the renderer goes away.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine) : engine_(engine) {}
    // The engine's render system (added on first use), now drawing with `renderer`.
    static RenderSystem& Attach(Engine& engine, GlRenderer& renderer);
    void Detach() { renderer_ = nullptr; }
    void Draw() override;

private:
    Engine& engine_;
    GlRenderer* renderer_ = nullptr;
};

}  // namespace mf
