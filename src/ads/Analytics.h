#pragma once

#include "platform/core/Component.h"

namespace mf {

// Starts the social service once per run, however often a scene with this component loads,
// and reports each app activation to it.
class Analytics : public Component {
    MF_COMPONENT(Analytics)
public:
    static inline bool once = true;

    void Awake() override;
    void OnAppPause(bool isPaused) override;
};

}  // namespace mf
