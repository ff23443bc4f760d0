#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace mf {

class AnimationClip;
class Material;
class Mesh;
class Sprite;

enum class ResourceKind { MATERIAL, SPRITE, MESH, CLIP };

// Looks loaded by path from the asset folder and kept for the rest of the run:
//
//   Resources::Material("Materials/Character/Face3")  assets/materials/Character/Face3.json
//   Resources::Sprite("UI/part2")                     assets/sprites/UI/part2.json or .png
//   Resources::Mesh("Racer/Body")                     assets/meshes/Racer/Body.json/.gltf/.glb
//   Resources::Clip("Racer/Run")                      assets/animations/Racer/Run.json
//
// A leading "Materials/", "Sprites/", "Meshes/" or "Animations/" names the folder and is
// dropped. A path that names nothing, or a file that is not what it should be, gives null and
// one warning line on stderr (once per path); the game then leaves the slot empty. Paths never
// leave the asset folder: absolute paths and ".." are refused.
//
// Everyone who loads a path shares one object. Single-threaded, like the rest of the engine.
class Resources {
public:
    static std::shared_ptr<mf::Material> Material(std::string_view path);
    static std::shared_ptr<mf::Sprite> Sprite(std::string_view path);
    static std::shared_ptr<mf::Mesh> Mesh(std::string_view path);
    static std::shared_ptr<mf::AnimationClip> Clip(std::string_view path);

    // Inline meshes of scene data are shared by equal descriptions, so that a thousand boxes
    // are one mesh for the renderer.
    static std::shared_ptr<mf::Mesh> InlineMesh(const nlohmann::json& description,
                                                std::string& error);

    // Why `path` gave null ("" when it loaded or was never asked for).
    static std::string WhyMissing(ResourceKind kind, std::string_view path);

    // The asset folder: MF_ASSETS_DIR unless set (the launcher's --assets). Setting it
    // forgets everything loaded so far.
    static void SetRoot(std::string root);
    static const std::string& Root();
    // `relative` below the asset folder.
    static std::string FullPath(std::string_view relative);
    // How messages name a file: its path relative to the asset folder when it lies there
    // ("meshes/Props/Track/ClimbWall.gltf"), else the path as given.
    static std::string ShownPath(std::string_view file);

    // While one lives, a path that fails to load gives no warning line: its caller reports it
    // (the scene loader refuses the scene naming the file). A later request outside such a
    // scope still warns once.
    class QuietScope {
    public:
        QuietScope();
        ~QuietScope();
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;
    };
    // A relative path that stays inside the asset folder: no "..", no root, no backslash.
    static bool IsSafePath(std::string_view path);

    // Forgets every loaded resource and every warning given (tests).
    static void ClearCache();
};

}  // namespace mf
