#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mf {

// A list of the save record, kept the way the reference runtime's growable list keeps it, so
// that a file written from it matches that runtime's bytes: an element array whose length is
// the capacity (0, then 4, doubling as entries are added), the count of entries in use, and a
// modification counter. Entries past the count are stale and never read, but they are kept
// so that a file read and written again stays byte for byte the same.
template <class T>
class SaveList {
public:
    using value_type = T;

    SaveList() = default;
    // As if each value was added in turn to a new list, the way the game fills its lists.
    SaveList(std::initializer_list<T> values) {
        for (const T& v : values) Add(v);
    }
    explicit SaveList(const std::vector<T>& values) {
        for (const T& v : values) Add(v);
    }

    // A list as a file stored it: `storage` is the whole element array; the first `count`
    // entries are in use. The caller guarantees 0 <= count <= storage.size().
    static SaveList FromStorage(std::vector<T> storage, std::int32_t count, std::int32_t version) {
        SaveList list;
        list.items_ = std::move(storage);
        list.size_ =
            std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(list.items_.size()));
        list.version_ = version;
        return list;
    }

    std::int32_t Count() const { return size_; }
    std::int32_t Capacity() const { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t Version() const { return version_; }

    // Reading past the count gives the default value rather than stale data or a crash.
    T operator[](std::int32_t index) const {
        return index >= 0 && index < size_ ? T(items_[index]) : T{};
    }
    // Setting an entry counts as a modification, as in the reference list. Setting past the
    // count changes nothing (the list never grows by assignment).
    void Set(std::int32_t index, T value) {
        if (index < 0 || index >= size_) return;
        items_[index] = value;
        ++version_;
    }
    void Add(T value) {
        if (size_ == Capacity()) {
            const std::int64_t grown = items_.empty() ? 4 : std::int64_t{Capacity()} * 2;
            items_.resize(static_cast<std::size_t>(std::min<std::int64_t>(grown, MAX_CAPACITY)));
        }
        items_[size_] = value;
        ++size_;
        ++version_;
    }
    // Keeps the element array and its now stale contents, as the reference list does for
    // plain values.
    void Clear() {
        size_ = 0;
        ++version_;
    }

    // The entries in use.
    std::vector<T> Values() const { return std::vector<T>(items_.begin(), items_.begin() + size_); }
    // The whole element array, stale entries included.
    const std::vector<T>& Storage() const { return items_; }

    // Same entries, capacity, stale entries and version.
    bool operator==(const SaveList&) const = default;

private:
    static constexpr std::int64_t MAX_CAPACITY = 0x7FEFFFFF;

    std::vector<T> items_;
    std::int32_t size_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace mf
