#pragma once

#include "platform/core/Component.h"

namespace mf {

// Marks a build place of the home base: it opens from upgrade level `level`, and `portal` is
// the exit portal that belongs to it.
class BaseLevel : public Component {
    MF_COMPONENT(BaseLevel)
public:
    int level = 0;
    Ref<SceneNode> portal;

    static void Describe(FieldList& f);
};

}  // namespace mf
