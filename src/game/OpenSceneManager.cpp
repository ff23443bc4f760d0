/*
 * Loads a scene through the current engine, named either by the caller or by the `sceneName`
 * field.
 */
#include "game/OpenSceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldList.h"

namespace mf {

void OpenSceneManager::Describe(FieldList& f) {
    f.Field("sceneName", &OpenSceneManager::sceneName)
        .Method("OpenScene", &OpenSceneManager::OpenNamedScene);
}

void OpenSceneManager::OpenScene(const std::string& name) {
    Engine::Current().LoadScene(name);
}

}  // namespace mf
