/*
 * Makes the ad-loading window reachable through Instance when it is created, hides it, and shows
 * its loading part when an offer reports that it found no video.
 */
#include "services/AdLoading.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mf {

void AdLoading::Describe(FieldList& f) {
    f.Field("LoadingAd", &AdLoading::LoadingAd)
        .Field("NotReady", &AdLoading::NotReady)
        .Field("showAdButton", &AdLoading::showAdButton)
        .Field("closeButton", &AdLoading::closeButton)
        .Field("showAdText", &AdLoading::showAdText)
        .Field("loadingIcon", &AdLoading::loadingIcon)
        .Field("state", &AdLoading::state);
}

void AdLoading::Awake() {
    Instance = this;
    Node().SetActive(false);
}

void AdLoading::OnDestroy() {
    // A window created later has replaced Instance by then, and destroying the older one must not
    // clear the newer reference.
    if (Instance.get() == this) Instance = nullptr;
}

// Switches the two parts only; the window's own node, hidden in Awake, is not touched here.
void AdLoading::ShowAdLoading(std::string adState) {
    if (SceneNode* n = LoadingAd.get()) n->SetActive(true);
    if (SceneNode* n = NotReady.get()) n->SetActive(false);
    state = std::move(adState);
}

}  // namespace mf
