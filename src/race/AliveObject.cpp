/*
 * Exposes a node reference and a method by name; calling the method activates that node, if set.
 */
#include "race/AliveObject.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"

namespace mf {

void AliveObject::Describe(FieldList& f) {
    f.Field("child", &AliveObject::child).Method("MakeAlive", &AliveObject::MakeAlive);
}

void AliveObject::MakeAlive() {
    if (child) child->SetActive(true);
}

}  // namespace mf
