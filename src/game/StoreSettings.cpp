#include "game/StoreSettings.h"

#include "platform/services/SettingsResource.h"

namespace mf {

StoreSettings StoreSettings::Load() {
    StoreSettings settings;
    if (auto doc = ReadSettingsResource(RESOURCE)) {
        auto it = doc->find("appleStoreId");
        if (it != doc->end() && it->is_string() && !it->get<std::string>().empty())
            settings.appleStoreId = it->get<std::string>();
    }
    return settings;
}

}  // namespace mf
