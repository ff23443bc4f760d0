#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "platform/physics/Shapes.h"

namespace mf {

// The broad phase: a hashed uniform grid of cubic cells. An entry is listed in every cell
// its bounds touch, so a query visits only the few cells around it; a static entry is
// inserted once and costs nothing while it stays put. Entries larger than a few dozen cells
// (a track floor) go to a coarser grid of its own kind (cells COARSER times larger), so that
// a level of many floors side by side still costs a query only the floors around it; only
// entries too large even there, and entries with unusable bounds, sit in one list that every
// query visits.
//
// Ids are small integers chosen by the owner (the physics world's proxy slots).
class SpatialGrid {
public:
    static constexpr float COARSER = 16.0f;

    explicit SpatialGrid(float cellSize = 4.0f, int maxCellsPerEntry = 64, int coarseLevels = 2);

    void Insert(std::uint32_t id, const Aabb& bounds);
    // Moves an entry; a move within the same cells changes nothing.
    void Update(std::uint32_t id, const Aabb& bounds);
    void Remove(std::uint32_t id);
    bool Contains(std::uint32_t id) const { return id < entries_.size() && entries_[id].present; }

    // Calls visit(id) once for each entry whose cells meet `bounds` (a superset of the
    // entries whose bounds overlap it; the caller does the exact test).
    template <class Visit>
    void Query(const Aabb& bounds, Visit&& visit);

    // Calls visit(id) for the entries along the ray from `origin` (unit `direction`) in the
    // order of the cells it crosses, up to `limit`; visit may shorten `limit` (a nearer hit
    // found), which ends the walk sooner.
    template <class Visit>
    void Traverse(const glm::vec3& origin, const glm::vec3& direction, float& limit, Visit&& visit);

private:
    struct CellRange {
        glm::ivec3 lo{0};
        glm::ivec3 hi{-1};
        bool operator==(const CellRange&) const = default;
    };
    struct Entry {
        CellRange range;
        bool present = false;
        bool large = false;   // in large_
        bool coarse = false;  // in the coarser grid
        std::uint32_t stamp = 0;
    };

    bool RangeOf(const Aabb& bounds, CellRange& out) const;
    void AddToCells(std::uint32_t id, const CellRange& range);
    void RemoveFromCells(std::uint32_t id, const CellRange& range);
    std::vector<std::uint32_t>* FindCell(const glm::ivec3& cell);
    std::vector<std::uint32_t>& CellAt(const glm::ivec3& cell);
    void Rehash(std::size_t capacity);
    bool Fresh(std::uint32_t id) {
        Entry& e = entries_[id];
        if (e.stamp == stamp_) return false;
        e.stamp = stamp_;
        return true;
    }

    float cellSize_;
    float inverseCell_;
    int maxCellsPerEntry_;
    int coarseLevels_;
    std::unique_ptr<SpatialGrid> coarse_;  // made when the first large entry arrives
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> large_;
    std::uint32_t stamp_ = 0;

    // Open addressing: cell key -> index into buckets_.
    static constexpr std::uint64_t EMPTY = ~std::uint64_t(0);
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> slots_;
    std::vector<std::vector<std::uint32_t>> buckets_;
    // Every cell that ever held an entry lies inside this range (it only grows).
    glm::ivec3 usedLo_{0};
    glm::ivec3 usedHi_{-1};
};

// --- templates -----------------------------------------------------------------------------

template <class Visit>
void SpatialGrid::Query(const Aabb& bounds, Visit&& visit) {
    if (coarse_) coarse_->Query(bounds, visit);
    ++stamp_;
    for (std::size_t i = 0; i < large_.size(); ++i) {
        const std::uint32_t id = large_[i];
        if (Fresh(id)) visit(id);
    }
    if (usedHi_.x < usedLo_.x) return;  // no cell holds anything (a level of floors only)
    CellRange range;
    if (!RangeOf(bounds, range)) return;
    range.lo = glm::max(range.lo, usedLo_);
    range.hi = glm::min(range.hi, usedHi_);
    for (int x = range.lo.x; x <= range.hi.x; ++x)
        for (int y = range.lo.y; y <= range.hi.y; ++y)
            for (int z = range.lo.z; z <= range.hi.z; ++z) {
                std::vector<std::uint32_t>* cell = FindCell({x, y, z});
                if (!cell) continue;
                for (std::size_t i = 0; i < cell->size(); ++i) {
                    const std::uint32_t id = (*cell)[i];
                    if (Fresh(id)) visit(id);
                }
            }
}

template <class Visit>
void SpatialGrid::Traverse(const glm::vec3& origin, const glm::vec3& direction, float& limit,
                           Visit&& visit) {
    if (coarse_) coarse_->Traverse(origin, direction, limit, visit);
    ++stamp_;
    for (std::size_t i = 0; i < large_.size(); ++i) {
        const std::uint32_t id = large_[i];
        if (Fresh(id)) visit(id);
    }
    if (usedHi_.x < usedLo_.x) return;
    // Clip the ray to the used part of the grid.
    const glm::vec3 lo = glm::vec3(usedLo_) * cellSize_;
    const glm::vec3 hi = glm::vec3(usedHi_ + 1) * cellSize_;
    float t0 = 0.0f, t1 = limit;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < 1e-12f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return;
            continue;
        }
        float a = (lo[i] - origin[i]) / direction[i];
        float b = (hi[i] - origin[i]) / direction[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (!(t0 <= t1)) return;

    // Amanatides-Woo walk from the clipped start.
    const glm::vec3 start = origin + direction * t0;
    glm::ivec3 cell;
    glm::ivec3 step;
    glm::vec3 next, delta;
    for (int i = 0; i < 3; ++i) {
        cell[i] = std::clamp(int(std::floor(start[i] * inverseCell_)), usedLo_[i], usedHi_[i]);
        if (direction[i] > 1e-12f) {
            step[i] = 1;
            next[i] = t0 + ((cell[i] + 1) * cellSize_ - start[i]) / direction[i];
            delta[i] = cellSize_ / direction[i];
        } else if (direction[i] < -1e-12f) {
            step[i] = -1;
            next[i] = t0 + (cell[i] * cellSize_ - start[i]) / direction[i];
            delta[i] = -cellSize_ / direction[i];
        } else {
            step[i] = 0;
            next[i] = std::numeric_limits<float>::infinity();
            delta[i] = std::numeric_limits<float>::infinity();
        }
    }
    float tCell = t0;
    while (tCell <= std::min(limit, t1)) {
        if (std::vector<std::uint32_t>* list = FindCell(cell))
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::uint32_t id = (*list)[i];
                if (Fresh(id)) visit(id);
            }
        const int axis = next.x < next.y ? (next.x < next.z ? 0 : 2) : (next.y < next.z ? 1 : 2);
        tCell = next[axis];
        next[axis] += delta[axis];
        cell[axis] += step[axis];
        if (cell[axis] < usedLo_[axis] || cell[axis] > usedHi_[axis]) break;
    }
}

}  // namespace mf
