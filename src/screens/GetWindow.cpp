#include "screens/GetWindow.h"

#include "platform/core/FieldList.h"

// Missing: the offer window itself (pages, prices, the rewarded and diamond handlers).

namespace mf {

void GetWindow::Describe(FieldList&) {}

}  // namespace mf
