/*
 * Builds sprites from JSON data or from a bare PNG file, and turns a sprite's pixel rectangle into
 * texture coordinates. Both builders take the texture size from the PNG header alone, without
 * decoding the image, and fall back on that size for a rectangle covering the whole texture. They
 * return null and set the error text on failure, so a half-filled sprite never reaches the caller.
 * Scene fields holding a sprite go through the same JSON builder when the sprite is written
 * inline.
 */
#include "platform/looks/Sprite.h"

#include "platform/looks/Material.h"
#include "platform/resources/Resources.h"
#include "platform/resources/ResourceField.h"

#include <cstdint>
#include <fstream>

namespace mf {

glm::vec4 Sprite::UvRect() const {
    // An unknown size (a plain quad, or a texture that is not a PNG) maps to the whole texture,
    // which also avoids dividing by zero.
    if (textureSize.x <= 0 || textureSize.y <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const glm::vec2 size(textureSize);
    // A rect of 50, 0, 100, 100 in a 200 by 200 texture gives 0.25, 0, 0.75, 0.5.
    return {rect.x / size.x, rect.y / size.y, (rect.x + rect.z) / size.x,
            (rect.y + rect.w) / size.y};
}

bool ReadPngSize(const std::string& file, glm::ivec2& size) {
    std::ifstream in(file, std::ios::binary);
    // Signature (8 bytes), chunk length (4), chunk type (4), width (4) and height (4). A shorter
    // file fails the read, and `size` is written only on success.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != SIGNATURE[i]) return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    auto be32 = [&](int at) {
        // Widened to unsigned before shifting, since a top byte of 0x80 or more would not fit a
        // signed int. Bytes 0, 0, 1, 0 give 256.
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
               std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]);
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // PNG allows 2^31 - 1; anything near that is a broken file for a phone game.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    size = glm::ivec2(int(w), int(h));
    return true;
}

namespace {

// Needs exactly `n` numbers. Values are stored as they are read, so a failure can leave `out`
// partly overwritten; callers drop the sprite then.
bool ReadVec(const nlohmann::json& v, float* out, int n) {
    if (!v.is_array() || int(v.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        if (!v[std::size_t(i)].is_number()) return false;
        out[i] = v[std::size_t(i)].get<float>();
    }
    return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromPng(const std::string& texturePath, std::string name,
                                        std::string& error) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = texturePath;
    if (!ReadPngSize(Resources::FullPath(texturePath), s->textureSize)) {
        error = "not a readable PNG file";
        return nullptr;
    }
    s->rect = glm::vec4(0.0f, 0.0f, float(s->textureSize.x), float(s->textureSize.y));
    return s;
}

std::shared_ptr<Sprite> Sprite::FromJson(const nlohmann::json& j, std::string name,
                                         std::string& error) {
    if (!j.is_object()) {
        error = "a sprite is an object, found " + detail::JsonKind(j);
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    bool rectGiven = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        bool ok = true;
        if (key == "name" && v.is_string()) {
            // A name in the data replaces the one passed in.
            s->name = v.get<std::string>();
        } else if (key == "texture" && v.is_string()) {
            s->texture = v.get<std::string>();
        } else if (key == "rect") {
            ok = ReadVec(v, &s->rect.x, 4) && s->rect.z > 0 && s->rect.w > 0;
            rectGiven = true;
        } else if (key == "pixelsPerUnit") {
            // Zero is refused because WorldSize divides by this.
            ok = v.is_number() && v.get<float>() > 0;
            if (ok) s->pixelsPerUnit = v.get<float>();
        } else if (key == "pivot") {
            ok = ReadVec(v, &s->pivot.x, 2);
        } else if (key == "border") {
            ok = ReadVec(v, &s->border.x, 4);
        } else if (key == "color") {
            if (!detail::ReadColor(v, s->color, error)) return nullptr;
        } else {
            error = "unknown sprite key \"" + key + "\"";
            return nullptr;
        }
        if (!ok) {
            error = "sprite key \"" + key + "\" has a wrong value";
            return nullptr;
        }
    }
    // Checked only after all keys are read, because the rules depend on both the texture and
    // whether a rect was given, in whatever order they came.
    if (!s->texture.empty()) {
        if (!Resources::IsSafePath(s->texture)) {
            error = "texture path \"" + s->texture + "\" leaves the asset folder";
            return nullptr;
        }
        const std::string file = Resources::FullPath(s->texture);
        const bool png = ReadPngSize(file, s->textureSize);
        if (!png && !rectGiven) {
            error = "texture \"" + s->texture +
                    "\" is missing or not a PNG (give \"rect\" for other kinds)";
            return nullptr;
        }
        // With a rect given, a file that is not a PNG is accepted as long as it opens; its size
        // stays 0, so the rect cannot be checked against it.
        if (!png && !std::ifstream(file).good()) {
            error = "texture \"" + s->texture + "\" is missing";
            return nullptr;
        }
        // A rect may touch the texture's edge but not pass it: in a 256 pixel wide texture, x 200
        // with width 56 fits and width 57 fails.
        if (!rectGiven)
            s->rect = glm::vec4(0.0f, 0.0f, float(s->textureSize.x), float(s->textureSize.y));
        else if (png &&
                 (s->rect.x < 0 || s->rect.y < 0 || s->rect.x + s->rect.z > s->textureSize.x ||
                  s->rect.y + s->rect.w > s->textureSize.y)) {
            error = "sprite rect lies outside its texture";
            return nullptr;
        }
    }
    return s;
}

bool FieldTraits<std::shared_ptr<Sprite>>::Read(const nlohmann::json& j,
                                                std::shared_ptr<Sprite>& out, FieldReader& r) {
    return ReadResourceField(
        j, out, r, ResourceKind::SPRITE, [](const std::string& p) { return Resources::Sprite(p); },
        [](const nlohmann::json& d, std::string& e) { return Sprite::FromJson(d, "(inline)", e); });
}

}  // namespace mf
