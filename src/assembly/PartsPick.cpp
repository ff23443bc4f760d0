#include "assembly/PartsPick.h"

#include "platform/core/FieldList.h"

// Missing: the assembly screen (part lists, strip, exchanges, set-up and game start).

namespace mf {

void PartsPick::Describe(FieldList&) {}

}  // namespace mf
