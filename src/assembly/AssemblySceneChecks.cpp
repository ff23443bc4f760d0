#include "assembly/AssemblySceneChecks.h"

#include <string>

#include "assembly/PreviewFrame.h"
#include "assembly/SideCheck.h"
#include "platform/core/SceneNode.h"
#include "platform/scene/SceneCheck.h"

namespace mf {
namespace {

// A tap on the strip casts the camera's ray and takes the first thing it hits: the preview
// frame's volume and the strip ends stand around and beside the parts, so on any layer the ray
// sees they would catch the tap meant for the part inside them.
template <class T>
void CheckDetectorsSkipRays(const SceneNode& root, const char* component,
                            SceneCheckReport& report) {
    for (const T* detector : root.GetComponentsInChildren<T>(true)) {
        const SceneNode& node = detector->Node();
        if (node.Layer() == Layers::IGNORE_RAYCAST) continue;
        report.Problem(&node, component, "",
                       "a volume that only detects lies on the layer \"Ignore Raycast\", so "
                       "that a tap's ray reaches the part; this one is on \"" +
                           std::string(Layers::Name(node.Layer())) + "\"");
    }
}

}  // namespace

void RegisterAssemblySceneChecks() {
    SceneChecks::Add("the assembly's detecting volumes let taps through",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         for (const auto& root : scene.roots) {
                             CheckDetectorsSkipRays<PreviewFrame>(*root, "PreviewFrame", report);
                             CheckDetectorsSkipRays<SideCheck>(*root, "SideCheck", report);
                         }
                     });
}

}  // namespace mf
