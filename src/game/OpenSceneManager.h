#pragma once

#include <string>

#include "platform/core/Component.h"

namespace mf {

// Opens a scene by name, for controls bound to it. A control binds the described operation
// "OpenScene", which opens `sceneName`.
class OpenSceneManager : public Component {
    MF_COMPONENT(OpenSceneManager)
public:
    std::string sceneName;

    static void Describe(FieldList& f);

    void OpenScene(const std::string& name);
    void OpenNamedScene() { OpenScene(sceneName); }
};

}  // namespace mf
