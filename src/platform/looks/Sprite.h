#pragma once

#include "platform/core/FieldList.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace mf {

// A picture for sprite renderers and interface images: a rectangle of a texture, or a plain
// coloured quad when there is no texture.
class Sprite {
public:
    std::string name;
    // A path below the asset folder ("sprites/UI/part2.png"); empty for a plain quad.
    std::string texture;
    // The texture's size in pixels (known for PNG files; 0 when unknown).
    glm::ivec2 textureSize{0};
    // The part of the texture used, in pixels: x, y (from the bottom-left), width, height.
    glm::vec4 rect{0.0f, 0.0f, 100.0f, 100.0f};
    float pixelsPerUnit = 100.0f;
    // The sprite's origin as a fraction of its rectangle (0.5, 0.5 = centre).
    glm::vec2 pivot{0.5f};
    // Nine-slice borders in pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};
    // The colour of a plain quad, or a tint multiplied into the texture.
    glm::vec4 color{1.0f};

    // Width and height in world units (rect size over pixels per unit).
    glm::vec2 WorldSize() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
    // Texture coordinates of the rectangle: u0, v0, u1, v1 (v from the bottom).
    glm::vec4 UvRect() const;

    // Reads the sprite file format (docs/looks.md). Null with `error` set when the data is
    // not a sprite; a texture that does not exist is an error too.
    static std::shared_ptr<Sprite> FromJson(const nlohmann::json& j, std::string name,
                                            std::string& error);
    // A sprite showing the whole of a PNG file (a path below the asset folder).
    static std::shared_ptr<Sprite> FromPng(const std::string& texturePath, std::string name,
                                           std::string& error);
};

// Reads the width and height from a PNG file's header; false when it is not a PNG.
bool ReadPngSize(const std::string& file, glm::ivec2& size);

// A sprite field in scene data is a resource path ("UI/part2") or an inline sprite
// ({"color": [1, 1, 1, 0.5]}); null leaves it empty.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
    static constexpr const char* NAME = "sprite";
    static bool Read(const nlohmann::json& j, std::shared_ptr<Sprite>& out, FieldReader& r);
    static void Copy(const std::shared_ptr<Sprite>& src, std::shared_ptr<Sprite>& dst,
                     const RefRemap&) {
        dst = src;
    }
};

}  // namespace mf
