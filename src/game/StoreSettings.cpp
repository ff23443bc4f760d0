/*
 * Loads the Apple store id from settings, keeping the default when none is read.
 */
#include "game/StoreSettings.h"

#include "platform/services/SettingsResource.h"

namespace mf {

StoreSettings StoreSettings::Load() {
    StoreSettings settings;
    if (auto id = ReadSettingText(RESOURCE, "appleStoreId")) settings.appleStoreId = *id;
    return settings;
}

}  // namespace mf
