#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace mf {

// Why a save file (or its JSON form) could not be read. The offset is the byte of the input at
// which the problem was found, so a broken file can be looked at with a hex viewer.
struct SaveError {
    static constexpr std::size_t NO_OFFSET = static_cast<std::size_t>(-1);

    std::size_t offset = NO_OFFSET;
    std::string reason;
    // The system refused the file (permission, I/O, no handles or memory, not a regular file):
    // its bytes were never judged, and it may well be a good save. False when they do not decode.
    bool system = false;

    // "offset 1617: unknown record type 48", or just the reason when no offset applies.
    std::string Describe() const;
};

// A value or the reason there is none. The game logic uses no exceptions, so everything the
// save library hands out is one of these.
template <class T>
class SaveResult {
public:
    SaveResult(T value) : value_(std::move(value)) {}
    SaveResult(SaveError error) : error_(std::move(error)) {}

    bool HasValue() const { return value_.has_value(); }
    explicit operator bool() const { return value_.has_value(); }

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Empty when there is a value.
    const SaveError& Error() const { return error_; }

private:
    std::optional<T> value_;
    SaveError error_;
};

}  // namespace mf
