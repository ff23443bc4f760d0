#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace mf {

class Material;

// A rainbow whose colour runs round the hue circle every ten seconds, for as long as it
// stands, keeping the saturation and value its material had at the start.
class Rainbow : public Component {
    MF_COMPONENT(Rainbow)
public:
    static constexpr double HUE_CYCLE = 10.0;  // seconds for one round of the hue circle

    std::shared_ptr<Material> mat;  // changed in place: everything showing it changes with it
    float s = 1.0f;                 // saturation and value of the colour, taken at the start
    float v = 1.0f;

    static void Describe(FieldList& f);
    void Start() override;
    void Update() override;

    // The hue shown now, in [0, 1).
    float Hue() const { return float(elapsed_ / HUE_CYCLE); }

private:
    void Show();
    double elapsed_ = 0.0;  // seconds into the current round
};

}  // namespace mf
