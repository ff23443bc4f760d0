#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace mf {

// Textures by asset path ("sprites/UI/part2.png"), decoded once with stb_image. A path that
// cannot be loaded gives null (drawn untextured) and one warning line on stderr.
class TextureCache {
public:
    enum class Wrap { Clamp, Repeat };
    // Sprites clamp at their edges (repeating would bleed the opposite edge into them when
    // filtered); materials repeat, so that tiling works.
    const Texture* Get(const std::string& assetPath, Wrap wrap = Wrap::Clamp);
    void Clear() { textures_.clear(); }
    std::size_t Size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
};

}  // namespace mf
