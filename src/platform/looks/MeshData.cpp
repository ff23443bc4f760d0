/*
 * Builds, checks, reshapes and merges triangle lists on the CPU. The primitive builders feed
 * points to a few append helpers, which keep positions, normals and uvs equally long and turn
 * triangles to agree with a given normal; Finish then covers the whole index list with one
 * sub-mesh, so it has to run last. Facet and Transformed return changed copies, while AppendPart
 * merges one mesh into another in place and shifts the sub-mesh ranges to match. Facet looks
 * vertices up through the indices unchecked, so it relies on input that would pass Valid.
 */
#include "platform/looks/MeshData.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace mf {

void MeshData::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (positions.empty()) {
        min = max = glm::vec3(0.0f);
        return;
    }
    // Starting from a real vertex rather than from zero keeps the origin out of the box: points at
    // x = 2 and x = 3 give 2..3, not 0..3.
    min = max = positions[0];
    for (const glm::vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

bool MeshData::Valid() const {
    // The attribute counts are compared first because the index check below measures against
    // positions alone, and an index that fits there must fit normals and uvs too.
    if (normals.size() != positions.size() || uvs.size() != positions.size()) return false;
    if (indices.size() % 3 != 0 || subMeshes.empty()) return false;
    for (std::uint32_t i : indices)
        if (i >= positions.size()) return false;
    // The sum is taken in 64 bits because a 32-bit one could wrap: firstIndex 4294967295 plus 3
    // would become 2 and seem to lie inside the list.
    for (const SubMesh& s : subMeshes)
        if (std::uint64_t(s.firstIndex) + s.indexCount > indices.size() || s.indexCount % 3 != 0)
            return false;
    // Without joints the mesh counts as rigid, and leftover weights or bind matrices make it
    // invalid rather than being ignored.
    if (joints.empty()) return weights.empty() && inverseBindMatrices.empty();
    if (joints.size() != positions.size() || weights.size() != positions.size()) return false;
    if (inverseBindMatrices.empty() || inverseBindMatrices.size() > MAX_SKIN_JOINTS) return false;
    // Joint indices are checked even where the matching weight is 0, so an unused slot must still
    // name an existing joint.
    for (const glm::u16vec4& j : joints)
        for (int k = 0; k < 4; ++k)
            if (j[k] >= inverseBindMatrices.size()) return false;
    // The range is tested per weight; that the four sum to 1 is not checked here and is up to
    // whoever fills them.
    for (const glm::vec4& w : weights)
        for (int k = 0; k < 4; ++k)
            if (!(w[k] >= 0.0f && w[k] <= 1.0f)) return false;  // NaN fails too
    return true;
}

namespace {

constexpr float PI = glm::pi<float>();

// Appends one triangle, turned so that its winding agrees with `normal`.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                 const glm::vec3& normal) {
    // The cross product points to the side from which (a, b, c) has the winding this mesh format
    // asks for. Swapping b and c reverses it, so callers may pass corners in either order as long
    // as `normal` points outward. A triangle of zero area gives a dot product of 0 and keeps its
    // order.
    const glm::vec3 face =
        glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Pushes to the three attribute arrays together so that they stay the same length, and returns the
// new vertex's index for use in triangles.
std::uint32_t AddVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return std::uint32_t(m.positions.size() - 1);
}

// A flat convex polygon, fan-triangulated.
void AddFace(MeshData& m, std::initializer_list<glm::vec3> corners,
             std::initializer_list<glm::vec2> uvs, const glm::vec3& normal) {
    const std::uint32_t first = std::uint32_t(m.positions.size());
    // One uv is consumed per corner, so `uvs` needs at least as many entries as `corners`.
    auto uv = uvs.begin();
    for (const glm::vec3& p : corners) AddVertex(m, p, normal, *uv++);
    // The fan shares the first corner: four corners give (0, 1, 2) and (0, 2, 3), three give a
    // single triangle. This covers the polygon without overlap because it is convex.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
        AddTriangle(m, first, first + i, first + i + 1, normal);
}

// Replaces the sub-mesh list with one range over the indices present now; triangles added
// afterwards would lie outside it and not be drawn.
void Finish(MeshData& m) {
    m.subMeshes = {SubMesh{0, std::uint32_t(m.indices.size())}};
}

// One point of a profile turned around the y axis: distance from the axis, height, and the
// profile's normal (outward, upward).
struct ProfilePoint {
    // A radius of 0 or less marks a pole, where Lathe leaves out the triangles that would
    // collapse.
    float radius;
    float y;
    glm::vec2 normal;
    float v;
};

// Turns the profile into a grid of vertices, one row per profile point and one column per angle,
// then joins neighbouring rows with two triangles per cell. It appends after whatever the mesh
// holds, so it can be combined with Disc.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const std::uint32_t first = std::uint32_t(m.positions.size());
    const std::uint32_t columns = std::uint32_t(segments) + 1;  // the seam is doubled for uvs
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * PI * float(s) / float(segments);
            const glm::vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
            // The profile normal's x part follows the turning direction and its y part stays
            // vertical. It must not be (0, 0), which cannot be normalised.
            const glm::vec3 n = glm::normalize(dir * p.normal.x + glm::vec3(0, p.normal.y, 0));
            AddVertex(m, dir * p.radius + glm::vec3(0, p.y, 0), n,
                      {float(s) / float(segments), p.v});
        }
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        const bool topPole = profile[r].radius <= 0.0f;
        const bool bottomPole = profile[r + 1].radius <= 0.0f;
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            // The cell's corners: a and b on row r, c and d below them on row r + 1. With 16
            // segments a row has 17 vertices, so a = 18 gives b = 19, c = 35 and d = 36.
            const std::uint32_t a = first + r * columns + s, b = a + 1;
            const std::uint32_t c = a + columns, d = c + 1;
            // The sum of the four corner normals serves as the outward direction for the winding;
            // its length does not matter, as AddTriangle looks at the sign alone.
            const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
            // At a pole the row's vertices share one position, so one of the cell's two triangles
            // has no area and is dropped. A sphere of 16 segments and 12 rings thus has 10 × 32 +
            // 2 × 16 = 352 triangles.
            if (!topPole) AddTriangle(m, a, b, d, n);
            if (!bottomPole) AddTriangle(m, a, d, c, n);
        }
    }
}

// A flat cap with vertices of its own: sharing the rim with a cylinder's side would blend the two
// normals and lose the hard edge. `facing` is 1 for up and -1 for down, and also decides the
// winding through AddTriangle.
void Disc(MeshData& m, float radius, float y, int segments, float facing) {
    const glm::vec3 n(0.0f, facing, 0.0f);
    const std::uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float phi = 2.0f * PI * float(s) / float(segments);
        const glm::vec2 c(std::cos(phi), std::sin(phi));
        AddVertex(m, {c.x * radius, y, c.y * radius}, n, c * 0.5f + 0.5f);
    }
    // The rim repeats its first point at the end, so the last triangle needs no wrap-around: with
    // 16 segments it uses centre + 16 and centre + 17.
    for (int s = 0; s < segments; ++s)
        AddTriangle(m, centre, centre + 1 + std::uint32_t(s), centre + 2 + std::uint32_t(s), n);
}

}  // namespace

namespace MeshPrimitives {

MeshData Box(const glm::vec3& size) {
    MeshData m;
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // For each face: its normal and two edge directions.
    const glm::vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : axes) {
        // Multiplying by h scales each axis by its own half size. For size (1, 2, 1) the top face
        // has its centre at (0, 1, 0) and edges u = (0, 0, 0.5) and v = (0.5, 0, 0). Faces share
        // no vertices, which keeps the edges hard: 24 vertices and 36 indices.
        const glm::vec3 c = f[0] * h, u = f[1] * h, v = f[2] * h;
        AddFace(m, {c - u - v, c + u - v, c + u + v, c - u + v}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                f[0]);
    }
    Finish(m);
    return m;
}

MeshData Sphere(float radius, int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 256);
    radius = std::abs(radius);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // The profile runs from the top pole (theta 0) to the bottom one (theta PI), so v falls
        // from 1 to 0.
        const float theta = PI * float(r) / float(rings);
        const glm::vec2 n(std::sin(theta), std::cos(theta));
        // The poles get an exact 0 because the sine of a rounded PI is not quite 0, and Lathe
        // recognises a pole by its radius.
        profile.push_back({r == 0 || r == rings ? 0.0f : n.x * radius, n.y * radius, n,
                           1.0f - float(r) / float(rings)});
    }
    MeshData m;
    Lathe(m, profile, segments);
    Finish(m);
    return m;
}

MeshData Cylinder(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 256);
    radius = std::abs(radius);
    const float h = std::abs(height) * 0.5f;
    MeshData m;
    // The side is a profile of two points with level normals; the caps are separate discs, so
    // light breaks sharply at the rims.
    Lathe(m, {{radius, h, {1, 0}, 1.0f}, {radius, -h, {1, 0}, 0.0f}}, segments);
    Disc(m, radius, h, segments, 1.0f);
    Disc(m, radius, -h, segments, -1.0f);
    Finish(m);
    return m;
}

MeshData Capsule(float radius, float height, int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 128);
    radius = std::abs(radius);
    // A height below twice the radius is raised to it, which leaves a sphere. Radius 0.5 and
    // height 2 give half = 1 and centre = 0.5, a straight part of length 1.
    const float half = std::max(std::abs(height) * 0.5f, radius);
    const float centre = half - radius;  // height of each hemisphere's centre
    const float total = 2.0f * half;
    std::vector<ProfilePoint> profile;
    auto add = [&](float theta, float centreY, bool pole) {
        const glm::vec2 n(std::sin(theta), std::cos(theta));
        const float y = centreY + n.y * radius;
        // v follows the height rather than the ring number, so the texture is not squeezed on the
        // straight part; a capsule of no size gets 0 instead of a division by zero.
        profile.push_back({pole ? 0.0f : n.x * radius, y, n, total > 0 ? (y + half) / total : 0});
    };
    for (int r = 0; r <= rings; ++r) add(0.5f * PI * float(r) / float(rings), centre, r == 0);
    // Without a straight part the two equators coincide; one of them is enough.
    for (int r = centre > 1e-6f ? 0 : 1; r <= rings; ++r)
        add(0.5f * PI + 0.5f * PI * float(r) / float(rings), -centre, r == rings);
    MeshData m;
    Lathe(m, profile, segments);
    Finish(m);
    return m;
}

MeshData Plane(const glm::vec2& size, int divisions) {
    divisions = std::clamp(divisions, 1, 512);
    const glm::vec2 h = glm::abs(size) * 0.5f;
    const glm::vec3 n(0, 1, 0);
    MeshData m;
    const std::uint32_t columns = std::uint32_t(divisions) + 1;
    for (int zi = 0; zi <= divisions; ++zi)
        for (int xi = 0; xi <= divisions; ++xi) {
            const glm::vec2 t(float(xi) / float(divisions), float(zi) / float(divisions));
            AddVertex(m, {-h.x + 2 * h.x * t.x, 0, -h.y + 2 * h.y * t.y}, n, t);
        }
    for (std::uint32_t zi = 0; zi < std::uint32_t(divisions); ++zi)
        for (std::uint32_t xi = 0; xi < std::uint32_t(divisions); ++xi) {
            // Rows run along x and follow each other in z. With 2 divisions a row has 3 vertices,
            // so cell (0, 1) has a = 3, b = 4, c = 6 and d = 7.
            const std::uint32_t a = zi * columns + xi, b = a + 1, c = a + columns, d = c + 1;
            AddTriangle(m, a, c, b, n);
            AddTriangle(m, b, c, d, n);
        }
    Finish(m);
    return m;
}

MeshData Wedge(const glm::vec3& size) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    MeshData m;
    const glm::vec3 fl(-h.x, -h.y, -h.z), fr(h.x, -h.y, -h.z);  // front bottom edge
    const glm::vec3 bl(-h.x, -h.y, h.z), br(h.x, -h.y, h.z);    // back bottom edge
    const glm::vec3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);      // back top edge
    AddFace(m, {fl, fr, br, bl}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, -1, 0});
    AddFace(m, {bl, br, tr, tl}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 1});
    // The slope faces up and forward: perpendicular to its rise (2 h.y over 2 h.z).
    const glm::vec3 rise(0.0f, h.z, -h.y);
    // For size (2, 2, 2) this is (0, 1, -1) scaled to length 1, at right angles to the slope's
    // direction (0, 2, 2). With no height and no depth there is nothing to normalise, so the
    // normal is straight up.
    const glm::vec3 slope = glm::length(rise) > 0 ? glm::normalize(rise) : glm::vec3(0, 1, 0);
    AddFace(m, {fl, fr, tr, tl}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, slope);
    AddFace(m, {fl, bl, tl}, {{0, 0}, {1, 0}, {1, 1}}, {-1, 0, 0});
    AddFace(m, {fr, br, tr}, {{0, 0}, {1, 0}, {1, 1}}, {1, 0, 0});
    Finish(m);
    return m;
}

}  // namespace MeshPrimitives

MeshData Facet(const MeshData& mesh) {
    MeshData out;
    out.positions.reserve(mesh.indices.size());
    out.normals.reserve(mesh.indices.size());
    out.uvs.reserve(mesh.indices.size());
    out.indices.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const glm::vec3 face = glm::cross(mesh.positions[i[1]] - mesh.positions[i[0]],
                                          mesh.positions[i[2]] - mesh.positions[i[0]]);
        // The length is twice the triangle's area, so a value near 0 means that the direction
        // cannot be relied on.
        const float len = glm::length(face);
        // A sliver keeps the smooth normal it had rather than a meaningless one.
        const glm::vec3 fallback = mesh.normals[i[0]];
        for (std::uint32_t k : i) {
            out.indices.push_back(std::uint32_t(out.positions.size()));
            out.positions.push_back(mesh.positions[k]);
            out.normals.push_back(len > 1e-12f ? face / len : fallback);
            out.uvs.push_back(mesh.uvs[k]);
            // Skinning data is copied along with the corner, so that the split vertices still
            // follow the same joints.
            if (mesh.Skinned()) {
                out.joints.push_back(mesh.joints[k]);
                out.weights.push_back(mesh.weights[k]);
            }
        }
    }
    // The ranges still fit because triangles keep their order and each old index becomes exactly
    // one new index.
    out.subMeshes = mesh.subMeshes;
    out.inverseBindMatrices = mesh.inverseBindMatrices;
    return out;
}

MeshData Transformed(const MeshData& mesh, const glm::mat4& transform) {
    MeshData out = mesh;
    const glm::mat3 linear(transform);
    // Normals need the inverse transpose to stay at right angles under uneven scaling: with scale
    // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised. The 3 × 3 part
    // leaves out translation, which must not affect directions.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (glm::vec3& p : out.positions) p = glm::vec3(transform * glm::vec4(p, 1.0f));
    for (glm::vec3& n : out.normals) {
        const glm::vec3 t = normalMatrix * n;
        const float len = glm::length(t);
        if (len > 1e-12f) n = t / len;
    }
    // A mirroring transform turns every triangle inside out unless its winding flips too.
    if (glm::determinant(linear) < 0.0f)
        for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3)
            std::swap(out.indices[t + 1], out.indices[t + 2]);
    return out;
}

void AppendPart(MeshData& into, const MeshData& part, std::size_t subMesh) {
    // Taken before the insertions: it is the offset for the part's indices and the number of
    // vertices whose skinning data may have to be filled in.
    const std::uint32_t base = std::uint32_t(into.positions.size());
    into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    if (into.Skinned() || part.Skinned()) {
        // Vertices without joints of their own get none: weights 0, joint 0.
        into.joints.resize(base, glm::u16vec4(0));
        into.weights.resize(base, glm::vec4(0.0f));
        if (part.Skinned()) {
            into.joints.insert(into.joints.end(), part.joints.begin(), part.joints.end());
            into.weights.insert(into.weights.end(), part.weights.begin(), part.weights.end());
        }
        into.joints.resize(into.positions.size(), glm::u16vec4(0));
        into.weights.resize(into.positions.size(), glm::vec4(0.0f));
        if (into.inverseBindMatrices.empty()) into.inverseBindMatrices = part.inverseBindMatrices;
    }
    // Missing slots are created as empty ranges at the end of the index list, so that a sub-mesh's
    // position still equals its material slot. Slot 2 in an empty mesh creates slots 0 and 1 as
    // well.
    while (into.subMeshes.size() <= subMesh)
        into.subMeshes.push_back(SubMesh{std::uint32_t(into.indices.size()), 0});
    SubMesh& target = into.subMeshes[subMesh];
    const std::uint32_t at = target.firstIndex + target.indexCount;
    std::vector<std::uint32_t> added;
    added.reserve(part.indices.size());
    for (std::uint32_t i : part.indices) added.push_back(base + i);
    // The new indices go right behind the slot's own, and later slots move up. With ranges {0, 36}
    // and {36, 12}, adding 6 indices to slot 0 inserts at 36 and gives {0, 42} and {42, 12}.
    into.indices.insert(into.indices.begin() + at, added.begin(), added.end());
    target.indexCount += std::uint32_t(added.size());
    for (std::size_t s = subMesh + 1; s < into.subMeshes.size(); ++s)
        into.subMeshes[s].firstIndex += std::uint32_t(added.size());
}

}  // namespace mf
