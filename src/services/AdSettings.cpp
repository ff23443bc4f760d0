/*
 * Reads the ad service's app key from a settings resource; without a usable text there, the
 * defaults of AdSettings and a false fromResource remain.
 */
#include "services/AdSettings.h"

#include "platform/services/SettingsResource.h"

namespace mf {

AdSettings AdSettings::Load() {
    AdSettings settings;
    if (auto doc = ReadSettingsResource(RESOURCE)) {
        auto it = doc->find("androidAppKey");
        // The type is tested first, since get on a value that is not text would throw.
        if (it != doc->end() && it->is_string() && !it->get<std::string>().empty()) {
            settings.androidAppKey = it->get<std::string>();
            settings.fromResource = true;
        }
    }
    return settings;
}

}  // namespace mf
