#pragma once

#include "platform/core/Component.h"

namespace mf {

// Something in the base that comes alive when its building is finished: `child` stays
// hidden until then (a person's node, an animal, a fountain's water).
class AliveObject : public Component {
    MF_COMPONENT(AliveObject)
public:
    Ref<SceneNode> child;

    static void Describe(FieldList& f);
    // Shows `child`.
    void MakeAlive();
};

}  // namespace mf
