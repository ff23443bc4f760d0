#pragma once

#include <string>

namespace mf {

// The ad service's settings resource, "ads.json" in the assets' settings folder: the
// application key under "androidAppKey". Without the resource (or the key) the built-in key
// is used.
struct AdSettings {
    static constexpr const char* RESOURCE = "ads.json";
    static constexpr const char* FALLBACK_APP_KEY = "1c3e5a9bd";

    std::string androidAppKey = FALLBACK_APP_KEY;
    bool fromResource = false;  // the key came from the resource

    static AdSettings Load();
};

}  // namespace mf
