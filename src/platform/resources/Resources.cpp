/*
 * Turns a resource path into a shared object and remembers the outcome, good or bad, in one cache
 * per kind. The four path loaders hand their cache and a build step to `Load`, which drops the
 * kind prefix, refuses paths that could lead out of the asset folder, lets `Locate` pick a file
 * and builds from it. The reason for a failure travels back through a `why` string into the cache
 * entry, where the warning and `WhyMissing` read it. Root, caches and quiet counter sit in one
 * static state without locking, and changing the root empties the caches.
 */
#include "platform/resources/Resources.h"

#include "platform/anim/AnimationClip.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/Sprite.h"
#include "platform/scene/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>
#include <nlohmann/json.hpp>

namespace mf {
namespace {

// A cached outcome. Failures are kept as well, so a missing file is looked for on disk once and
// stays missing until the caches are cleared, even if it appears meanwhile.
template <class T>
struct Entry {
    std::shared_ptr<T> value;
    std::string why;  // set when value is null
    bool warned = false;
};

template <class T>
using Cache = std::unordered_map<std::string, Entry<T>>;

struct State {
    std::string root = MF_ASSETS_DIR;
    Cache<mf::Material> materials;
    Cache<mf::Sprite> sprites;
    Cache<mf::Mesh> meshes;
    Cache<mf::AnimationClip> clips;
    std::unordered_map<std::string, std::shared_ptr<mf::Mesh>> inlineMeshes;
    int quiet = 0;  // QuietScopes alive
};

State& S() {
    static State state;
    return state;
}

struct KindInfo {
    const char* word;    // for messages
    const char* prefix;  // dropped from the front of a path
    const char* folder;  // below the asset root
    std::vector<const char*> extensions;
};

// The enum value is the index, so the rows must stand in the order of `ResourceKind`. Within a row
// the extension order is the search order: a sprite that has both files loads the .json.
const KindInfo& Info(ResourceKind kind) {
    static const KindInfo INFO[] = {
        {"material", "Materials/", "materials", {".json"}},
        {"sprite", "Sprites/", "sprites", {".json", ".png"}},
        {"mesh", "Meshes/", "meshes", {".json", ".gltf", ".glb"}},
        {"animation clip", "Animations/", "animations", {".json"}},
    };
    return INFO[int(kind)];
}

// Scene and resource files are small; anything bigger than this is not one of ours.
constexpr std::uintmax_t MAX_JSON_BYTES = 16u << 20;

// Reads the JSON file `relative` (below the asset folder); `why` names it as it is given.
bool ReadJson(const std::string& relative, nlohmann::json& out, std::string& why) {
    const std::string file = Resources::FullPath(relative);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = relative + ": cannot read it";
        return false;
    }
    if (size > MAX_JSON_BYTES) {
        why = relative + ": too big";
        return false;
    }
    if (size == 0) {
        why = relative + ": empty file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        why = relative + ": cannot read it";
        return false;
    }
    // The scene files' reader: twice as fast as the library's parser (a level reads a few
    // hundred of these files), and it says where a file goes wrong.
    std::vector<SceneProblem> problems;
    if (!ParseJsonText(text.str(), relative, out, problems)) {
        why = relative + ": not valid JSON" +
              (problems.empty() ? std::string() : ", " + problems.front().message);
        return false;
    }
    return true;
}

bool HasExtension(std::string_view path, const char* ext) {
    const std::size_t n = std::char_traits<char>::length(ext);
    return path.size() > n && path.substr(path.size() - n) == ext;
}

std::string BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    // `dot > 0` keeps a name such as ".face" whole. Only the last dot counts: "UI/part2.json"
    // gives "part2", "a.b.json" gives "a.b".
    if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
    return std::string(base);
}

// Finds the file of `rest` (the path without its kind prefix), relative to the asset root.
bool Locate(const KindInfo& info, const std::string& rest, std::string& relative,
            std::string& why) {
    std::vector<std::string> tried;
    bool explicitExt = false;
    // Only this kind's own extensions count: a material asked for as "Face3.png" is searched as
    // "Face3.png.json".
    for (const char* ext : info.extensions)
        if (HasExtension(rest, ext)) explicitExt = true;
    if (explicitExt) {
        tried.push_back(std::string(info.folder) + "/" + rest);
    } else {
        for (const char* ext : info.extensions)
            tried.push_back(std::string(info.folder) + "/" + rest + ext);
    }
    for (const std::string& t : tried) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(Resources::FullPath(t), ec)) {
            relative = t;
            return true;
        }
    }
    why = "no file " + tried.front();
    for (std::size_t i = 1; i < tried.size(); ++i) why += " or " + std::string(info.extensions[i]);
    return false;
}

// Looks the path up and, at the first request, builds and stores it. `build` gets the file below
// the asset root, the object's name and a string for the reason, and returns null on failure.
template <class T, class Build>
std::shared_ptr<T> Load(Cache<T>& cache, ResourceKind kind, std::string_view path, Build build) {
    const KindInfo& info = Info(kind);
    // The key is the path as asked for, prefix included, so `WhyMissing` finds an entry only under
    // the same spelling.
    std::string key(path);
    const bool quiet = S().quiet > 0;
    if (auto it = cache.find(key); it != cache.end()) {
        Entry<T>& known = it->second;
        // Reached for a failure first met in a quiet scope: the entry still holds its reason, so
        // the warning needs no second read of the file.
        if (!known.value && !known.warned && !quiet) {
            std::cerr << "warning: " << info.word << " \"" << key << "\": " << known.why << "\n";
            known.warned = true;
        }
        return known.value;
    }
    Entry<T> entry;
    std::string rest = key;
    // Dropped once and only at the front: "Sprites/UI/part2" becomes "UI/part2". The path check
    // comes after this, so "Sprites//x" is refused for the "/x" that is left.
    if (rest.rfind(info.prefix, 0) == 0) rest.erase(0, std::char_traits<char>::length(info.prefix));
    std::string relative;
    if (rest.empty() || !Resources::IsSafePath(rest)) {
        entry.why = "not a path inside the asset folder";
    } else if (Locate(info, rest, relative, entry.why)) {
        entry.value = build(relative, BaseName(rest), entry.why);
        if (!entry.value && entry.why.empty()) entry.why = "unreadable";
    }
    if (!entry.value && !quiet) {
        std::cerr << "warning: " << info.word << " \"" << key << "\": " << entry.why << "\n";
        entry.warned = true;
    }
    // Stored whether it worked or not, and only after `build` is done, so no iterator or reference
    // to an entry is held while it runs.
    return cache.emplace(std::move(key), std::move(entry)).first->second.value;
}

template <class T>
std::string Why(const Cache<T>& cache, ResourceKind kind, std::string_view path) {
    auto it = cache.find(std::string(path));
    if (it == cache.end() || it->second.value) return "";
    return std::string("no ") + Info(kind).word + " \"" + std::string(path) +
           "\": " + it->second.why;
}

}  // namespace

std::shared_ptr<mf::Material> Resources::Material(std::string_view path) {
    return Load(S().materials, ResourceKind::MATERIAL, path,
                [](const std::string& rel, std::string name, std::string& why) {
                    nlohmann::json j;
                    if (!ReadJson(rel, j, why)) return std::shared_ptr<mf::Material>();
                    auto m = mf::Material::FromJson(j, std::move(name), why);
                    if (!m) why = rel + ": " + why;
                    return m;
                });
}

std::shared_ptr<mf::Sprite> Resources::Sprite(std::string_view path) {
    return Load(S().sprites, ResourceKind::SPRITE, path,
                [](const std::string& rel, std::string name, std::string& why) {
                    std::shared_ptr<mf::Sprite> s;
                    if (HasExtension(rel, ".png")) {
                        s = mf::Sprite::FromPng(rel, std::move(name), why);
                    } else {
                        nlohmann::json j;
                        if (!ReadJson(rel, j, why)) return s;
                        s = mf::Sprite::FromJson(j, std::move(name), why);
                    }
                    if (!s) why = rel + ": " + why;
                    return s;
                });
}

std::shared_ptr<mf::Mesh> Resources::Mesh(std::string_view path) {
    return Load(S().meshes, ResourceKind::MESH, path,
                [](const std::string& rel, std::string name, std::string& why) {
                    // With .json ruled out, .gltf and .glb remain. The reason from `FromGltf` goes
                    // on unchanged; no file name is put in front of it here.
                    if (!HasExtension(rel, ".json"))
                        return mf::Mesh::FromGltf(FullPath(rel), std::move(name), why);
                    nlohmann::json j;
                    if (!ReadJson(rel, j, why)) return std::shared_ptr<mf::Mesh>();
                    auto m = mf::Mesh::FromJson(j, std::move(name), why);
                    if (!m) why = rel + ": " + why;
                    return m;
                });
}

std::shared_ptr<mf::AnimationClip> Resources::Clip(std::string_view path) {
    return Load(S().clips, ResourceKind::CLIP, path,
                [](const std::string& rel, std::string name, std::string& why) {
                    nlohmann::json j;
                    if (!ReadJson(rel, j, why)) return std::shared_ptr<mf::AnimationClip>();
                    auto c = mf::AnimationClip::FromJson(j, std::move(name), why);
                    if (!c) why = rel + ": " + why;
                    return c;
                });
}

std::shared_ptr<mf::Mesh> Resources::InlineMesh(const nlohmann::json& description,
                                                std::string& error) {
    // The text is the key. nlohmann::json keeps object keys sorted, so {"b":1,"a":2} and
    // {"a":2,"b":1} both dump as {"a":2,"b":1} and share a mesh; 1 and 1.0 dump differently and do
    // not.
    const std::string key = description.dump();
    auto& cache = S().inlineMeshes;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto mesh = mf::Mesh::FromJson(description, "(inline)", error);
    // Failures are not kept, unlike in `Load`: each call with a bad description goes through
    // `FromJson` again, with the caller's own `error`.
    if (mesh) cache.emplace(key, mesh);
    return mesh;
}

std::string Resources::WhyMissing(ResourceKind kind, std::string_view path) {
    switch (kind) {
        case ResourceKind::MATERIAL:
            return Why(S().materials, kind, path);
        case ResourceKind::SPRITE:
            return Why(S().sprites, kind, path);
        case ResourceKind::MESH:
            return Why(S().meshes, kind, path);
        case ResourceKind::CLIP:
            return Why(S().clips, kind, path);
    }
    return "";
}

void Resources::SetRoot(std::string root) {
    // Entries are keyed without the root, so any that stayed would answer for the old folder.
    ClearCache();
    S().root = std::move(root);
}

// A reference to the live root: it shows the new value after `SetRoot`, so copy it when the old
// one is to be put back later.
const std::string& Resources::Root() {
    return S().root;
}

std::string Resources::FullPath(std::string_view relative) {
    std::string full = S().root;
    if (!full.empty() && full.back() != '/') full += '/';
    full += relative;
    return full;
}

std::string Resources::ShownPath(std::string_view file) {
    std::string root = S().root;
    // The slash makes the match end at a folder: with root "assets", "assets2/x" is returned as it
    // is.
    if (!root.empty() && root.back() != '/') root += '/';
    if (!root.empty() && file.size() > root.size() && file.substr(0, root.size()) == root)
        return std::string(file.substr(root.size()));
    return std::string(file);
}

Resources::QuietScope::QuietScope() {
    // A count rather than a flag, so that scopes can nest and warnings return when the last one
    // ends.
    ++S().quiet;
}

Resources::QuietScope::~QuietScope() {
    --S().quiet;
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // `<=` brings a trailing slash to the check: for "a/" the second round starts at 2, finds an
    // empty part and refuses the path. For "a/b" the loop ends with `start` at 4. Whole parts are
    // compared, so a name like "a..b" passes.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

// The root and the quiet count stay. Objects that callers still hold live on, but the next request
// for the same path builds a new one.
void Resources::ClearCache() {
    State& s = S();
    s.materials.clear();
    s.sprites.clear();
    s.meshes.clear();
    s.clips.clear();
    s.inlineMeshes.clear();
}

}  // namespace mf
