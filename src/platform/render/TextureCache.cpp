/*
 * Answers a request for a texture from the map, and on the first one checks the path, decodes the
 * image and uploads it with mipmaps.
 */
#include "platform/render/TextureCache.h"

#include <cstdio>

#include "platform/render/ImageFile.h"
#include "platform/resources/Resources.h"

namespace mf {

const Texture* TextureCache::Get(const std::string& assetPath, Wrap wrap) {
    if (assetPath.empty()) return nullptr;
    // The wrap mode is fixed at upload, so "a.png" asked for both ways is held twice, as "c:a.png"
    // and "r:a.png".
    const std::string key = (wrap == Wrap::Repeat ? "r:" : "c:") + assetPath;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    std::unique_ptr<Texture> texture;
    if (!Resources::IsSafePath(assetPath)) {
        // Warned once: the failure is remembered like a loaded texture.
        std::fprintf(stderr, "marrowfen: texture \"%s\" is not a path inside the asset folder\n",
                     assetPath.c_str());
    } else {
        ImagePixels pixels;
        const std::string file = Resources::FullPath(assetPath);
        std::string err = LoadImageFile(file, pixels);
        // Named as the asset data names it, relative to the asset folder.
        if (err.rfind(file, 0) == 0) err.replace(0, file.size(), assetPath);
        if (err.empty()) {
            texture = std::make_unique<Texture>();
            texture->Upload(pixels, true, wrap == Wrap::Repeat);
        } else {
            std::fprintf(stderr, "marrowfen: texture %s\n", err.c_str());
        }
    }
    // Null is stored too, so a failed path is not read again before Clear. The map owns the
    // texture: the pointer survives later insertions but not Clear.
    return textures_.emplace(key, std::move(texture)).first->second.get();
}

}  // namespace mf
