#pragma once

#include "platform/core/Component.h"

namespace mf {

// The fixed frame over the middle of the strip's row: the part alone under it is previewed on
// the HUD's preview bars. Still a stub: it publishes itself; the preview, its contacts and its
// looks are missing.
class PreviewFrame : public Component {
    MF_COMPONENT(PreviewFrame)
public:
    static inline Ref<PreviewFrame> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    // Sends the preview values to the HUD. Missing: the sums of the other worn parts and the
    // previewed part, so the preview bars keep what they show.
    void SetProperties() {}
};

}  // namespace mf
