/*
 * Reads the ad service's application key from its settings resource, keeping the built-in default
 * when absent.
 */
#include "ads/AdSettings.h"

#include "platform/services/SettingsResource.h"

namespace mf {

AdSettings AdSettings::Load() {
    AdSettings settings;
    if (auto key = ReadSettingText(RESOURCE, "androidAppKey")) {
        settings.androidAppKey = *key;
        settings.fromResource = true;
    }
    return settings;
}

}  // namespace mf
