#include "race/Rainbow.h"

#include "platform/core/FieldList.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/looks/Material.h"

namespace mf {

void Rainbow::Describe(FieldList& f) {
    f.Field("mat", &Rainbow::mat).Field("s", &Rainbow::s).Field("v", &Rainbow::v);
}

void Rainbow::Start() {
    if (mat) {
        const glm::vec3 hsv = RgbToHsv(glm::vec3(mat->color));
        s = hsv.y;
        v = hsv.z;
    }
    elapsed_ = 0.0;
    Show();
}

void Rainbow::Update() {
    elapsed_ += Time::deltaTime;
    // A round ends at hue 1, which is red again, and the next starts from 0.
    while (elapsed_ >= HUE_CYCLE) elapsed_ -= HUE_CYCLE;
    Show();
}

void Rainbow::Show() {
    if (!mat) return;
    mat->color = glm::vec4(HsvToRgb(Hue(), s, v), mat->color.a);
}

}  // namespace mf
