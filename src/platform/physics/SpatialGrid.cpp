/*
 * Files each id under the grid cells its box covers and keeps those lists in step as boxes come,
 * move and go. Insert turns a box into a cell range and picks one of three homes: the cells, a
 * coarser grid or the large list. Update and Remove read the entry's flags to find that home
 * again, so flags and stored range must match where the id is listed. The cells sit behind a hash
 * table whose slots index the buckets.
 */
#include "platform/physics/SpatialGrid.h"

namespace mf {
namespace {

// Cell coordinates are kept within 21 bits each so that a cell packs into one 64-bit key;
// bounds beyond that land in the border cells, which stays correct, only slower.
constexpr int CELL_LIMIT = (1 << 20) - 1;

// Shifting by 2^20 makes each coordinate positive: cell 0 becomes 1048576. Three parts fill 63
// bits, so no key can equal EMPTY.
std::uint64_t KeyOf(const glm::ivec3& c) {
    auto part = [](int v) { return std::uint64_t(std::uint32_t(v + CELL_LIMIT + 1) & 0x1fffffu); };
    return part(c.x) | (part(c.y) << 21) | (part(c.z) << 42);
}

// The table index takes only the low bits, so the high bits holding y and z must be mixed down or
// cells differing only there would collide.
std::size_t HashOf(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return std::size_t(key);
}

// Every query and move asks for a range; std::floor is a slow call without SSE4.1, while
// within CELL_LIMIT the truncation corrected by one is exact.
int FloorWithinLimit(float v) {
    // Clamping comes first because converting an out-of-range float to int is undefined.
    // Truncation goes towards zero: -2.5 gives -2, corrected to -3, while -2.0 stays.
    const float clamped = std::min(std::max(v, -float(CELL_LIMIT)), float(CELL_LIMIT));
    const int truncated = int(clamped);
    return truncated - (clamped < float(truncated) ? 1 : 0);
}

}  // namespace

SpatialGrid::SpatialGrid(float cellSize, int maxCellsPerEntry, int coarseLevels)
    : cellSize_(cellSize > 0.0f ? cellSize : 4.0f),
      inverseCell_(1.0f / cellSize_),
      maxCellsPerEntry_(std::max(1, maxCellsPerEntry)),
      coarseLevels_(std::max(0, coarseLevels)) {
    // Capacities must be powers of two, since lookups mask with capacity - 1; growth by doubling
    // keeps this.
    Rehash(256);
}

// Returns false and leaves `out` untouched when the bounds are inverted or not finite.
bool SpatialGrid::RangeOf(const Aabb& bounds, CellRange& out) const {
    const glm::vec3 lo = bounds.min * inverseCell_;
    const glm::vec3 hi = bounds.max * inverseCell_;
    // Written so that a NaN fails too; infinities fail the range test against the limit.
    constexpr float FINITE = std::numeric_limits<float>::max();
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return false;
    if (!(lo.x >= -FINITE && lo.y >= -FINITE && lo.z >= -FINITE && hi.x <= FINITE &&
          hi.y <= FINITE && hi.z <= FINITE))
        return false;
    out.lo = {FloorWithinLimit(lo.x), FloorWithinLimit(lo.y), FloorWithinLimit(lo.z)};
    out.hi = {FloorWithinLimit(hi.x), FloorWithinLimit(hi.y), FloorWithinLimit(hi.z)};
    return true;
}

void SpatialGrid::Insert(std::uint32_t id, const Aabb& bounds) {
    if (id >= entries_.size()) entries_.resize(id + 1);
    Entry& e = entries_[id];
    if (e.present) Remove(id);
    e.present = true;
    e.stamp = 0;
    CellRange range;
    const bool usable = RangeOf(bounds, range);
    // Unusable bounds leave the default range, a span of 0. The count needs 64 bits: a span can
    // reach 2097151 per axis.
    const glm::ivec3 span = range.hi - range.lo + 1;
    const long long cells = usable ? (long long)span.x * span.y * span.z : 0;
    // With cells of 4 and a limit of 64, a floor from 0 to 40 in x and z covers 11 * 1 * 11 = 121
    // cells and moves up; there, cells of 64 hold it in one.
    if (usable && cells > maxCellsPerEntry_ && coarseLevels_ > 0) {
        // Each level gets one level fewer, so the nesting ends at 0, where oversized entries fall
        // through to the large list.
        if (!coarse_)
            coarse_ = std::make_unique<SpatialGrid>(cellSize_ * COARSER, maxCellsPerEntry_,
                                                    coarseLevels_ - 1);
        e.coarse = true;
        e.range = CellRange{};
        coarse_->Insert(id, bounds);
        return;
    }
    if (!usable || cells > maxCellsPerEntry_) {
        e.large = true;
        e.range = CellRange{};
        large_.push_back(id);
        return;
    }
    e.large = false;
    e.range = range;
    AddToCells(id, range);
}

void SpatialGrid::Update(std::uint32_t id, const Aabb& bounds) {
    if (!Contains(id)) {
        Insert(id, bounds);
        return;
    }
    Entry& e = entries_[id];
    CellRange range;
    if (e.coarse && RangeOf(bounds, range)) {
        const glm::ivec3 span = range.hi - range.lo + 1;
        if ((long long)span.x * span.y * span.z > maxCellsPerEntry_) {
            coarse_->Update(id, bounds);  // still large: stays a level up
            return;
        }
    } else if (!e.large && RangeOf(bounds, range)) {
        if (range == e.range) return;
        const glm::ivec3 span = range.hi - range.lo + 1;
        if ((long long)span.x * span.y * span.z <= maxCellsPerEntry_) {
            RemoveFromCells(id, e.range);
            e.range = range;
            AddToCells(id, range);
            return;
        }
    }
    // The entry changes home, or was in the large list, so it is taken out under its old flags and
    // filed afresh.
    Remove(id);
    Insert(id, bounds);
}

void SpatialGrid::Remove(std::uint32_t id) {
    if (!Contains(id)) return;
    Entry& e = entries_[id];
    if (e.coarse) {
        coarse_->Remove(id);
    } else if (e.large) {
        auto it = std::find(large_.begin(), large_.end(), id);
        if (it != large_.end()) large_.erase(it);
    } else {
        RemoveFromCells(id, e.range);
    }
    // Clearing the flags last matters, as the branches above need them to find the id.
    e = Entry{};
}

void SpatialGrid::AddToCells(std::uint32_t id, const CellRange& range) {
    for (int x = range.lo.x; x <= range.hi.x; ++x)
        for (int y = range.lo.y; y <= range.hi.y; ++y)
            for (int z = range.lo.z; z <= range.hi.z; ++z) CellAt({x, y, z}).push_back(id);
    // A high end below the low end marks a grid with no cells used yet; the first range then
    // replaces it instead of being merged with it.
    if (usedHi_.x < usedLo_.x) {
        usedLo_ = range.lo;
        usedHi_ = range.hi;
    } else {
        usedLo_ = glm::min(usedLo_, range.lo);
        usedHi_ = glm::max(usedHi_, range.hi);
    }
}

// Expects the same range the id was added with. The last id fills the gap, so the order within a
// cell is not kept.
void SpatialGrid::RemoveFromCells(std::uint32_t id, const CellRange& range) {
    for (int x = range.lo.x; x <= range.hi.x; ++x)
        for (int y = range.lo.y; y <= range.hi.y; ++y)
            for (int z = range.lo.z; z <= range.hi.z; ++z) {
                std::vector<std::uint32_t>* cell = FindCell({x, y, z});
                if (!cell) continue;
                auto it = std::find(cell->begin(), cell->end(), id);
                if (it == cell->end()) continue;
                *it = cell->back();
                cell->pop_back();
            }
}

// Linear probing ends at the key or at an empty slot; one exists because CellAt keeps the table at
// most half full.
std::vector<std::uint32_t>* SpatialGrid::FindCell(const glm::ivec3& cell) {
    const std::uint64_t key = KeyOf(cell);
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = HashOf(key) & mask;; i = (i + 1) & mask) {
        if (keys_[i] == key) return &buckets_[slots_[i]];
        if (keys_[i] == EMPTY) return nullptr;
    }
}

// Cells are never dropped: the set of cells is bounded by the extent of the level.
std::vector<std::uint32_t>& SpatialGrid::CellAt(const glm::ivec3& cell) {
    if (std::vector<std::uint32_t>* found = FindCell(cell)) return *found;
    // Growing must precede the mask and probe below. With 256 slots, the 129th cell gives 129 * 2
    // = 258 and doubles the table.
    if ((buckets_.size() + 1) * 2 > keys_.size()) Rehash(keys_.size() * 2);
    const std::uint64_t key = KeyOf(cell);
    const std::size_t mask = keys_.size() - 1;
    std::size_t i = HashOf(key) & mask;
    while (keys_[i] != EMPTY) i = (i + 1) & mask;
    keys_[i] = key;
    slots_[i] = std::uint32_t(buckets_.size());
    buckets_.emplace_back();
    return buckets_.back();
}

// Only keys and indices move; the buckets stay where they are. The constructor also comes here,
// with no old keys to carry over.
void SpatialGrid::Rehash(std::size_t capacity) {
    std::vector<std::uint64_t> oldKeys = std::move(keys_);
    std::vector<std::uint32_t> oldSlots = std::move(slots_);
    keys_.assign(capacity, EMPTY);
    slots_.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t j = 0; j < oldKeys.size(); ++j) {
        if (oldKeys[j] == EMPTY) continue;
        std::size_t i = HashOf(oldKeys[j]) & mask;
        while (keys_[i] != EMPTY) i = (i + 1) & mask;
        keys_[i] = oldKeys[j];
        slots_[i] = oldSlots[j];
    }
}

}  // namespace mf
