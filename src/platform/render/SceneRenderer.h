#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/TextLayout.h"

namespace mf {

class Camera;
class Component;
class Engine;
class Font;
class GlyphAtlas;
class Material;
class Mesh;
class MeshCache;
class SceneNode;
class ShaderProgram;
class SkinnedRenderer;
class TextureCache;

// The programs meshes draw with: rigid and skinned, plain colour and textured.
struct MeshPrograms {
    ShaderProgram& lit;
    ShaderProgram& litTextured;
    ShaderProgram& skinned;
    ShaderProgram& skinnedTextured;
};

// What a component is to the renderer (found once per component).
enum class DrawKind : std::uint8_t {
    Unknown,
    None,
    Mesh,
    Skinned,
    Sprite,
    Label,
    Particles,
    Shadow
};

// Where a mesh stands, worked out from its node's world matrix and the mesh's bounds: what the
// culling, the level of detail and the instance data need. Kept between frames per component
// and worked out again only when the node's pose version or the bounds change, so scenery that
// stays still is not measured and its matrix not inverted again.
struct MeshPlacement {
    glm::mat4 world{1.0f};
    glm::vec3 centre{0.0f};  // of the bounds, in the world
    float radius = 0.0f;     // of the bounds' sphere, in the world
    MeshInstance instance;   // the colour is set per material slot
};

// The light and air of the world: one directional light, a sky/ground ambient and distance
// fog. Scenes may set the light through a Light component; the rest are the game's look.
struct WorldLook {
    glm::vec3 lightDirection =
        glm::normalize(glm::vec3(-0.35f, -0.85f, 0.45f));  // travel direction
    glm::vec3 lightColor{0.80f, 0.77f, 0.70f};
    glm::vec3 skyColor{0.66f, 0.72f, 0.80f};
    glm::vec3 groundColor{0.46f, 0.42f, 0.38f};
    bool fog = true;
    // Fog takes the camera's background colour, so far things melt into the sky.
    float fogStart = 45.0f;
    float fogEnd = 240.0f;
    float shadowStrength = 0.38f;
};

// The 3D part of a frame: meshes, sprites, 3D texts, particles and blob shadows, collected
// from the scene, culled against the camera, opaque surfaces instanced by mesh and look,
// transparent ones sorted back to front.
class SceneRenderer {
public:
    SceneRenderer(MeshCache& meshes, TextureCache& textures, const Font& font, GlyphAtlas& atlas);

    // Starts a frame seen through `camera` on a screen of `screenSize` pixels.
    void Begin(const Camera& camera, glm::vec2 screenSize, const WorldLook& look);
    // Adds everything in the live scene that draws (see SceneCollect.cpp): walks the tree in
    // a frame after its structure changed, and otherwise goes through the drawing components
    // that walk found.
    void Collect(Engine& engine);
    // A drawing component a walk found, with its kind.
    struct Drawable {
        Ref<Component> component;
        DrawKind kind;
    };

    // Is a box (local bounds under `world`) at least partly in view?
    bool Visible(const glm::vec3& boundsMin, const glm::vec3& boundsMax,
                 const glm::mat4& world) const;

    // One mesh with its material slots (slot i draws sub-mesh i; an empty slot draws nothing).
    void AddMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& world,
                 const std::vector<std::shared_ptr<Material>>& materials,
                 const glm::vec4& tint = glm::vec4(1.0f));
    // The mesh of a renderer component on `node`: its placement is kept from earlier frames
    // while the node's pose and the mesh's bounds stay as they were.
    void AddMesh(const Component& owner, const SceneNode& node, const std::shared_ptr<Mesh>& mesh,
                 const std::vector<std::shared_ptr<Material>>& materials);
    // A skinned renderer on `node`: bent by its bones when it has bones and its mesh joints
    // (bone matrices worked out afresh every frame, culled with a sphere around its root
    // bone), else like the mesh above.
    void AddSkinnedMesh(const SkinnedRenderer& renderer, const SceneNode& node);
    // What kind of drawing component `c` is, as found earlier (Unknown the first time);
    // SetKind records it.
    DrawKind KnownKind(const Component& c);
    void SetKind(const Component& c, DrawKind kind);
    // A quad in the world, sorted with the transparent surfaces. Corners in fan order.
    // Among quads at the same depth, a higher `order` draws later.
    void AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                 GLuint texture, QuadMode mode = QuadMode::Color, float arc = 360.0f,
                 int order = 0);
    // A camera-facing square of half-size `radius`, turned by `rollDegrees`.
    void AddBillboard(const glm::vec3& center, float radius, float rollDegrees,
                      const glm::vec4& color, GLuint texture, QuadMode mode = QuadMode::Color);
    // A soft dark disc on the ground.
    void AddBlobShadow(const glm::vec3& ground, const glm::vec3& normal, float radius,
                       float strength);
    // Text in the plane of `world` (x right, y up), `unitsPerEm` world units per em, placed by
    // its anchor (0..1 across, 0..1 from the top) at the origin.
    void AddText(std::string_view text, const glm::mat4& world, float unitsPerEm, glm::vec2 anchor,
                 TextAlignH align, const glm::vec4& color, float lineSpacing = 1.0f);
    const Font& TextFont() const { return font_; }
    WorldLook& Look() { return look_; }

    // Draws the frame's world into the bound framebuffer (depth cleared by the caller).
    void Draw(const MeshPrograms& meshPrograms, ShaderProgram& quads, GLuint white,
              RenderCounters& counters);

    const glm::mat4& ViewProjection() const { return viewProjection_; }
    const glm::vec3& CameraPosition() const { return cameraPosition_; }
    std::size_t ItemCount() const { return opaque_.size() + transparent_.size(); }
    // Nodes whose meshes were skipped in this frame: outside the view, beyond the fog, or
    // smaller than a pixel.
    int Culled() const { return culled_; }
    // Meshes drawn with their coarse far copy in this frame.
    int DrawnFar() const { return drawnFar_; }
    // Skinned renderers drawn bent by their bones in this frame.
    int DrawnBent() const { return drawnBent_; }
    // Mesh placements worked out afresh in this frame (the rest were kept from earlier ones).
    int Placed() const { return placed_; }
    // Bytes of instance data sent to the GPU in this frame.
    std::size_t UploadedBytes() const { return uploadedBytes_; }
    // Whether this frame walked the scene tree (rather than the drawing components found).
    bool Walked() const { return walked_; }

private:
    struct Key {
        const GpuMesh* mesh = nullptr;
        int slot = 0;
        GLuint texture = 0;
        bool lit = true;
        bool twoSided = false;
        glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
        bool operator<(const Key& o) const;
        bool operator==(const Key& o) const;
    };
    static constexpr std::uint32_t NO_BONES = ~std::uint32_t(0);
    struct MeshItem {
        Key key;
        MeshInstance instance;
        // A skinned draw: its bone matrices in bonePalette_ (one instance, never joined).
        std::uint32_t bones = NO_BONES;
        std::uint32_t boneCount = 0;
    };
    struct TransparentItem {
        float depth;
        int order;
        bool isMesh;
        std::size_t index;  // into transparentMeshes_ or quadItems_
    };
    struct QuadItem {
        BatchVertex v[4];
        GLuint texture;
        glm::vec2 texelScale;
        float arc;
    };

    // What is kept about one component between frames, at the index of its handle slot. The
    // generation tells a component from a later one in the same slot. Mesh renderers also own
    // an entry of placements_, passed on to the next component of the slot.
    static constexpr std::uint32_t NO_PLACEMENT = ~std::uint32_t(0);
    struct Kept {
        std::uint32_t generation = 0;
        DrawKind kind = DrawKind::Unknown;
        std::uint32_t placement = NO_PLACEMENT;
    };
    struct KeptPlacement {
        std::uint32_t poseVersion = 0;  // of the node when placed; 0: not placed yet
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
        MeshPlacement placement;
    };
    Kept& KeptFor(const Component& c);
    MeshPlacement Place(const Mesh& mesh, const glm::mat4& world) const;
    void AddPlacedMesh(const std::shared_ptr<Mesh>& mesh, const MeshPlacement& placement,
                       const std::vector<std::shared_ptr<Material>>& materials,
                       const glm::vec4& tint);
    // The culling by size on the screen and by fog of a sphere in view: true when it is drawn.
    bool Shows(const glm::vec3& centre, float radius, bool& far);
    void AddSlots(const GpuMesh& gpu, const std::vector<std::shared_ptr<Material>>& materials,
                  MeshInstance instance, float depth, const glm::vec4& tint, std::uint32_t bones,
                  std::uint32_t boneCount);
    Key LookOf(const Material& m);
    void SortOpaque();
    void UploadInstances();
    float DepthOf(const glm::vec3& p) const;
    void SetCommonUniforms(ShaderProgram& program) const;
    void SetLightUniforms(ShaderProgram& program) const;
    void DrawMeshRuns(const MeshPrograms& programs, const std::vector<MeshItem>& items,
                      std::size_t instanceBase, RenderCounters& counters);

    MeshCache& meshes_;
    TextureCache& textures_;
    const Font& font_;
    GlyphAtlas& atlas_;

    glm::mat4 viewProjection_{1.0f};
    glm::vec3 cameraPosition_{0.0f};
    glm::vec3 cameraForward_{0, 0, 1};
    glm::vec3 cameraRight_{1, 0, 0};
    glm::vec3 cameraUp_{0, 1, 0};
    glm::vec4 planes_[6];
    glm::vec3 fogColor_{0.5f};
    float pixelsPerUnitAtOne_ = 1.0f;  // screen pixels per world unit one unit in front
    WorldLook look_;

    std::vector<MeshItem> opaque_;
    std::vector<MeshItem> transparentMeshes_;
    std::vector<QuadItem> quadItems_;
    std::vector<TransparentItem> transparent_;
    std::vector<QuadItem> shadows_;
    std::vector<MeshInstance> instances_;
    std::vector<Kept> kept_;
    std::vector<Key> sortedKeys_;  // the opaque keys in walk order when last sorted
    std::vector<std::uint32_t> sortOrder_;
    std::vector<MeshItem> sortedOpaque_;
    std::unordered_map<const Material*, Key> looks_;  // this frame's
    std::vector<KeptPlacement> placements_;
    // This frame's bone matrices of the skinned draws, and room to work them out.
    std::vector<glm::mat4> bonePalette_;
    std::vector<glm::mat4> skinScratch_;
    // The enabled drawing components of active nodes, in walk order, as the last walk found
    // them at that structure version of that engine.
    std::vector<Drawable> drawables_;
    std::uint64_t walkedVersion_ = 0;
    const Engine* walkedEngine_ = nullptr;
    bool walked_ = false;
    TextLayoutResult layout_;
    QuadBatch batch_;
    // Frames take turns with the instance buffers, so that a change is not written into a
    // buffer the GPU may still be reading for the frame before (a stall on phones).
    struct InstanceBuffer {
        gl::Buffer buffer;
        std::size_t capacity = 0;           // bytes
        std::vector<MeshInstance> holding;  // what the buffer holds
    };
    static constexpr int INSTANCE_BUFFERS = 3;
    InstanceBuffer instanceBuffers_[INSTANCE_BUFFERS];
    int instanceTurn_ = 0;
    GLuint instanceBuffer_ = 0;  // this frame's
    int culled_ = 0;
    int drawnFar_ = 0;
    int drawnBent_ = 0;
    int placed_ = 0;
    std::size_t uploadedBytes_ = 0;
};

}  // namespace mf
