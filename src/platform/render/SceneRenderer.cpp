/*
 * Collects what one frame is to show and draws it in few GPU calls. Begin stores the camera, fog
 * and culling planes and empties the frame's lists; the Add methods then cull, turn materials into
 * sort keys and fill the lists, and Draw sorts them, uploads the instances and issues the passes:
 * opaque meshes, blob shadows, then transparent meshes and quads from far to near. So the order is
 * Begin, the Add calls, Draw. Placements, the last opaque sort order and the contents of the
 * instance buffers outlive the frame, so that unmoving scenery costs little.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <tuple>

#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/render/Font.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/MeshCache.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/TextureCache.h"

namespace mf {
namespace {
// 3D text is rasterised at about the size it shows on the screen (in steps, so that a label
// moving in depth does not fill the atlas with sizes), within these bounds.
constexpr int TEXT_MIN_PX = 8;
constexpr int TEXT_MAX_PX = 128;
constexpr int TEXT_PX_STEP = 4;
// Meshes whose bounding sphere covers fewer pixels (radius) than this draw their far copy;
// below the second figure they are not drawn at all.
constexpr float FAR_RADIUS_PX = 12.0f;
constexpr float INVISIBLE_RADIUS_PX = 0.35f;
// Changed instances at most this many apart are sent to the GPU in one piece.
constexpr std::size_t JOINED_GAP = 16;

// Packs a world matrix for the GPU. The bottom row is dropped, so the matrix has to be affine.
// Normals get the inverse transpose, which keeps them perpendicular under uneven scale: a scale of
// (2, 1, 1) gives normals a factor of (0.5, 1, 1). The 3x3 part must be invertible, so no axis may
// be scaled to zero.
MeshInstance MakeInstance(const glm::mat4& world, const glm::vec4& color) {
    MeshInstance inst;
    const glm::mat4 rows = glm::transpose(world);
    inst.modelRows[0] = rows[0];
    inst.modelRows[1] = rows[1];
    inst.modelRows[2] = rows[2];
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(world));
    inst.normal0 = n[0];
    inst.normal1 = n[1];
    inst.normal2 = n[2];
    inst.color = color;
    return inst;
}
}  // namespace

// Strict order for SortOpaque. It compares the same fields as operator==, so equal keys end up
// side by side and DrawMeshRuns can merge them. Meshes are ordered by address, which groups them
// but means nothing beyond that.
bool SceneRenderer::Key::operator<(const Key& o) const {
    // Plain colours first, then textured: one program switch per pass.
    const bool textured = texture != 0, otherTextured = o.texture != 0;
    // When just one of the two is textured, the plain one is the smaller: the result is true
    // exactly if the other has the texture.
    if (textured != otherTextured) return otherTextured;
    return std::tie(mesh, slot, texture, lit, twoSided, uvTransform.x, uvTransform.y, uvTransform.z,
                    uvTransform.w) < std::tie(o.mesh, o.slot, o.texture, o.lit, o.twoSided,
                                              o.uvTransform.x, o.uvTransform.y, o.uvTransform.z,
                                              o.uvTransform.w);
}

bool SceneRenderer::Key::operator==(const Key& o) const {
    return mesh == o.mesh && slot == o.slot && texture == o.texture && lit == o.lit &&
           twoSided == o.twoSided && uvTransform == o.uvTransform;
}

SceneRenderer::SceneRenderer(MeshCache& meshes, TextureCache& textures, const Font& font,
                             GlyphAtlas& atlas)
    : meshes_(meshes), textures_(textures), font_(font), atlas_(atlas) {}

// Starts a frame and has to run before any Add call, since culling, depth and text size use the
// values set here. What is kept between frames (kept_, placements_, the sort order, the instance
// buffers) is deliberately left alone.
void SceneRenderer::Begin(const Camera& camera, glm::vec2 screenSize, const WorldLook& look) {
    look_ = look;
    // A height of zero, as with a minimised window, would divide by zero; a square aspect stands
    // in for it.
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    viewProjection_ = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const SceneNode& n = camera.Node();
    cameraPosition_ = n.Position();
    cameraForward_ = n.Forward();
    cameraRight_ = n.Right();
    cameraUp_ = n.Up();
    fogColor_ = glm::vec3(camera.backgroundColor);
    // Pixels that one world unit covers at depth 1; divide by the depth for other distances. With
    // a height of 1080 and a field of view of 60 degrees this is 540 / tan(30°), about 935, so a
    // unit at depth 10 covers about 94 pixels. The lower limit on the tangent avoids a division by
    // zero.
    pixelsPerUnitAtOne_ =
        screenSize.y * 0.5f / std::max(std::tan(glm::radians(camera.fieldOfView) * 0.5f), 1e-4f);
    // Frustum planes (inside: dot(plane, p) >= 0) from the rows of the matrix.
    const glm::mat4 t = glm::transpose(viewProjection_);
    // After the transpose t[i] is row i of the matrix. Clip space keeps -w <= x <= w, so w + x >=
    // 0 and w - x >= 0 give left and right; y and z follow the same pattern.
    planes_[0] = t[3] + t[0];
    planes_[1] = t[3] - t[0];
    planes_[2] = t[3] + t[1];
    planes_[3] = t[3] - t[1];
    planes_[4] = t[3] + t[2];
    planes_[5] = t[3] - t[2];
    // Unit normals make dot(plane, p) a distance in world units. The sphere test in AddSkinnedMesh
    // compares that with a radius and would cull wrongly without it.
    for (glm::vec4& p : planes_) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    opaque_.clear();
    transparentMeshes_.clear();
    quadItems_.clear();
    transparent_.clear();
    shadows_.clear();
    culled_ = 0;
    drawnFar_ = 0;
    drawnBent_ = 0;
    placed_ = 0;
    // Keyed by material address and valid for one frame: a material may be edited, or its address
    // reused, before the next.
    looks_.clear();
    bonePalette_.clear();
}

// Finds the record of a component by its handle index and grows the table on demand. The
// generation tells a new component from an earlier one in the same slot. The reference is good
// until the next call that grows kept_.
SceneRenderer::Kept& SceneRenderer::KeptFor(const Component& c) {
    const std::size_t i = c.HandleIndex();
    // Grows by half again to avoid a resize for each new index: index 100 gives 151 entries.
    if (i >= kept_.size()) kept_.resize(i + 1 + i / 2);
    Kept& k = kept_[i];
    if (k.generation != c.HandleGeneration()) {
        // A component that took over the slot of one destroyed: nothing known yet.
        k.generation = c.HandleGeneration();
        k.kind = DrawKind::Unknown;
        // The placement entry itself is reused by the new owner. Version 0 marks it as not
        // computed, so the next AddMesh fills it afresh instead of drawing at the old owner's
        // position.
        if (k.placement != NO_PLACEMENT) placements_[k.placement].poseVersion = 0;
    }
    return k;
}

DrawKind SceneRenderer::KnownKind(const Component& c) {
    return KeptFor(c).kind;
}

void SceneRenderer::SetKind(const Component& c, DrawKind kind) {
    KeptFor(c).kind = kind;
}

// Computes what depends on the matrix and the mesh bounds alone, so AddMesh can keep the result
// while both stay the same. The colour is a placeholder; AddSlots sets it per material.
MeshPlacement SceneRenderer::Place(const Mesh& mesh, const glm::mat4& world) const {
    MeshPlacement p;
    p.world = world;
    p.centre = glm::vec3(world * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
    const float scale =
        std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                  glm::length(glm::vec3(world[2]))});
    // Half the box diagonal times the longest axis scale, so uneven scale still fits: a box with
    // half diagonal 1 scaled by (1, 3, 1) gets radius 3.
    p.radius = glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f * scale;
    p.instance = MakeInstance(world, glm::vec4(1.0f));
    return p;
}

// Tests a transformed box against the six planes. It errs towards drawing: a box outside near a
// corner of the view may pass, as no single plane has it wholly on the far side.
bool SceneRenderer::Visible(const glm::vec3& bmin, const glm::vec3& bmax,
                            const glm::mat4& world) const {
    const glm::vec3 c = glm::vec3(world * glm::vec4((bmin + bmax) * 0.5f, 1.0f));
    const glm::vec3 half = (bmax - bmin) * 0.5f;
    // Extent of the box along each plane normal: |M3 * half| projected, conservative.
    const glm::mat3 m(world);
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        const float r = std::abs(glm::dot(n, m[0])) * half.x +
                        std::abs(glm::dot(n, m[1])) * half.y + std::abs(glm::dot(n, m[2])) * half.z;
        // The centre may lie outside by up to r before the box is. With r = 1, a centre 0.5
        // outside is kept and one 1.5 outside is rejected.
        if (glm::dot(n, c) + p.w < -r) return false;
    }
    return true;
}

// Distance along the view direction, not straight-line distance; negative behind the camera.
// Sorting and on-screen size both rest on it.
float SceneRenderer::DepthOf(const glm::vec3& p) const {
    return glm::dot(p - cameraPosition_, cameraForward_);
}

// For meshes without a component to hang a cache on: the placement is worked out anew at each
// call.
void SceneRenderer::AddMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& world,
                            const std::vector<std::shared_ptr<Material>>& materials,
                            const glm::vec4& tint) {
    if (!mesh || materials.empty()) return;
    AddPlacedMesh(mesh, Place(*mesh, world), materials, tint);
}

// Variant for scene components: reuses the placement from earlier frames while neither the pose
// nor the mesh bounds have changed. An owner has one placement, so adding two meshes with
// different bounds for it would recompute at each call.
void SceneRenderer::AddMesh(const Component& owner, const SceneNode& node,
                            const std::shared_ptr<Mesh>& mesh,
                            const std::vector<std::shared_ptr<Material>>& materials) {
    if (!mesh || materials.empty()) return;
    Kept& k = KeptFor(owner);
    if (k.placement == NO_PLACEMENT) {
        k.placement = std::uint32_t(placements_.size());
        placements_.emplace_back();
    }
    KeptPlacement& kept = placements_[k.placement];
    // The matrix first: reading it brings the pose up to date, and a pose that is up to date
    // bumps its version at the next change, so an unchanged version means an unchanged matrix.
    const glm::mat4& world = node.WorldMatrix();
    const std::uint32_t version = node.PoseVersion();
    // The bounds are compared too, because a component can be given another mesh without its node
    // moving; the pose version alone would then leave a stale centre and radius.
    if (kept.poseVersion == 0 || kept.poseVersion != version || kept.boundsMin != mesh->boundsMin ||
        kept.boundsMax != mesh->boundsMax) {
        kept.placement = Place(*mesh, world);
        kept.poseVersion = version;
        kept.boundsMin = mesh->boundsMin;
        kept.boundsMax = mesh->boundsMax;
        ++placed_;
    }
    AddPlacedMesh(mesh, kept.placement, materials, glm::vec4(1.0f));
}

// Shared end of both AddMesh paths. The box test runs first, then the size and fog test, and the
// GPU mesh is fetched only for what passes both.
void SceneRenderer::AddPlacedMesh(const std::shared_ptr<Mesh>& mesh, const MeshPlacement& p,
                                  const std::vector<std::shared_ptr<Material>>& materials,
                                  const glm::vec4& tint) {
    if (!Visible(mesh->boundsMin, mesh->boundsMax, p.world)) {
        ++culled_;
        return;
    }
    bool far = false;
    if (!Shows(p.centre, p.radius, far)) return;
    const bool anyTransparent = std::any_of(materials.begin(), materials.end(),
                                            [](const auto& m) { return m && m->transparent; });
    // With any transparent material the full mesh is used, even for its opaque slots.
    far = far && !anyTransparent;
    const GpuMesh* gpu = far ? meshes_.GetFar(mesh) : meshes_.Get(mesh);
    if (!gpu) return;
    // GetFar may hand back the same mesh as Get, so only a copy that really differs counts as
    // drawn far.
    if (far && gpu != meshes_.Get(mesh)) ++drawnFar_;
    AddSlots(*gpu, materials, p.instance, DepthOf(p.centre), tint, NO_BONES, 0);
}

// Decides by size and fog whether to draw, and whether the far copy will do. At about 935 pixels
// per unit at depth 1, a radius of 1 at depth 100 covers 9.4 pixels and takes the far copy; past a
// depth of about 2670 it falls below 0.35 pixels and is skipped.
bool SceneRenderer::Shows(const glm::vec3& centre, float radius, bool& far) {
    // How large it is on the screen: far meshes take their coarse copy, specks are skipped,
    // and what lies wholly beyond the fog would be drawn in the sky's colour anyway.
    const float depth = DepthOf(centre);
    far = false;
    // A sphere that reaches the camera's plane or lies behind it has no meaningful size on the
    // screen, and dividing by its depth could give zero or negative values. Such a sphere is shown
    // at full detail.
    if (depth - radius > 0.0f) {
        const float radiusPx = radius / depth * pixelsPerUnitAtOne_;
        // The fog test uses the sphere's nearest point, so a large object whose front is still
        // short of fogEnd is kept.
        if (radiusPx < INVISIBLE_RADIUS_PX ||
            (look_.fog && glm::distance(centre, cameraPosition_) - radius > look_.fogEnd)) {
            ++culled_;
            return false;
        }
        far = radiusPx < FAR_RADIUS_PX;
    }
    return true;
}

// Queues one item per submesh. The instance is taken by value because its colour is rewritten for
// every slot. Extra submeshes or extra materials are ignored, and a null material leaves its slot
// undrawn.
void SceneRenderer::AddSlots(const GpuMesh& gpu,
                             const std::vector<std::shared_ptr<Material>>& materials,
                             MeshInstance instance, float depth, const glm::vec4& tint,
                             std::uint32_t bones, std::uint32_t boneCount) {
    const int slots = int(std::min(gpu.SubMeshCount(), materials.size()));
    for (int slot = 0; slot < slots; ++slot) {
        const Material* m = materials[std::size_t(slot)].get();
        if (!m) continue;
        Key key = LookOf(*m);
        key.mesh = &gpu;
        key.slot = slot;
        instance.color = m->color * tint;
        if (m->transparent) {
            if (instance.color.a <= 0.0f) continue;
            // The index points into transparentMeshes_ as it is before the push below, so these
            // two lines must stay in this order.
            transparent_.push_back({depth, 0, true, transparentMeshes_.size()});
            transparentMeshes_.push_back({key, instance, bones, boneCount});
        } else {
            instance.color.a = 1.0f;  // opaque materials ignore alpha
            opaque_.push_back({key, instance, bones, boneCount});
        }
    }
}

// Draws a mesh bent by its bones. If the matrices can't be had or the GPU mesh carries no skin, it
// goes through AddMesh as a rigid mesh. Culling uses a sphere from the current bones, since the
// mesh's own box describes the unbent shape.
void SceneRenderer::AddSkinnedMesh(const SkinnedRenderer& renderer, const SceneNode& node) {
    const std::shared_ptr<Mesh>& mesh = renderer.sharedMesh;
    if (!mesh || renderer.materials.empty()) return;
    // Bones move by animation without any structure change or pose change of this node:
    // their matrices are read every frame, nothing of them is kept.
    const GpuMesh* gpu = SkinMatrices(renderer, skinScratch_) ? meshes_.Get(mesh) : nullptr;
    if (!gpu || !gpu->Skinned()) {
        AddMesh(renderer, node, mesh, renderer.materials);
        return;
    }
    glm::vec3 centre;
    float radius = 0.0f;
    SkinBounds(renderer, skinScratch_, centre, radius);
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
            ++culled_;
            return;
        }
    // Skinned meshes have no far copy (it would lose the joints); they are small.
    bool far = false;
    if (!Shows(centre, radius, far)) return;
    // The item stores an offset, not a pointer, because bonePalette_ may move in memory as later
    // meshes append to it. Bones are appended only after the culling tests, so hidden meshes take
    // no room.
    const std::uint32_t first = std::uint32_t(bonePalette_.size());
    bonePalette_.insert(bonePalette_.end(), skinScratch_.begin(), skinScratch_.end());
    ++drawnBent_;
    AddSlots(*gpu, renderer.materials, MakeInstance(node.WorldMatrix(), glm::vec4(1.0f)),
             DepthOf(centre), glm::vec4(1.0f), first, std::uint32_t(skinScratch_.size()));
}

// Fills the part of the key that depends on the material alone. It returns a copy, so AddSlots can
// set mesh and slot without touching the cached entry.
SceneRenderer::Key SceneRenderer::LookOf(const Material& m) {
    // Read once per frame per material: materials may change between frames.
    auto [it, added] = looks_.try_emplace(&m);
    if (!added) return it->second;
    Key& key = it->second;
    if (const Texture* t = textures_.Get(m.texture, TextureCache::Wrap::Repeat))
        key.texture = t->Id();
    key.lit = m.shader != "unlit" && m.shader != "sprite";
    key.twoSided = m.doubleSided;
    const glm::vec2 tiling(m.GetFloat("_TilingX", 1.0f), m.GetFloat("_TilingY", 1.0f));
    const glm::vec2 offset(m.GetFloat("_OffsetX", 0.0f), m.GetFloat("_OffsetY", 0.0f));
    key.uvTransform = glm::vec4(tiling, offset);
    return key;
}

// Queues a blended quad in transparent_ by the depth of its centre. At equal depth a lower order
// is drawn first, and so ends up beneath.
void SceneRenderer::AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
                            const glm::vec4& color, GLuint texture, QuadMode mode, float arc,
                            int order) {
    if (color.a <= 0.0f) return;
    QuadItem q;
    for (int i = 0; i < 4; ++i) q.v[i] = {corners[i], uvs[i], color, float(mode)};
    q.texture = texture;
    q.texelScale = glm::vec2(1.0f);
    q.arc = arc;
    const glm::vec3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    transparent_.push_back({DepthOf(centre), order, false, quadItems_.size()});
    quadItems_.push_back(q);
}

void SceneRenderer::AddBillboard(const glm::vec3& center, float radius, float rollDegrees,
                                 const glm::vec4& color, GLuint texture, QuadMode mode) {
    // Turns the camera's right and up axes by the roll, so the quad faces the camera whatever its
    // angle. At 90 degrees r becomes the camera's up and u its negative right.
    const float a = glm::radians(rollDegrees);
    const glm::vec3 r = (cameraRight_ * std::cos(a) + cameraUp_ * std::sin(a)) * radius;
    const glm::vec3 u = (-cameraRight_ * std::sin(a) + cameraUp_ * std::cos(a)) * radius;
    const glm::vec3 corners[4] = {center - r - u, center + r - u, center + r + u, center - r + u};
    static constexpr glm::vec2 UVS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec2 uvs[4] = {UVS[0], UVS[1], UVS[2], UVS[3]};
    AddQuad(corners, uvs, color, texture, mode);
}

// Queues a square of side 2 * radius lying on the ground. It goes into a list of its own because
// Draw puts shadows before every transparent item, without sorting. The normal must not be zero,
// as it is normalised.
void SceneRenderer::AddBlobShadow(const glm::vec3& ground, const glm::vec3& normal, float radius,
                                  float strength) {
    if (strength <= 0.0f || radius <= 0.0f) return;
    const glm::vec3 n = glm::normalize(normal);
    // Any direction in the ground plane will do for the first axis. The cross product with the Y
    // axis vanishes when the normal is nearly vertical, so flat ground uses X instead: (0, 1, 0)
    // gives t = (0, 0, -1) and b = (-1, 0, 0).
    const glm::vec3 t = glm::normalize(std::abs(n.y) < 0.99f ? glm::cross(n, glm::vec3(0, 1, 0))
                                                             : glm::cross(n, glm::vec3(1, 0, 0)));
    const glm::vec3 b = glm::cross(n, t);
    // Lifted a hair off the ground; polygon offset does the rest.
    const glm::vec3 c = ground + n * 0.01f;
    QuadItem q;
    const glm::vec3 corners[4] = {c - t * radius - b * radius, c + t * radius - b * radius,
                                  c + t * radius + b * radius, c - t * radius + b * radius};
    static constexpr glm::vec2 UVS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        q.v[i] = {corners[i], UVS[i], glm::vec4(0.05f, 0.06f, 0.10f, strength),
                  float(QuadMode::Blob)};
    q.texture = 0;
    q.texelScale = glm::vec2(1.0f);
    q.arc = 360.0f;
    shadows_.push_back(q);
}

// Lays the text out in pixels at a size near that on the screen, then scales the glyph boxes to
// world units and queues each as its own quad. The raster size affects sharpness; k cancels it out
// of the nominal world size.
void SceneRenderer::AddText(std::string_view text, const glm::mat4& world, float unitsPerEm,
                            glm::vec2 anchor, TextAlignH align, const glm::vec4& color,
                            float lineSpacing) {
    if (text.empty() || color.a <= 0.0f || !(unitsPerEm > 0.0f)) return;
    const glm::vec3 origin(world[3]);
    const float depth = DepthOf(origin);
    // Behind the camera the size below would be negative, and at depth 0 a division by zero.
    if (depth <= 0.0f) return;
    const float scale = glm::length(glm::vec3(world[1]));
    const float shownPx = unitsPerEm * scale / depth * pixelsPerUnitAtOne_;
    // Rounds up to the next step before clamping: 21.3 pixels become 22, then (22 + 3) / 4 * 4 =
    // 24.
    const int rasterPx =
        std::clamp((int(std::ceil(shownPx)) + TEXT_PX_STEP - 1) / TEXT_PX_STEP * TEXT_PX_STEP,
                   TEXT_MIN_PX, TEXT_MAX_PX);
    TextLayoutOptions o;
    o.pixelSize = float(rasterPx);
    o.wrap = false;
    o.alignH = align;
    o.lineSpacing = lineSpacing;
    LayoutText(font_, atlas_, text, o, layout_);
    if (layout_.glyphs.empty()) return;
    const float k = unitsPerEm / float(rasterPx);
    // Box space has its origin at the bottom-left of the laid out block; the block's height is
    // layout_.size.y (lines go down from the top).
    const glm::vec2 offset(-anchor.x * layout_.size.x, -(1.0f - anchor.y) * layout_.size.y);
    const glm::vec2 texel = glm::vec2(1.0f);
    for (const LaidGlyph& g : layout_.glyphs) {
        // LayoutText used a zero-height box: glyph y runs from -height up to 0.
        const glm::vec2 lo = (g.min + offset + glm::vec2(0.0f, layout_.size.y)) * k;
        const glm::vec2 hi = (g.max + offset + glm::vec2(0.0f, layout_.size.y)) * k;
        const glm::vec3 corners[4] = {glm::vec3(world * glm::vec4(lo.x, lo.y, 0, 1)),
                                      glm::vec3(world * glm::vec4(hi.x, lo.y, 0, 1)),
                                      glm::vec3(world * glm::vec4(hi.x, hi.y, 0, 1)),
                                      glm::vec3(world * glm::vec4(lo.x, hi.y, 0, 1))};
        const glm::vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
        QuadItem q;
        for (int i = 0; i < 4; ++i) q.v[i] = {corners[i], uvs[i], color, float(QuadMode::Glyph)};
        q.texture = 0;         // the atlas, bound when drawn
        q.texelScale = texel;  // replaced at draw time by the atlas's final size
        q.arc = 360.0f;
        const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        transparent_.push_back({DepthOf(centre), 0, false, quadItems_.size()});
        quadItems_.push_back(q);
    }
}

void SceneRenderer::SetCommonUniforms(ShaderProgram& p) const {
    p.Set("uViewProjection", viewProjection_);
    p.Set("uCameraPosition", cameraPosition_);
    p.Set("uFogColor", fogColor_);
    // With fog off the range starts so far out that nothing in an ordinary scene reaches it; the
    // shader needs no separate switch.
    p.Set("uFogRange", look_.fog ? glm::vec2(look_.fogStart, look_.fogEnd) : glm::vec2(1e9f, 2e9f));
}

void SceneRenderer::SetLightUniforms(ShaderProgram& p) const {
    SetCommonUniforms(p);
    // Negated, so the shader gets the direction towards the light rather than the one the light
    // travels in.
    p.Set("uLightDirection", -glm::normalize(look_.lightDirection));
    p.Set("uLightColor", look_.lightColor);
    p.Set("uSkyColor", look_.skyColor);
    p.Set("uGroundColor", look_.groundColor);
}

// Draws items in the given order, joining neighbours with equal keys into one instanced call.
// instanceBase is where items[0] sits in the buffer filled by UploadInstances, so the items must
// be in the same order as they were uploaded.
void SceneRenderer::DrawMeshRuns(const MeshPrograms& programs, const std::vector<MeshItem>& items,
                                 std::size_t instanceBase, RenderCounters& counters) {
    ShaderProgram* current = nullptr;
    std::size_t i = 0;
    while (i < items.size()) {
        const MeshItem& item = items[i];
        const bool skinned = item.bones != NO_BONES;
        std::size_t j = i + 1;
        // Skinned draws have bones of their own: one instance each.
        if (!skinned)
            while (j < items.size() && items[j].bones == NO_BONES && items[j].key == item.key) ++j;
        const Key& k = item.key;
        ShaderProgram& program = skinned ? (k.texture ? programs.skinnedTextured : programs.skinned)
                                         : (k.texture ? programs.litTextured : programs.lit);
        if (current != &program) {
            program.Use();
            current = &program;
        }
        if (skinned) program.SetMatrices("uBones", &bonePalette_[item.bones], int(item.boneCount));
        if (k.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, k.texture);
            program.Set("uUvTransform", k.uvTransform);
        }
        program.Set("uLit", k.lit ? 1.0f : 0.0f);
        program.Set("uTwoSided", k.twoSided ? 1.0f : 0.0f);
        if (k.twoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // The byte offset selects the run. With instanceBase 10, i = 4 and j = 7, three instances
        // are drawn starting from instance 14.
        k.mesh->DrawInstanced(k.slot, instanceBuffer_, (instanceBase + i) * sizeof(MeshInstance),
                              int(j - i));
        ++counters.drawCalls;
        // The index count is divided by three first and then multiplied by the instances of the
        // run.
        counters.triangles += int(k.mesh->IndexCount(k.slot) / 3 * (j - i));
        i = j;
    }
}

// Puts opaque_ in key order so that DrawMeshRuns finds long runs. Reusing the old order also keeps
// equal keys in the same places, which std::sort does not promise by itself; the instance data
// then stays the same and UploadInstances has little to send.
void SceneRenderer::SortOpaque() {
    // The order depends on the keys alone (std::sort compares nothing else), so while the
    // walk finds the same keys in the same order, the order found last time is the order.
    bool sameKeys = opaque_.size() == sortedKeys_.size();
    // sortedKeys_ holds the keys in the order they were added, despite its name; sortOrder_ holds
    // the sorted indices into it.
    for (std::size_t i = 0; sameKeys && i < opaque_.size(); ++i)
        sameKeys = opaque_[i].key == sortedKeys_[i];
    if (!sameKeys) {
        sortedKeys_.resize(opaque_.size());
        sortOrder_.resize(opaque_.size());
        for (std::size_t i = 0; i < opaque_.size(); ++i) {
            sortedKeys_[i] = opaque_[i].key;
            sortOrder_[i] = std::uint32_t(i);
        }
        std::sort(sortOrder_.begin(), sortOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return sortedKeys_[a] < sortedKeys_[b];
        });
    }
    sortedOpaque_.clear();
    for (const std::uint32_t i : sortOrder_) sortedOpaque_.push_back(opaque_[i]);
    // Swapping rather than copying lets both vectors keep their memory for the next frame.
    std::swap(opaque_, sortedOpaque_);
}

// Sends instances_ to the next buffer in the ring. Taking turns makes it less likely that a buffer
// is written while the GPU still reads it. Each buffer has its own holding list, because it was
// last filled several frames ago, not in the previous one.
void SceneRenderer::UploadInstances() {
    InstanceBuffer& b = instanceBuffers_[instanceTurn_];
    instanceTurn_ = (instanceTurn_ + 1) % INSTANCE_BUFFERS;
    if (!b.buffer) b.buffer = gl::Buffer(gl::GenBuffer());
    instanceBuffer_ = b.buffer.get();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t n = instances_.size();
    if (n * sizeof(MeshInstance) > b.capacity) {
        // Leaves room to grow: 100 instances reserve space for 150 + 64 = 214, so a few more
        // objects do not force a new allocation.
        b.capacity = n * sizeof(MeshInstance) * 3 / 2 + sizeof(MeshInstance) * 64;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.capacity), nullptr, GL_DYNAMIC_DRAW);
        // glBufferData discards the old contents, so nothing counts as sent any more and every
        // instance goes up again.
        b.holding.clear();
    }
    // The buffer keeps what it was sent before: only the runs of instances that differ are sent
    // again (nothing while the scenery in view stands still). Runs a few instances apart go as
    // one: sending the unchanged ones between costs less than another call.
    auto same = [this, &b](std::size_t i) {
        // Positions past the end of holding count as changed. The comparison is by bytes, so 0.0
        // and -0.0 differ, which costs no more than an extra upload.
        return i < b.holding.size() &&
               std::memcmp(&instances_[i], &b.holding[i], sizeof(MeshInstance)) == 0;
    };
    uploadedBytes_ = 0;
    std::size_t i = 0;
    while (i < n) {
        if (same(i)) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        std::size_t end = i + 1;  // one past the last differing instance of the run
        // Looks ahead from the last difference found. If instances 5 and 20 differ, end is 6 and
        // 20 - 6 = 14 is below 16, so 5 to 20 go in one call; 5 and 22 are 16 apart by this
        // measure and go in two.
        for (std::size_t j = end; j < n && j - end < JOINED_GAP; ++j)
            if (!same(j)) end = j + 1;
        const std::size_t bytes = (end - first) * sizeof(MeshInstance);
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first * sizeof(MeshInstance)), GLsizeiptr(bytes),
                        instances_.data() + first);
        uploadedBytes_ += bytes;
        i = end;
    }
    // holding now matches what the buffer contains. instances_ is left with an old list, which
    // Draw clears before filling it again.
    std::swap(b.holding, instances_);
}

// Draws the frame from the lists. The sorting comes first because the instance buffer must follow
// the final drawing order. Changes GL state for culling, blending and depth as it goes, and ends
// with blending off and depth writes on.
void SceneRenderer::Draw(const MeshPrograms& meshPrograms, ShaderProgram& quads, GLuint white,
                         RenderCounters& counters) {
    SortOpaque();
    // Far items first, so nearer ones blend over them. A stable sort keeps items of equal depth
    // and order, such as overlapping quads, in the order they were added, which avoids flicker.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const TransparentItem& a, const TransparentItem& b) {
                         return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
                     });
    // Transparent meshes in drawing order, after the opaque ones, in one instance buffer.
    std::vector<MeshItem> sortedTransparent;
    sortedTransparent.reserve(transparentMeshes_.size());
    for (const TransparentItem& t : transparent_)
        if (t.isMesh) sortedTransparent.push_back(transparentMeshes_[t.index]);
    instances_.clear();
    for (const MeshItem& m : opaque_) instances_.push_back(m.instance);
    for (const MeshItem& m : sortedTransparent) instances_.push_back(m.instance);
    UploadInstances();

    // The world's faces wind clockwise on the screen seen from the front (left-handed).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // Uniforms belong to the program in use, so every mesh program is made current once to receive
    // the frame's values; DrawMeshRuns then sets just what differs per run.
    for (ShaderProgram* p : {&meshPrograms.lit, &meshPrograms.litTextured, &meshPrograms.skinned,
                             &meshPrograms.skinnedTextured}) {
        p->Use();
        SetLightUniforms(*p);
    }
    for (ShaderProgram* p : {&meshPrograms.litTextured, &meshPrograms.skinnedTextured}) {
        p->Use();
        p->Set("uTexture", 0);
    }
    DrawMeshRuns(meshPrograms, opaque_, 0, counters);

    // Blob shadows on the ground: blended, depth-tested, never writing depth.
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Read here, after the text has been laid out, because adding glyphs may change the atlas
    // size.
    const glm::vec2 atlasTexel = 1.0f / atlas_.Size();
    if (!shadows_.empty()) {
        quads.Use();
        SetCommonUniforms(quads);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the shadows towards the viewer in depth, so they win against the
        // ground they lie on.
        glPolygonOffset(-1.0f, -2.0f);
        for (const QuadItem& q : shadows_) batch_.AddFan(q.v, 4, q.texture, q.texelScale, q.arc);
        batch_.Draw(quads, white, counters);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Transparent surfaces and quads, far to near.
    std::size_t meshIndex = 0;
    const std::size_t transparentBase = opaque_.size();
    bool quadsBound = false;
    for (std::size_t i = 0; i < transparent_.size(); ++i) {
        const TransparentItem& t = transparent_[i];
        if (t.isMesh) {
            // Quads gathered so far lie behind this mesh and must reach the screen first, or the
            // far-to-near order would break.
            if (!batch_.Empty()) batch_.Draw(quads, white, counters);
            quadsBound = false;
            // transparentBase + meshIndex is this mesh's place in the instance buffer: with 40
            // opaque items, the third transparent mesh uses instance 42. It holds because
            // sortedTransparent was built by walking transparent_ in this same order.
            std::vector<MeshItem> one{sortedTransparent[meshIndex]};
            DrawMeshRuns(meshPrograms, one, transparentBase + meshIndex, counters);
            // DrawMeshRuns may have switched culling on; the quads that follow have to show from
            // both sides.
            glDisable(GL_CULL_FACE);
            ++meshIndex;
            continue;
        }
        if (!quadsBound) {
            quads.Use();
            SetCommonUniforms(quads);
            quadsBound = true;
        }
        const QuadItem& q = quadItems_[t.index];
        const bool glyph = q.v[0].mode == float(QuadMode::Glyph);
        // Glyph quads take the atlas texture and texel size now, in place of the values AddText
        // put in.
        batch_.AddFan(q.v, 4, glyph ? atlas_.TextureId() : q.texture,
                      glyph ? atlasTexel : q.texelScale, q.arc);
    }
    if (!batch_.Empty()) {
        if (!quadsBound) {
            quads.Use();
            SetCommonUniforms(quads);
        }
        batch_.Draw(quads, white, counters);
    }
    // Depth writes must be on again, as glClear leaves the depth buffer untouched while they are
    // masked.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace mf
