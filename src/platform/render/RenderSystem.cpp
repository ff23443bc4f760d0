/*
 * Keeps one render system per engine: attaching again only swaps the renderer it draws with, and
 * drawing does nothing while none is attached.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Engine.h"
#include "platform/render/GlRenderer.h"

namespace mf {

RenderSystem& RenderSystem::Attach(Engine& engine, GlRenderer& renderer) {
    RenderSystem* system = engine.GetSystem<RenderSystem>();
    if (!system) system = &engine.AddSystem(std::make_unique<RenderSystem>(engine));
    system->renderer_ = &renderer;
    return *system;
}

void RenderSystem::Draw() {
    if (renderer_) renderer_->DrawWorld(engine_);
}

}  // namespace mf
