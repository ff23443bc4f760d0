// glTF loading for Mesh: triangles only; images are left to the renderer.
#include <nlohmann/json.hpp>  // before tiny_gltf, which would otherwise include it hidden

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>
#include <vector>

#include "platform/looks/Mesh.h"
#include "platform/resources/Resources.h"

namespace mf {
namespace {

// Textures are decoded by the renderer from the files; the loader only needs to accept them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // Returning true reports the image as accepted, so a model with textures still loads although
    // no pixels are stored.
    return true;
}

// Reads element `i` of an accessor as up to 4 floats; false when the data does not hold it.
class AccessorReader {
public:
    // Checks everything once, so that Component can read without checks. Any early return leaves
    // ok_ false; an index of -1, which the callers pass for a missing attribute, ends here too.
    AccessorReader(const tinygltf::Model& model, int index) {
        if (index < 0 || index >= int(model.accessors.size())) return;
        acc_ = &model.accessors[std::size_t(index)];
        // Sparse accessors and those without a buffer view are refused, because elements are read
        // straight from one block of bytes.
        if (acc_->sparse.isSparse || acc_->bufferView < 0 ||
            acc_->bufferView >= int(model.bufferViews.size()))
            return;
        const tinygltf::BufferView& view = model.bufferViews[std::size_t(acc_->bufferView)];
        if (view.buffer < 0 || view.buffer >= int(model.buffers.size())) return;
        const std::vector<unsigned char>& data = model.buffers[std::size_t(view.buffer)].data;
        const int stride = acc_->ByteStride(view);
        components_ = tinygltf::GetNumComponentsInType(std::uint32_t(acc_->type));
        componentSize_ = tinygltf::GetComponentSizeInBytes(std::uint32_t(acc_->componentType));
        if (stride <= 0 || components_ <= 0 || componentSize_ <= 0) return;
        // The last element must end inside both the view and the buffer.
        const std::uint64_t start = std::uint64_t(view.byteOffset) + acc_->byteOffset;
        // The last element needs just its own bytes, not a full stride. Three elements of three
        // floats at stride 16 need 2 × 16 + 12 = 44 bytes; asking for 48 would refuse valid
        // interleaved data.
        const std::uint64_t need =
            acc_->count == 0 ? 0
                             : std::uint64_t(stride) * (acc_->count - 1) +
                                   std::uint64_t(components_) * std::uint64_t(componentSize_);
        // The first test is relative to the view, the second to the whole buffer, as the view
        // itself may claim more than the buffer holds.
        if (acc_->byteOffset + need > view.byteLength || start + need > data.size()) return;
        base_ = data.data() + start;
        stride_ = std::size_t(stride);
        ok_ = true;
    }

    bool Ok() const { return ok_; }
    std::size_t Count() const { return ok_ ? acc_->count : 0; }
    // May be non-zero on a reader that failed its range check, so look at Ok first.
    int Components() const { return components_; }
    int ComponentType() const { return ok_ ? acc_->componentType : -1; }
    bool Normalized() const { return ok_ && acc_->normalized; }

    // Needs Ok, i below Count and c below Components; none of these is checked here. The result is
    // a double because it holds every 32-bit unsigned index exactly, which a float does not.
    double Component(std::size_t i, int c) const {
        const unsigned char* p = base_ + i * stride_ + std::size_t(c) * std::size_t(componentSize_);
        const bool norm = acc_->normalized;
        switch (acc_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return Read<float>(p);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return Scale<std::uint8_t>(p, norm, 255.0);
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                return Scale<std::int8_t>(p, norm, 127.0);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return Scale<std::uint16_t>(p, norm, 65535.0);
            case TINYGLTF_COMPONENT_TYPE_SHORT:
                return Scale<std::int16_t>(p, norm, 32767.0);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                return Read<std::uint32_t>(p);
            default:
                return 0.0;
        }
    }

private:
    template <class T>
    static double Read(const unsigned char* p) {
        // Copied byte by byte because the offset in the file need not be aligned for T.
        T v;
        std::memcpy(&v, p, sizeof v);
        return double(v);
    }
    template <class T>
    static double Scale(const unsigned char* p, bool normalized, double max) {
        const double v = Read<T>(p);
        // Signed types have one more negative value than positive ones: byte -128 would give
        // -1.008 and is held at -1.
        return normalized ? std::max(v / max, -1.0) : v;
    }

    // Both pointers refer to data owned by the model, which must outlive the reader and stay
    // unchanged while it is in use.
    const tinygltf::Accessor* acc_ = nullptr;
    const unsigned char* base_ = nullptr;
    std::size_t stride_ = 0;
    int components_ = 0;
    int componentSize_ = 0;
    bool ok_ = false;
};

glm::mat4 NodeMatrix(const tinygltf::Node& n) {
    // A full matrix takes precedence over separate translation, rotation and scale. glTF stores it
    // column by column, as glm does, so the numbers are copied in order.
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[std::size_t(i)]);
        return m;
    }
    // Built as translation × rotation × scale, so a point is scaled first and moved last: scale 2
    // and translation (5, 0, 0) take (1, 0, 0) to (7, 0, 0).
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF writes a quaternion as x, y, z, w, while this glm constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(float(n.rotation[3]), float(n.rotation[0]),
                                      float(n.rotation[1]), float(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// One primitive's triangles in the file's own coordinates.
bool ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, MeshData& out,
                   std::string& error) {
    auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    // Positions are required and set the vertex count that the other attributes must match.
    const AccessorReader pos(model, attr("POSITION"));
    if (!pos.Ok() || pos.Components() != 3) {
        error = "a primitive has no readable POSITION";
        return false;
    }
    const std::size_t n = pos.Count();
    const AccessorReader nrm(model, attr("NORMAL"));
    const AccessorReader uv(model, attr("TEXCOORD_0"));
    // Normals and uvs are optional: when missing, unreadable or of another count they are replaced
    // instead of failing the load. The zero normals stored below are the starting sums for the
    // smooth normals.
    const bool hasNormals = nrm.Ok() && nrm.Components() == 3 && nrm.Count() == n;
    const bool hasUvs = uv.Ok() && uv.Components() == 2 && uv.Count() == n;
    for (std::size_t i = 0; i < n; ++i) {
        out.positions.emplace_back(pos.Component(i, 0), pos.Component(i, 1), pos.Component(i, 2));
        out.normals.push_back(
            hasNormals ? glm::vec3(nrm.Component(i, 0), nrm.Component(i, 1), nrm.Component(i, 2))
                       : glm::vec3(0.0f));
        // glTF counts v from the top of the image; our textures count it from the bottom.
        out.uvs.push_back(hasUvs ? glm::vec2(uv.Component(i, 0), 1.0 - uv.Component(i, 1))
                                 : glm::vec2(0.0f));
    }
    if (prim.indices >= 0) {
        const AccessorReader idx(model, prim.indices);
        if (!idx.Ok() || idx.Components() != 1) {
            error = "a primitive has unreadable indices";
            return false;
        }
        for (std::size_t i = 0; i < idx.Count(); ++i) {
            const double v = idx.Component(i, 0);
            // The check is made on the double, before the conversion, because a negative value
            // from a signed type has no valid unsigned index.
            if (v < 0 || v >= double(n)) {
                error = "a primitive has an index out of range";
                return false;
            }
            out.indices.push_back(std::uint32_t(v));
        }
    } else {
        // Without an index list the vertices form triangles in the order in which they are stored.
        for (std::size_t i = 0; i < n; ++i) out.indices.push_back(std::uint32_t(i));
    }
    // Drops an incomplete triangle at the end: 8 indices become 6. The loop over triangles below
    // depends on whole triples.
    out.indices.resize(out.indices.size() / 3 * 3);
    if (!hasNormals) {
        // Smooth normals from the faces around each vertex.
        for (std::size_t t = 0; t < out.indices.size(); t += 3) {
            const std::uint32_t a = out.indices[t], b = out.indices[t + 1], c = out.indices[t + 2];
            // The cross product is left unnormalised, so its length, twice the area, lets large
            // faces weigh more in a shared vertex's normal.
            const glm::vec3 f = glm::cross(out.positions[b] - out.positions[a],
                                           out.positions[c] - out.positions[a]);
            out.normals[a] += f;
            out.normals[b] += f;
            out.normals[c] += f;
        }
        for (glm::vec3& v : out.normals) {
            const float len = glm::length(v);
            // A vertex used by no triangle, or one whose faces cancel out, has no direction to
            // normalise and gets straight up.
            v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
        }
    }
    out.subMeshes = {SubMesh{0, std::uint32_t(out.indices.size())}};
    return true;
}

// JOINTS_0 and WEIGHTS_0 of a primitive already read into `out` (its vertices only), for a
// skin of `jointCount` joints. Weights are scaled to sum to 1; a vertex whose weights are all
// 0 keeps them and stays at the renderer's node.
bool ReadSkinAttributes(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                        std::size_t jointCount, MeshData& out, std::string& error) {
    auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    // `out` must hold this primitive alone, before it is appended to the others; otherwise the
    // counts would not match.
    const std::size_t n = out.positions.size();
    const AccessorReader joints(model, attr("JOINTS_0"));
    const AccessorReader weights(model, attr("WEIGHTS_0"));
    if (!joints.Ok() || joints.Components() != 4 || joints.Count() != n) {
        error = "a skinned primitive's JOINTS_0 is unreadable or not 4 per vertex";
        return false;
    }
    // Normalised values would be divided down to 0..1 and no longer be joint numbers.
    if (joints.Normalized() || (joints.ComponentType() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                joints.ComponentType() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)) {
        error = "JOINTS_0 must be unsigned bytes or unsigned shorts";
        return false;
    }
    if (!weights.Ok() || weights.Components() != 4 || weights.Count() != n) {
        error = "a skinned primitive's WEIGHTS_0 is missing, unreadable or not 4 per vertex";
        return false;
    }
    // Integer weights have to be flagged as normalised, so that Component returns them as
    // fractions.
    const int wt = weights.ComponentType();
    if (wt != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        !(weights.Normalized() && (wt == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                   wt == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT))) {
        error = "WEIGHTS_0 must be floats or normalised unsigned bytes or shorts";
        return false;
    }
    out.joints.resize(n);
    out.weights.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec4 w;
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double j = joints.Component(i, k);
            const double v = weights.Component(i, k);
            // Written as a negated comparison so that NaN is rejected too; the second test catches
            // infinity.
            if (!(v >= 0.0) || !std::isfinite(v)) {
                error = "WEIGHTS_0 of vertex " + std::to_string(i) + " is negative or not a number";
                return false;
            }
            // Checked for zero weights as well, matching what MeshData::Valid demands of joint
            // indices.
            if (j >= double(jointCount)) {
                error = "JOINTS_0 of vertex " + std::to_string(i) + " names joint " +
                        std::to_string(std::uint64_t(j)) + " of a skin of " +
                        std::to_string(jointCount);
                return false;
            }
            out.joints[i][k] = std::uint16_t(j);
            w[k] = float(v);
            sum += v;
        }
        // Weights of 0.5 four times sum to 2 and become 0.25 each. Testing the sum first avoids
        // dividing by 0 for a vertex without influence.
        out.weights[i] = sum > 0.0 ? w / float(sum) : glm::vec4(0.0f);
    }
    return true;
}

// The inverse bind matrices of `skin`, mirrored into this world; identities when the file
// gives none (as glTF has it).
bool ReadSkin(const tinygltf::Model& model, const tinygltf::Skin& skin, const glm::mat4& mirror,
              std::vector<glm::mat4>& out, std::string& error) {
    const std::size_t count = skin.joints.size();
    if (count == 0) {
        error = "a skin has no joints";
        return false;
    }
    // Refused rather than cut short, since vertices may refer to any of the joints.
    if (count > MAX_SKIN_JOINTS) {
        error = "a skin has " + std::to_string(count) + " joints; at most " +
                std::to_string(MAX_SKIN_JOINTS) + " are drawn";
        return false;
    }
    out.assign(count, glm::mat4(1.0f));
    // Identities need no mirroring: applying the mirror on both sides cancels out.
    if (skin.inverseBindMatrices < 0) return true;
    const AccessorReader m(model, skin.inverseBindMatrices);
    // More matrices than joints are accepted and the extra ones ignored; fewer would leave joints
    // without one.
    if (!m.Ok() || m.Components() != 16 || m.ComponentType() != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        m.Count() < count) {
        error = "a skin's inverseBindMatrices are unreadable or fewer than its joints";
        return false;
    }
    // Mirroring on both sides works because the mirror is its own inverse: the right-hand one
    // takes a point back to the file's space, the left-hand one returns the result to this world.
    // A translation of (2, 1, 0) becomes (-2, 1, 0).
    for (std::size_t i = 0; i < count; ++i) {
        glm::mat4 ib;
        for (int c = 0; c < 16; ++c) {
            const double v = m.Component(i, c);  // column by column, as glm keeps them
            if (!std::isfinite(v)) {
                error = "a skin's inverse bind matrix is not finite";
                return false;
            }
            glm::value_ptr(ib)[c] = float(v);
        }
        // Positions are mirrored (p' = S p), so the joints' spaces are too: M' = S M S.
        out[i] = mirror * ib * mirror;
    }
    return true;
}

// The loader's reason as one short line: its first line, without the text it was reading
// (a whole buffer's data can follow "last read") and without the file's name, which the
// message gives once in front. Embedded data is cut to its start.
// The name an embedded buffer stands under while the library reads the file (see
// EmbeddedBuffers below).
constexpr std::string_view EMBEDDED_NAME = "mf-embedded:";

std::string LoaderReason(std::string err, const std::string& file) {
    if (const std::size_t nl = err.find_first_of("\r\n"); nl != std::string::npos) err.erase(nl);
    if (const std::size_t at = err.find("; last read"); at != std::string::npos) err.erase(at);
    for (const std::string& noise : {"Failed to read file: " + file + ": ", " : " + file,
                                     file + ": ", std::string("[json.exception.parse_error.101] ")})
        for (std::size_t at; (at = err.find(noise)) != std::string::npos;)
            err.erase(at, noise.size());
    // An embedded buffer's stand-in path is told as what it is.
    if (const std::size_t at = err.find(EMBEDDED_NAME); at != std::string::npos) {
        const std::size_t start =
            err.rfind(' ', at) == std::string::npos ? 0 : err.rfind(' ', at) + 1;
        std::size_t end = at + EMBEDDED_NAME.size();
        while (end < err.size() && std::isdigit(static_cast<unsigned char>(err[end]))) ++end;
        err.replace(start, end - start,
                    "embedded buffer " +
                        err.substr(at + EMBEDDED_NAME.size(), end - at - EMBEDDED_NAME.size()));
    }
    constexpr std::size_t DATA_SHOWN = 40;
    if (const std::size_t data = err.find("data:"); data != std::string::npos) {
        const std::size_t end = std::min(err.find(' ', data), err.size());
        if (end - data > DATA_SHOWN) err.replace(data + DATA_SHOWN, end - data - DATA_SHOWN, "...");
    }
    constexpr std::size_t MAX_REASON = 160;
    if (err.size() > MAX_REASON) err = err.substr(0, MAX_REASON) + "...";
    return err.empty() ? "unreadable" : err;
}

// Buffers embedded as base64 data URIs are decoded here, not by the glTF library: its decoder
// looks each character up in a string and its JSON lexer copies the long string a character
// at a time, which made the meshes most of a level's first open. Each such URI is cut out of
// the text before parsing and stands there as a name the file callbacks below answer with the
// decoded bytes. A URI this decoder refuses is left as it was, for the library to judge.
class EmbeddedBuffers {
public:
    static constexpr std::string_view PLACEHOLDER = EMBEDDED_NAME;

    // The glTF text with every embedded buffer replaced by a placeholder name.
    std::string Extract(std::string_view text) {
        static constexpr std::string_view PREFIXES[] = {"\"data:application/octet-stream;base64,",
                                                        "\"data:application/gltf-buffer;base64,"};
        std::string out;
        out.reserve(text.size() / 4);
        std::size_t from = 0;
        while (true) {
            std::size_t at = std::string_view::npos, prefixSize = 0;
            for (std::string_view prefix : PREFIXES)
                if (std::size_t p = text.find(prefix, from); p < at) {
                    at = p;
                    prefixSize = prefix.size();
                }
            if (at == std::string_view::npos) break;
            const std::size_t payload = at + prefixSize;
            // A quote after a backslash is inside a string (valid JSON has no other); the text
            // is then no URI.
            const bool escaped = at > 0 && text[at - 1] == '\\';
            const std::size_t close = escaped ? std::string_view::npos : text.find('"', payload);
            std::vector<unsigned char> bytes;
            if (close == std::string_view::npos ||
                !Decode(text.substr(payload, close - payload), bytes)) {
                out.append(text.substr(from, payload - from));
                from = payload;
                continue;
            }
            out.append(text.substr(from, at - from));
            out += '"';
            out += PLACEHOLDER;
            out += std::to_string(buffers_.size());
            out += '"';
            buffers_.push_back(std::move(bytes));
            from = close + 1;
        }
        out.append(text.substr(from));
        return out;
    }

    bool Empty() const { return buffers_.empty(); }

    // The file callbacks: a placeholder (joined to the glTF's folder) reads its bytes; any
    // other path goes to the file system as the library would.
    tinygltf::FsCallbacks Callbacks() {
        tinygltf::FsCallbacks fs{};
        fs.FileExists = [](const std::string& path, void* self) {
            return static_cast<EmbeddedBuffers*>(self)->Find(path) ||
                   tinygltf::FileExists(path, nullptr);
        };
        fs.ExpandFilePath = [](const std::string& path, void*) {
            return path;  // no ~ or $VAR in the names this game writes
        };
        fs.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* err,
                              const std::string& path, void* self) {
            if (const auto* bytes = static_cast<EmbeddedBuffers*>(self)->Find(path)) {
                *out = *bytes;
                return true;
            }
            return tinygltf::ReadWholeFile(out, err, path, nullptr);
        };
        fs.WriteWholeFile = tinygltf::WriteWholeFile;
        fs.user_data = this;
        return fs;
    }

private:
    const std::vector<unsigned char>* Find(const std::string& path) const {
        const std::size_t at = path.rfind(PLACEHOLDER);
        if (at == std::string::npos || (at > 0 && path[at - 1] != '/')) return nullptr;
        std::size_t index = 0;
        const char* first = path.data() + at + PLACEHOLDER.size();
        const char* last = path.data() + path.size();
        const auto [end, ec] = std::from_chars(first, last, index);
        if (ec != std::errc() || end != last || index >= buffers_.size()) return nullptr;
        return &buffers_[index];
    }

    // Standard base64 with '=' padding only at the end; false on anything else.
    static bool Decode(std::string_view in, std::vector<unsigned char>& out) {
        static const auto TABLE = [] {
            std::array<signed char, 256> t{};
            t.fill(-1);
            constexpr std::string_view ALPHABET =
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            for (std::size_t i = 0; i < ALPHABET.size(); ++i)
                t[static_cast<unsigned char>(ALPHABET[i])] = static_cast<signed char>(i);
            return t;
        }();
        std::size_t padding = 0;
        while (padding < 2 && padding < in.size() && in[in.size() - 1 - padding] == '=') ++padding;
        const std::size_t used = in.size() - padding;
        if ((used + padding) % 4 != 0 && padding != 0) return false;
        if (used % 4 == 1) return false;
        out.clear();
        out.reserve(used * 3 / 4);
        std::uint32_t acc = 0;
        int bits = 0;
        for (std::size_t i = 0; i < used; ++i) {
            const int v = TABLE[static_cast<unsigned char>(in[i])];
            if (v < 0) return false;
            acc = (acc << 6) | std::uint32_t(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out.push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
            }
        }
        return true;
    }

    std::vector<std::vector<unsigned char>> buffers_;
};

}  // namespace

std::shared_ptr<Mesh> Mesh::FromGltf(const std::string& file, std::string name,
                                     std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    const bool binary = file.size() >= 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    bool ok = false;
    if (binary) {
        ok = loader.LoadBinaryFromFile(&model, &err, &warn, file);
    } else {
        std::vector<unsigned char> bytes;
        std::string readError;
        if (!tinygltf::ReadWholeFile(&bytes, &readError, file, nullptr)) {
            error = Resources::ShownPath(file) +
                    ": not a glTF model that loads: " + LoaderReason(readError, file);
            return nullptr;
        }
        EmbeddedBuffers embedded;
        const std::string text = embedded.Extract(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!embedded.Empty()) loader.SetFsCallbacks(embedded.Callbacks());
        ok = !text.empty() &&
             loader.LoadASCIIFromString(&model, &err, &warn, text.data(), unsigned(text.size()),
                                        tinygltf::GetBaseDir(file));
        if (text.empty()) err = "Empty file.";
    }
    const std::string shown = Resources::ShownPath(file);
    if (!ok) {
        error = shown + ": not a glTF model that loads: " + LoaderReason(err, file);
        return nullptr;
    }
    // glTF is right-handed with +z toward the viewer of the model's front; mirroring x keeps
    // the model's front along +z in this left-handed world (and Transformed fixes the winding).
    const glm::mat4 toWorld = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    MeshData all;
    bool any = false;
    // The first skin met on a mesh node is the mesh's; every skinned node must use it.
    int skinIndex = -1;
    std::vector<glm::mat4> inverseBind;
    std::vector<int> visiting;
    std::function<bool(int, const glm::mat4&)> visit = [&](int index, const glm::mat4& parent) {
        if (index < 0 || index >= int(model.nodes.size())) return true;
        // A node listed as its own ancestor would recurse for ever.
        if (std::find(visiting.begin(), visiting.end(), index) != visiting.end() ||
            visiting.size() > 64)
            return true;
        visiting.push_back(index);
        const tinygltf::Node& node = model.nodes[std::size_t(index)];
        const glm::mat4 m = parent * NodeMatrix(node);
        if (node.mesh >= 0 && node.mesh < int(model.meshes.size())) {
            const bool skinned = node.skin >= 0;
            if (skinned) {
                if (node.skin >= int(model.skins.size())) {
                    error = "a node names a skin that does not exist";
                    return false;
                }
                if (skinIndex < 0) {
                    skinIndex = node.skin;
                    if (!ReadSkin(model, model.skins[std::size_t(skinIndex)], toWorld, inverseBind,
                                  error))
                        return false;
                } else if (node.skin != skinIndex) {
                    error = "meshes use more than one skin; one skin per file is read";
                    return false;
                }
            }
            for (const tinygltf::Primitive& prim :
                 model.meshes[std::size_t(node.mesh)].primitives) {
                if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
                MeshData part;
                if (!ReadPrimitive(model, prim, part, error)) return false;
                const bool hasJoints = prim.attributes.count("JOINTS_0") > 0;
                if (hasJoints && !skinned) {
                    error = "a primitive has JOINTS_0 but its node has no skin";
                    return false;
                }
                // A skinned mesh is placed by its joints alone: glTF has it ignore its node's
                // transform (and its parents'), so only the mirror applies. A primitive of a
                // skinned node without joints is rigid like any other.
                const bool bends = hasJoints && skinned;
                if (bends && !ReadSkinAttributes(model, prim, inverseBind.size(), part, error))
                    return false;
                const std::size_t slot = prim.material >= 0 ? std::size_t(prim.material) : 0;
                AppendPart(all, Transformed(part, bends ? toWorld : toWorld * m),
                           std::min<std::size_t>(slot, 63));
                any = true;
            }
        }
        for (int child : node.children)
            if (!visit(child, m)) return false;
        visiting.pop_back();
        return true;
    };
    std::vector<int> roots;
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < int(model.scenes.size()))
        roots = model.scenes[std::size_t(sceneIndex)].nodes;
    else
        for (int i = 0; i < int(model.nodes.size()); ++i) roots.push_back(i);
    for (int r : roots)
        if (!visit(r, glm::mat4(1.0f))) {
            error = shown + ": " + error;
            return nullptr;
        }
    if (!any) {
        error = shown + ": the glTF model holds no triangles";
        return nullptr;
    }
    if (all.Skinned()) all.inverseBindMatrices = std::move(inverseBind);
    auto mesh = FromData(std::move(all), std::move(name));
    if (!mesh) error = shown + ": the glTF model gave malformed triangles";
    return mesh;
}

}  // namespace mf
