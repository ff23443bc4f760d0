/*
 * Registers the build place's `level` and `portal` by name with the field list.
 */
#include "race/BaseLevel.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"

namespace mf {

void BaseLevel::Describe(FieldList& f) {
    f.Field("level", &BaseLevel::level).Field("portal", &BaseLevel::portal);
}

}  // namespace mf
