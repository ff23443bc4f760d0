#include "race/Bonus.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldList.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Renderer.h"
#include "platform/looks/TextLabel3D.h"

#include <string>

namespace mf {

void Bonus::Describe(FieldList& f) {
    f.Field("x1", &Bonus::x1);
}

void Bonus::Start() {
    SceneNode* plate = x1.get();
    if (!plate) return;
    const Renderer* renderer = plate->GetComponentInChildren<Renderer>(true);
    const std::shared_ptr<Material> shared = renderer ? renderer->SharedMaterial() : nullptr;
    const glm::vec4 colour = shared ? shared->color : glm::vec4(1.0f);
    const glm::vec3 hsv = RgbToHsv(glm::vec3(colour));

    Engine& engine = Engine::Current();
    for (int i = 2; i <= BONUS_COUNT; ++i) {
        SceneNode* copy = engine.Instantiate(*plate, plate->Parent(), /*keepWorldPose=*/false);
        if (!copy) continue;
        copy->SetLocalScale(plate->LocalScale());
        copy->SetLocalRotation(plate->LocalRotation());
        copy->SetLocalPosition(plate->LocalPosition() +
                               glm::vec3(0.0f, float(1 - i) * PLATE_SPACING, 0.0f));
        copy->SetName("X" + std::to_string(i));
        // A board standing on its own plate is copied with it: the copy must make no plates.
        for (Bonus* inner : copy->GetComponentsInChildren<Bonus>(true)) inner->x1 = nullptr;
        if (auto* label = copy->GetComponentInChildren<TextLabel3D>(true))
            label->text = "x " + std::to_string(i);
        if (auto* r = copy->GetComponentInChildren<Renderer>(true)) {
            // Each plate its own colour: the copies share x1's material until they take one.
            if (std::shared_ptr<Material> own = r->OwnMaterial(0))
                own->color = glm::vec4(HsvToRgb(PlateHue(i), hsv.y, hsv.z), colour.a);
        }
        copy->SetActive(true);
    }
}

}  // namespace mf
