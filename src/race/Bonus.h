#pragma once

#include "platform/core/Component.h"

namespace mf {

// The board of multiplier plates at the end of the track. The level data holds only the
// plate of multiplier 1; at its start the board copies it into the plates 2 … 25, each one
// plate height below the previous, labelled "x 2" … "x 25", in colours running round the hue
// circle.
class Bonus : public Component {
    MF_COMPONENT(Bonus)
public:
    static constexpr int BONUS_COUNT = 25;             // the highest multiplier
    static constexpr float PLATE_SPACING = 10.71427f;  // local y between two plates
    static constexpr float HUE_SPAN = 0.9f;            // the hues of plates 1 … 25 share this

    Ref<SceneNode> x1;  // the plate of multiplier 1

    static void Describe(FieldList& f);
    void Start() override;

    // The hue of plate `i` (1 … 25).
    static float PlateHue(int i) { return float(i - 1) * HUE_SPAN / float(BONUS_COUNT); }
};

}  // namespace mf
