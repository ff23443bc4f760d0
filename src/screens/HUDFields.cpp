/*
 * Ties names, written as strings, to member pointers of HUD, so that code holding a FieldList can
 * reach the screen's references, settings and button handlers by name. Describe is static: it
 * fills the list it is given, data members first and argument-free methods after them, and touches
 * no HUD instance. The class headers are included because HUD.h forward-declares Image, Text,
 * Sprite and the window types without defining them.
 */
#include "screens/HUD.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/GetWindow.h"
#include "screens/PickWindow.h"

namespace mf {

// The compiler checks each member pointer but not the string beside it, so after a rename the two
// have to be matched by hand, and data that uses the old string has to change with them. A new
// member stays out of the list until it is added here. buttonDict and textDict are left out, as
// registration fills them, and so are the statics Instance and abShowWarning.
void HUD::Describe(FieldList& f) {
    f.Field("progress", &HUD::progress)
        .Field("homeTutorial", &HUD::homeTutorial)
        .Field("pickTutorial", &HUD::pickTutorial)
        .Field("levelFinished", &HUD::levelFinished)
        .Field("gameOver", &HUD::gameOver)
        .Field("reward", &HUD::reward)
        .Field("home", &HUD::home)
        .Field("partUnlocked", &HUD::partUnlocked)
        .Field("luckyWheel", &HUD::luckyWheel)
        .Field("packTutorial", &HUD::packTutorial)
        .Field("newEpicPart", &HUD::newEpicPart)
        .Field("obstacleIcons", &HUD::obstacleIcons)
        .Field("obstaclePickedIcons", &HUD::obstaclePickedIcons)
        .Field("obstacleLowIcons", &HUD::obstacleLowIcons)
        .Field("propertiesObj", &HUD::propertiesObj)
        .Field("properties", &HUD::properties)
        .Field("propertiesGreen", &HUD::propertiesGreen)
        .Field("propertiesRed", &HUD::propertiesRed)
        .Field("pick", &HUD::pick)
        .Field("animals", &HUD::animals)
        .Field("animalsPool", &HUD::animalsPool)
        .Field("getBricks", &HUD::getBricks)
        .Field("getBricks25", &HUD::getBricks25)
        .Field("getCar", &HUD::getCar)
        .Field("cityUpgrade", &HUD::cityUpgrade)
        .Field("diamondReward", &HUD::diamondReward)
        .Field("brickReward", &HUD::brickReward)
        .Field("transition", &HUD::transition)
        .Field("warning", &HUD::warning)
        .Field("greenButton", &HUD::greenButton)
        .Field("greyButton", &HUD::greyButton)
        .Field("adRewardedState", &HUD::adRewardedState)
        .Field("adRewardedIndex", &HUD::adRewardedIndex)
        .Field("propertyValuesReal", &HUD::propertyValuesReal)
        .Field("propertyValuesGreen", &HUD::propertyValuesGreen)
        .Field("previousValues", &HUD::previousValues)
        .Field("blueColor", &HUD::blueColor)
        .Field("redColor", &HUD::redColor)
        .Field("transparentColor", &HUD::transparentColor)
        .Field("state", &HUD::state)
        .Field("askedOnStart", &HUD::askedOnStart)
        .Field("progressEvent", &HUD::progressEvent)
        .Field("raritySlider", &HUD::raritySlider)
        .Field("unlockedPartImage", &HUD::unlockedPartImage)
        .Field("getBricksCount", &HUD::getBricksCount);
    // Every method here returns void and takes no arguments. Handlers that need an index, such as
    // OnGetCarPressed, are absent from the list. The string has to keep the spelling of the
    // member, odd ones like HideOpenPakcetText included.
    f.Method("OnTapToPlayPressed", &HUD::OnTapToPlayPressed)
        .Method("OnDoneButtonPressed", &HUD::OnDoneButtonPressed)
        .Method("OnCloseButtonPressed", &HUD::OnCloseButtonPressed)
        .Method("OnClosePacketPressed", &HUD::OnClosePacketPressed)
        .Method("OnCommonPartsPressed", &HUD::OnCommonPartsPressed)
        .Method("OnEpicPartsPressed", &HUD::OnEpicPartsPressed)
        .Method("OnClaimButtonPressed", &HUD::OnClaimButtonPressed)
        .Method("OnGetPacketPressed", &HUD::OnGetPacketPressed)
        .Method("ShowPartSlider", &HUD::ShowPartSlider)
        .Method("HidePickTutorial", &HUD::HidePickTutorial)
        .Method("HidePackTutorial", &HUD::HidePackTutorial)
        .Method("ShowBaseTutorial", &HUD::ShowBaseTutorial)
        .Method("ShowDoneTutorial", &HUD::ShowDoneTutorial)
        .Method("PackPicked", &HUD::PackPicked)
        .Method("HideOpenPakcetText", &HUD::HideOpenPakcetText)
        .Method("ShowPartsPickUI", &HUD::ShowPartsPickUI)
        .Method("OnRewardedAdSuccess", &HUD::OnRewardedAdSuccess)
        .Method("OnAutoEquipButtonPressed", &HUD::OnAutoEquipButtonPressed)
        .Method("OnWarningStartPressed", &HUD::OnWarningStartPressed);
}

}  // namespace mf
