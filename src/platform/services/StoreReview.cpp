/*
 * Keeps one store identifier per platform and counts the review requests made while reviews are
 * supported, without showing a prompt.
 */
#include "platform/services/StoreReview.h"

namespace mf {

void LocalStoreReview::SetAppIdentifier(const StoreIdentifier& id) {
    for (StoreIdentifier& known : identifiers_) {
        if (known.platform != id.platform) continue;
        known = id;
        return;
    }
    identifiers_.push_back(id);
}

void LocalStoreReview::RequestReview() {
    if (supported_) ++requests_;
}

}  // namespace mf
