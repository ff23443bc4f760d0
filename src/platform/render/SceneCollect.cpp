// What the renderer finds in the scene: the components that draw. The tree is walked only in a
// frame after its structure changed (Engine::StructureVersion); the other frames go through the
// list of drawing components the last walk found, in the same order, and read their fields
// afresh. What kind of drawing component each one is, and where each mesh stands while its
// node keeps its pose, is kept between frames (SceneRenderer::KeptFor).
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Light.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/looks/Sprite.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/render/Font.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextureCache.h"

namespace mf {
namespace {

// How far below a character the ground may be and still catch its shadow.
constexpr float SHADOW_REACH = 12.0f;

class Collector {
public:
    Collector(SceneRenderer& scene, TextureCache& textures, float shadowStrength)
        : scene_(scene), textures_(textures), shadowStrength_(shadowStrength) {}

    // Adds what the subtree draws and puts its drawing components on `found`, in walk order.
    void Walk(const SceneNode& node, std::vector<SceneRenderer::Drawable>& found) {
        if (!node.ActiveInHierarchy()) return;
        for (const auto& c : node.Components()) {
            if (!c->Enabled()) continue;
            Component* comp = c.get();
            DrawKind kind = scene_.KnownKind(*comp);
            if (kind == DrawKind::Unknown) {
                kind = KindOf(comp);
                scene_.SetKind(*comp, kind);
            }
            if (kind == DrawKind::None) continue;
            found.push_back({Ref<Component>(comp), kind});
            Add(*comp, kind, node);
        }
        for (const auto& child : node.Children()) Walk(*child, found);
    }

    // Adds what one drawing component draws, from its fields as they are now.
    void Add(Component& component, DrawKind kind, const SceneNode& node) {
        Component* comp = &component;
        switch (kind) {
            case DrawKind::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(comp);
                scene_.AddMesh(*comp, node, mr->mesh, mr->materials);
                break;
            }
            case DrawKind::Skinned: {
                scene_.AddSkinnedMesh(*static_cast<SkinnedRenderer*>(comp), node);
                break;
            }
            case DrawKind::Sprite:
                AddSprite(node, *static_cast<SpriteRenderer*>(comp));
                break;
            case DrawKind::Label:
                AddLabel(node, *static_cast<TextLabel3D*>(comp));
                break;
            case DrawKind::Particles:
                AddParticles(node, *static_cast<ParticleEffect*>(comp));
                break;
            case DrawKind::Shadow:
                AddShadow(node, *static_cast<CharacterMover*>(comp));
                break;
            default:
                break;
        }
    }

private:
    // The first kind that fits, in this order, as the walk has always tested them.
    static DrawKind KindOf(Component* comp) {
        if (dynamic_cast<MeshRenderer*>(comp)) return DrawKind::Mesh;
        if (dynamic_cast<SkinnedRenderer*>(comp)) return DrawKind::Skinned;
        if (dynamic_cast<SpriteRenderer*>(comp)) return DrawKind::Sprite;
        if (dynamic_cast<TextLabel3D*>(comp)) return DrawKind::Label;
        if (dynamic_cast<ParticleEffect*>(comp)) return DrawKind::Particles;
        if (dynamic_cast<CharacterMover*>(comp)) return DrawKind::Shadow;
        return DrawKind::None;
    }

    void AddSprite(const SceneNode& node, const SpriteRenderer& sr) {
        const Sprite* sprite = sr.sprite.get();
        if (!sprite || sprite->pixelsPerUnit <= 0.0f) return;
        const glm::vec2 size = sprite->WorldSize();
        const glm::vec2 lo = -sprite->pivot * size;
        const glm::vec2 hi = lo + size;
        const glm::mat4& world = node.WorldMatrix();
        auto at = [&world](float x, float y) {
            return glm::vec3(world * glm::vec4(x, y, 0.0f, 1.0f));
        };
        const glm::vec3 corners[4] = {at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y),
                                      at(lo.x, hi.y)};
        const glm::vec3 mn =
            glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
        const glm::vec3 mx =
            glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
        if (!scene_.Visible(mn, mx, glm::mat4(1.0f))) return;
        GLuint texture = 0;
        glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
        if (const Texture* t = textures_.Get(sprite->texture)) {
            texture = t->Id();
            uv = sprite->UvRect();
        }
        if (sr.flipX) std::swap(uv.x, uv.z);
        if (sr.flipY) std::swap(uv.y, uv.w);
        const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
        glm::vec4 color = sr.color * sprite->color;
        QuadMode mode = QuadMode::Color;
        float arc = 360.0f;
        if (const Material* m = sr.material.get()) {
            color *= m->color;
            if (m->shader == "arc" || m->HasProperty("_Arc1")) {
                mode = QuadMode::Arc;
                arc = float(m->GetInt("_Arc1", 360));
            }
        }
        scene_.AddQuad(corners, uvs, color, texture, mode, arc, sr.sortingOrder);
    }

    void AddLabel(const SceneNode& node, const TextLabel3D& label) {
        if (label.text.empty() || label.fontSize <= 0 || !(label.characterSize > 0.0f)) return;
        // The label's line height is the font's line height, in world units.
        const Font& font = scene_.TextFont();
        const float emPerLine = font.LineHeight(1.0f);
        if (!(emPerLine > 0.0f)) return;
        const float unitsPerEm = label.LineHeight() / emPerLine;
        static constexpr float ANCHOR_X[] = {0.0f, 0.5f, 1.0f};
        static constexpr TextAlignH ALIGN[] = {TextAlignH::Left, TextAlignH::Center,
                                               TextAlignH::Right};
        const int a = std::clamp(int(label.alignment), 0, 2);
        scene_.AddText(label.text, node.WorldMatrix(), unitsPerEm, {ANCHOR_X[a], 0.5f}, ALIGN[a],
                       label.color, label.lineSpacing);
    }

    void AddParticles(const SceneNode& node, const ParticleEffect& effect) {
        const std::vector<Particle>& particles = effect.Particles();
        if (particles.empty()) return;
        const glm::mat4& world = node.WorldMatrix();
        const float scale =
            effect.worldSpace ? 1.0f : std::max(std::abs(node.LossyScale().x), 1e-6f);
        for (const Particle& p : particles) {
            const glm::vec3 at =
                effect.worldSpace ? p.position : glm::vec3(world * glm::vec4(p.position, 1.0f));
            const float radius = p.size * 0.5f * scale;
            if (radius <= 0.0f || p.color.a <= 0.0f) continue;
            // Soft round puffs: the low-poly look has no particle textures.
            scene_.AddBillboard(at, radius, 0.0f, p.color, 0, QuadMode::Blob);
        }
    }

    // Whether anything of the character is drawn: a racer hidden until its race casts no
    // shadow either. Characters are few, and the walk stops at the first mesh it finds.
    static bool ShowsAMesh(const SceneNode& node) {
        if (!node.ActiveInHierarchy()) return false;
        for (const Renderer* r : node.GetComponents<Renderer>())
            if (r->Enabled() && (dynamic_cast<const MeshRenderer*>(r) || dynamic_cast<const SkinnedRenderer*>(r)))
                return true;
        for (const auto& child : node.Children())
            if (ShowsAMesh(*child)) return true;
        return false;
    }

    void AddShadow(const SceneNode& node, const CharacterMover& mover) {
        if (shadowStrength_ <= 0.0f || !ShowsAMesh(node)) return;
        const glm::vec3 scale = node.LossyScale();
        const float radius = mover.radius * std::max(std::abs(scale.x), std::abs(scale.z));
        const float half = std::max(mover.height * std::abs(scale.y) * 0.5f, radius);
        const glm::vec3 centre = node.TransformPoint(mover.center);
        const glm::vec3 feet = centre - glm::vec3(0.0f, half, 0.0f);
        // The first solid below the capsule; the ray starts inside the capsule, so its own
        // surface is stepped over.
        glm::vec3 ground = feet, normal(0.0f, 1.0f, 0.0f);
        bool found = false;
        glm::vec3 from = centre;
        for (int attempt = 0; attempt < 3 && !found; ++attempt) {
            RaycastHit hit;
            if (!Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), half + SHADOW_REACH, hit,
                                  Physics::DEFAULT_RAYCAST_LAYERS, false))
                break;
            if (hit.node.get() == &node) {
                from = hit.point - glm::vec3(0.0f, 0.01f, 0.0f);
                continue;
            }
            ground = hit.point;
            normal = hit.normal;
            found = true;
        }
        // The shadow fades and shrinks as the character rises above the ground.
        const float height = std::max(0.0f, feet.y - ground.y);
        const float fade = std::clamp(1.0f - height / 4.0f, 0.25f, 1.0f);
        scene_.AddBlobShadow(ground, normal, radius * (1.15f + 0.1f * height) * 1.0f,
                             shadowStrength_ * fade);
    }

    SceneRenderer& scene_;
    TextureCache& textures_;
    float shadowStrength_;
};

}  // namespace

void SceneRenderer::Collect(Engine& engine) {
    // The scene's sun, when it has one, replaces the default light; its ambient colour spreads
    // into a sky/ground pair around it.
    if (const Light* light = Light::Main()) {
        look_.lightDirection = light->Direction();
        look_.lightColor = glm::vec3(light->color) * light->intensity * 0.8f;
        look_.skyColor = glm::vec3(light->ambientColor) * 1.25f;
        look_.groundColor = glm::vec3(light->ambientColor) * 0.85f;
    }
    Collector collector(*this, textures_, look_.shadowStrength);
    // Read before the walk: a change made while walking (none is expected) walks again.
    const std::uint64_t version = Engine::StructureVersion();
    walked_ = version != walkedVersion_ || &engine != walkedEngine_;
    if (walked_) {
        drawables_.clear();
        for (SceneNode* root : engine.AllRoots()) collector.Walk(*root, drawables_);
        walkedVersion_ = version;
        walkedEngine_ = &engine;
        return;
    }
    for (const Drawable& d : drawables_) {
        // Anything destroyed changed the version; a dead entry is only skipped for safety.
        Component* comp = d.component.get();
        if (!comp) continue;
        collector.Add(*comp, d.kind, comp->Node());
    }
}

}  // namespace mf
