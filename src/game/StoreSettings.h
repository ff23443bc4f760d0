#pragma once

#include <string>

namespace mf {

// The game's identity in the Apple stores, for the review prompt: read from the settings
// resource "store.json" ("appleStoreId"), else the built-in value.
struct StoreSettings {
    static constexpr const char* RESOURCE = "store.json";
    static constexpr const char* FALLBACK_APPLE_STORE_ID = "6476251390";

    std::string appleStoreId = FALLBACK_APPLE_STORE_ID;

    static StoreSettings Load();
};

}  // namespace mf
