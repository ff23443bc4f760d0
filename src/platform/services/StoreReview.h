#pragma once

#include <string>
#include <vector>

namespace mf {

// The application's identity in one store, which a review prompt needs to open.
struct StoreIdentifier {
    std::string platform;    // "Android", "iOS", "macOS"
    std::string identifier;  // package name or store id
    std::string store;       // "googleplay", "default", ...
    bool operator==(const StoreIdentifier&) const = default;
};

// The platform's in-app review prompt.
class StoreReview {
public:
    virtual ~StoreReview() = default;
    virtual bool IsSupported() const = 0;
    virtual void SetAppIdentifier(const StoreIdentifier& id) = 0;
    virtual void RequestReview() = 0;
};

// Desktop builds have no store to rate in; a phone build has. Either way the requests are
// recorded, and nothing is shown here.
class LocalStoreReview final : public StoreReview {
public:
#if defined(__ANDROID__) || defined(__APPLE__)
    static constexpr bool SUPPORTED_HERE = true;
#else
    static constexpr bool SUPPORTED_HERE = false;
#endif
    explicit LocalStoreReview(bool supported = SUPPORTED_HERE) : supported_(supported) {}

    bool IsSupported() const override {
        return supported_;
    }
    // A platform named again replaces its earlier identifier.
    void SetAppIdentifier(const StoreIdentifier& id) override;
    // Refused (not counted) where reviews are not supported.
    void RequestReview() override;

    void SetSupported(bool supported) {
        supported_ = supported;
    }
    const std::vector<StoreIdentifier>& Identifiers() const {
        return identifiers_;
    }
    int Requests() const {
        return requests_;
    }

private:
    bool supported_;
    std::vector<StoreIdentifier> identifiers_;
    int requests_ = 0;
};

}  // namespace mf
