/*
 * Answers distance, overlap, sweep and ray questions about oriented boxes and capsules, mostly by
 * moving the other shape into the box's own frame, where the box is just -half..half on three
 * axes. That move uses the transpose as the inverse, so it needs the orthonormal axes
 * ObbFromMatrix builds. ClosestSegmentObb is the core: the capsule overlap compares its squared
 * distance with the squared radius, and the sweep calls it repeatedly on a shifted segment. The
 * overlap tests count mere touching as apart. Nothing is stored between calls, and the sweep and
 * ray tests write their output arguments only when they return true.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace mf {
namespace {

// Compared both with plain components and with squared lengths, so against a squared length it
// means about 1e-6 units.
constexpr float TINY = 1e-12f;

// Expects a unit v. Crossing with y fails when v is itself near y, since normalising a zero vector
// divides by zero; from |y| = 0.9 on, x is at most about 0.44, so the x axis is far enough from
// parallel.
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
    const glm::vec3 other = std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(v, other));
}

}  // namespace

Aabb Obb::Bounds() const {
    // Each box axis adds its absolute share to every world axis, which covers all eight corners
    // without visiting them. Half extents (2, 1, 1) turned 45 degrees about z reach 0.707 * 2 +
    // 0.707 * 1 = 2.12 along x.
    const glm::vec3 extent =
        glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    return {center - extent, center + extent};
}

Obb ObbFromMatrix(const glm::mat4& world, const glm::vec3& center, const glm::vec3& size) {
    Obb box;
    box.center = glm::vec3(world * glm::vec4(center, 1.0f));
    // Gram-Schmidt over the matrix columns; a column scaled to nothing gets any axis that
    // keeps the basis orthonormal (its extent is zero anyway).
    glm::vec3 axis[3];
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(world[i]);
        const float length = glm::length(column);
        // Taken from the column before projection, so removing skew does not shorten the box. A
        // mirrored or negative size still gives a positive extent: size -2 with scale 3 gives 3.
        box.half[i] = 0.5f * std::abs(size[i]) * length;
        glm::vec3 v = column;
        for (int j = 0; j < i; ++j) v -= glm::dot(v, axis[j]) * axis[j];
        const float vl = glm::length(v);
        // The limit grows with the column, because the rounding left after projection does too: a
        // column of length 1000 needs more than 0.001 left over to count as a direction of its
        // own.
        if (vl > 1e-6f * std::max(1.0f, length)) {
            axis[i] = v / vl;
        } else if (i == 0) {
            axis[i] = glm::vec3(1, 0, 0);
        } else if (i == 1) {
            axis[i] = AnyPerpendicular(axis[0]);
        } else {
            // The cross product of two perpendicular unit vectors is already unit length.
            axis[i] = glm::cross(axis[0], axis[1]);
        }
    }
    box.axes = glm::mat3(axis[0], axis[1], axis[2]);
    return box;
}

// f(t) = squared distance from a + t d to the box is convex and piecewise quadratic; it
// changes form only where the point crosses a face plane. Each piece is minimised exactly.
SegmentBoxClosest ClosestSegmentObb(const glm::vec3& wa, const glm::vec3& wb, const Obb& box) {
    const glm::vec3 a = box.ToLocal(wa);
    const glm::vec3 d = box.ToLocal(wb) - a;
    const glm::vec3& h = box.half;

    // Two ends plus at most two face planes on each of three axes.
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these planes never crosses them, and the division below would blow
        // up.
        if (std::abs(d[i]) < TINY) continue;
        for (float bound : {-h[i], h[i]}) {
            const float t = (bound - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most 8 values
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);

    SegmentBoxClosest best;
    best.distSq = std::numeric_limits<float>::infinity();
    glm::vec3 bestP(0.0f), bestQ(0.0f);
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1];
        // No plane is crossed inside a piece, so its midpoint tells for the whole piece which axes
        // lie outside the box and on which side.
        const float tm = 0.5f * (t0 + t1);
        float num = 0.0f, den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float p = a[i] + tm * d[i];
            float bound;
            if (p < -h[i])
                bound = -h[i];
            else if (p > h[i])
                bound = h[i];
            else
                continue;
            // Setting the derivative to zero gives t = sum d * (bound - a) / sum d * d over the
            // outside axes. With a.x = -3, d.x = 4 and bound -1 alone, that is 8 / 16 = 0.5, where
            // the segment reaches the face.
            num += d[i] * (bound - a[i]);
            den += d[i] * d[i];
        }
        // The minimum of the formula may lie beyond this piece, hence the clamp. A zero den means
        // the distance is constant here, so the start serves as well as any point.
        const float t = den > TINY ? std::clamp(num / den, t0, t1) : t0;
        const glm::vec3 p = a + t * d;
        const glm::vec3 q = glm::clamp(p, -h, h);
        const glm::vec3 gap = p - q;
        const float distSq = glm::dot(gap, gap);
        // Strict, so among equal distances the smallest t wins; a segment of zero length reports t
        // = 0.
        if (distSq < best.distSq) {
            best.distSq = distSq;
            best.t = t;
            bestP = p;
            bestQ = q;
        }
        if (distSq == 0.0f) break;
    }
    best.onSegment = box.ToWorld(bestP);
    best.onBox = box.ToWorld(bestQ);
    // Read from the segment point, since the box point is already clamped. Beyond +x and -y sets
    // bits 1 and 2, so faces is 6; a point level with a face sets no bit for it.
    for (int i = 0; i < 3; ++i) {
        if (bestP[i] < -h[i]) best.faces |= 1u << (2 * i);
        if (bestP[i] > h[i]) best.faces |= 1u << (2 * i + 1);
    }
    return best;
}

BoxExit ShortestExitFromObb(const glm::vec3& wa, const glm::vec3& wb, const Obb& box) {
    const glm::vec3 a = box.ToLocal(wa);
    const glm::vec3 b = box.ToLocal(wb);
    BoxExit exit;
    exit.distance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min(a[i], b[i]);
        const float hi = std::max(a[i], b[i]);
        // To leave through the + face the lower end must reach it, and through the - face the
        // higher end. With half 1 and ends at -0.5 and 0.25, up is 1.5 and down 1.25, so the -
        // face is nearer. The distance clears the segment only, without any radius.
        const float up = box.half[i] - lo;
        const float down = hi + box.half[i];
        if (up < exit.distance) {
            exit.distance = up;
            exit.normal = box.axes[i];
        }
        if (down < exit.distance) {
            exit.distance = down;
            exit.normal = -box.axes[i];
        }
    }
    // Negative when the segment is already past a face; there is then nothing to move.
    exit.distance = std::max(exit.distance, 0.0f);
    return exit;
}

// Separating axes: the 3 + 3 face normals and the 9 edge cross products.
bool ObbOverlap(const Obb& p, const Obb& q) {
    constexpr float EPS = 1e-6f;  // keeps near-parallel edge axes from reporting a false gap
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Entry (i, j) is q's axis j along p's axis i, so the tests below can work in p's
            // frame.
            r[i][j] = glm::dot(p.axes[i], q.axes[j]);
            ar[i][j] = std::abs(r[i][j]);
        }
    const glm::vec3 dw = q.center - p.center;
    const float t[3] = {glm::dot(dw, p.axes[0]), glm::dot(dw, p.axes[1]), glm::dot(dw, p.axes[2])};
    const glm::vec3& a = p.half;
    const glm::vec3& b = q.half;

    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * ar[i][0] + b[1] * ar[i][1] + b[2] * ar[i][2];
        // Reaching the sum exactly is a gap: two boxes of half 1 with centres 2 apart along a face
        // normal only touch.
        if (std::abs(t[i]) >= a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * ar[0][j] + a[1] * ar[1][j] + a[2] * ar[2][j];
        // Projects the centre offset on q's axis j from its coordinates in p's frame.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) >= ra + b[j]) return false;
    }
    // Added after the face tests, which stay exact. For parallel edges the cross product is zero,
    // and without the margin 0 >= 0 would report overlapping boxes as apart.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ar[i][j] += EPS;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is p's axis i crossed with q's axis j, left unnormalised because both sides
            // of the comparison scale by its length. An edge along the crossed axis projects to
            // nothing, so only the other two half extents count.
            const float ra = a[i1] * ar[i2][j] + a[i2] * ar[i1][j];
            const float rb = b[j1] * ar[i][j2] + b[j2] * ar[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tl) >= ra + rb) return false;
        }
    }
    return true;
}

bool CapsuleObbOverlap(const Capsule& c, const Obb& box) {
    // The cheap bounds test spares most distant pairs the segment search.
    if (!c.Bounds().Overlaps(box.Bounds())) return false;
    return ClosestSegmentObb(c.a, c.b, box).distSq < c.radius * c.radius;
}

// The squared distance from the box to the capsule's segment moved by t * delta is convex in
// t (a distance between convex sets, one moving along a line), so a golden-section search
// finds its least value and a bisection before it the first overlap.
bool SweptCapsuleObb(const Capsule& c, const glm::vec3& delta, const Obb& box, float& first) {
    const float r2 = c.radius * c.radius;
    auto gap = [&](float t) {
        return ClosestSegmentObb(c.a + t * delta, c.b + t * delta, box).distSq;
    };
    const float g0 = gap(0.0f);
    // Already overlapping at the start, so there is no crossing to search for.
    if (g0 < r2) {
        first = 0.0f;
        return true;
    }
    // The distance changes by at most |delta| over the move, so from its two ends it can dip
    // by no more than (s0 + s1 - |delta|) / 2: most boxes near a short move end here.
    const float gEnd = gap(1.0f);
    // With end distances 3 and 3 and a move of 4, the gap never falls below 1, so a radius of 0.5
    // cannot reach.
    if (0.5f * (std::sqrt(g0) + std::sqrt(gEnd) - glm::length(delta)) >= c.radius) return false;
    constexpr float GOLDEN = 0.618034f;
    constexpr int ITERATIONS = 36;  // narrows the interval below 1e-7 of the move
    float lo = 0.0f, hi = 1.0f;
    // This ratio lets one of the two probes be reused after each cut, so a step costs one new
    // distance instead of two.
    float x1 = hi - GOLDEN * (hi - lo), x2 = lo + GOLDEN * (hi - lo);
    float g1 = gap(x1), g2 = gap(x2);
    float best = 0.0f, bestGap = std::numeric_limits<float>::infinity();
    for (int i = 0; i < ITERATIONS; ++i) {
        // The bisection needs only some overlapping point, not the deepest one.
        if (g1 < r2 || g2 < r2) break;
        if (g1 <= g2) {
            hi = x2;
            x2 = x1;
            g2 = g1;
            x1 = hi - GOLDEN * (hi - lo);
            g1 = gap(x1);
        } else {
            lo = x1;
            x1 = x2;
            g1 = g2;
            x2 = lo + GOLDEN * (hi - lo);
            g2 = gap(x2);
        }
    }
    // The probes never land on 1, so a move that begins to overlap right at its end is caught by
    // gEnd.
    for (const auto& [x, g] : {std::pair{x1, g1}, std::pair{x2, g2}, std::pair{1.0f, gEnd}})
        if (g < bestGap) {
            bestGap = g;
            best = x;
        }
    if (!(bestGap < r2)) return false;
    // Apart at 0, overlapping at `best`: the boundary lies between.
    float outside = 0.0f, inside = best;
    // Convexity allows only one crossing between 0 and `best`, so halving cannot settle on a later
    // one.
    for (int i = 0; i < ITERATIONS && inside - outside > 1e-7f; ++i) {
        const float mid = 0.5f * (outside + inside);
        (gap(mid) < r2 ? inside : outside) = mid;
    }
    // The overlapping side is returned, so the capsule placed at `first` already overlaps by a
    // hair.
    first = inside;
    return true;
}

bool RayObb(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const Obb& box,
            RayShapeHit& hit) {
    const glm::vec3 o = box.ToLocal(origin);
    // Turned but not shifted, as a direction has no position; its length is kept, so t is a world
    // distance.
    const glm::vec3 d = glm::transpose(box.axes) * direction;
    const glm::vec3& h = box.half;
    // Strictly inside: a ray from a point on the surface (a foot on the floor) still hits it.
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;

    float tEnter = -std::numeric_limits<float>::infinity();
    float tLeave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: outside them it can never enter, between them they set
        // no limit.
        if (std::abs(d[i]) < TINY) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i];
        float t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside only once it has entered all three slabs, so the last one entered
        // gives the face hit.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tLeave = std::min(tLeave, t1);
        if (tEnter > tLeave) return false;
    }
    // A negative entry means the box lies behind or the ray leaves from its surface; an origin on
    // a face heading inward hits at 0. Without any entry axis the direction was zero.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    hit.distance = tEnter;
    // Points against the ray, out of the face it enters.
    hit.normal = box.axes[enterAxis] * (d[enterAxis] > 0.0f ? -1.0f : 1.0f);
    return true;
}

namespace {

// Needs a unit d, which removes the leading factor of the quadratic. A centre 5 ahead with r = 1
// gives b = -5, disc = 1 and t = 4. Only the nearer root counts, and t has meaning only on true.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
    const glm::vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float disc = b * b - (glm::dot(oc, oc) - r * r);
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

}  // namespace

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Both ends coincide, so the division below has no meaning.
    if (len2 < TINY) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

bool RayCapsule(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                const Capsule& c, RayShapeHit& hit) {
    const float r = c.radius;
    {
        const glm::vec3 gap = origin - ClosestOnSegment(c.a, c.b, origin);
        if (glm::dot(gap, gap) < r * r) return false;
    }
    float best = std::numeric_limits<float>::infinity();
    float t;
    // The capsule is the union of its side and two end spheres; the ray enters it where it
    // first enters one of them.
    if (RaySphere(origin, direction, c.a, r, t)) best = std::min(best, t);
    if (RaySphere(origin, direction, c.b, r, t)) best = std::min(best, t);
    const glm::vec3 ba = c.b - c.a;
    const float length = glm::length(ba);
    // With the ends together the spheres are the whole shape, and there is no axis to divide out.
    if (length > 1e-6f) {
        const glm::vec3 u = ba / length;
        const glm::vec3 oa = origin - c.a;
        // Removing the part along the axis turns the side into a circle of radius r in a plane.
        const glm::vec3 dp = direction - glm::dot(direction, u) * u;
        const glm::vec3 op = oa - glm::dot(oa, u) * u;
        const float qa = glm::dot(dp, dp);
        // A ray along the axis can enter only through an end sphere.
        if (qa > TINY) {
            const float qb = 2.0f * glm::dot(op, dp);
            const float qc = glm::dot(op, op) - r * r;
            const float disc = qb * qb - 4.0f * qa * qc;
            if (disc >= 0.0f) {
                t = (-qb - std::sqrt(disc)) / (2.0f * qa);
                // The quadratic describes an endless cylinder; hits beyond either end of the
                // segment are left to the spheres.
                const float y = glm::dot(oa + t * direction, u);
                if (t >= 0.0f && y >= 0.0f && y <= length) best = std::min(best, t);
            }
        }
    }
    if (!(best <= maxDistance)) return false;
    const glm::vec3 point = origin + direction * best;
    const glm::vec3 out = point - ClosestOnSegment(c.a, c.b, point);
    const float outLength = glm::length(out);
    hit.distance = best;
    // With almost no radius the hit lies on the segment itself and gives no outward direction, so
    // the normal faces back along the ray.
    hit.normal = outLength > 1e-9f ? out / outLength : -direction;
    return true;
}

}  // namespace mf
