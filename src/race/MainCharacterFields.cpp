/*
 * Registers the racer's fields and methods under text names, pairing each string with a pointer to
 * the member itself. The listed fields include the state that packet opening and the assembly
 * screen pass between frames, such as `state`, `currentPacket`, `fingerPosition` and `swipeSpeed`.
 * Describe adds the fields first and then the methods, all to the one FieldList it is given. It
 * works on member pointers alone, so no racer object is read or changed.
 */
#include "race/MainCharacter.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/SkinnedRenderer.h"
#include "race/Wall.h"

namespace mf {

// Defined here, the constructor is compiled with the camera, mesh, particle, renderer and Wall
// headers in view. It sets nothing beyond the members' own initialisers.
MainCharacter::MainCharacter() = default;

void MainCharacter::Describe(FieldList& f) {
    // Each string repeats its member's spelling exactly, "curentWall" included. The compiler
    // checks the pointer but not the string, so renaming a member leaves the old text name behind
    // unless it is edited too. Order inside some lists matters: TurnFlap opens `packetBones` and
    // `packetHomeBones` by index, one flap after another, and OpenPacket reads `parts0`, `parts1`
    // and `parts2` with the same index.
    f.Field("once", &MainCharacter::once)
        .Field("autoMove", &MainCharacter::autoMove)
        .Field("canBuild", &MainCharacter::canBuild)
        .Field("onPlace", &MainCharacter::onPlace)
        .Field("moved", &MainCharacter::moved)
        .Field("touchPosition", &MainCharacter::touchPosition)
        .Field("cam", &MainCharacter::cam)
        .Field("animObject", &MainCharacter::animObject)
        .Field("mesh", &MainCharacter::mesh)
        .Field("inGameCharacter", &MainCharacter::inGameCharacter)
        .Field("headItems", &MainCharacter::headItems)
        .Field("bodyItems", &MainCharacter::bodyItems)
        .Field("handsItemsR", &MainCharacter::handsItemsR)
        .Field("handsItemsL", &MainCharacter::handsItemsL)
        .Field("legsItemsR", &MainCharacter::legsItemsR)
        .Field("legsItemsL", &MainCharacter::legsItemsL)
        .Field("parts0", &MainCharacter::parts0)
        .Field("parts1", &MainCharacter::parts1)
        .Field("parts2", &MainCharacter::parts2)
        .Field("meshes", &MainCharacter::meshes)
        .Field("finishLine", &MainCharacter::finishLine)
        .Field("cameraParent", &MainCharacter::cameraParent)
        .Field("rotObject", &MainCharacter::rotObject)
        .Field("collectibleBricks", &MainCharacter::collectibleBricks)
        .Field("walkSpeed", &MainCharacter::walkSpeed)
        .Field("flySpeed", &MainCharacter::flySpeed)
        .Field("gravity", &MainCharacter::gravity)
        .Field("fingerPosition", &MainCharacter::fingerPosition)
        .Field("distanceFromStart", &MainCharacter::distanceFromStart)
        .Field("swipeSpeed", &MainCharacter::swipeSpeed)
        .Field("add", &MainCharacter::add)
        .Field("bridgePosition", &MainCharacter::bridgePosition)
        .Field("state", &MainCharacter::state)
        .Field("animState", &MainCharacter::animState)
        .Field("cameraOffset", &MainCharacter::cameraOffset)
        .Field("moveDirection", &MainCharacter::moveDirection)
        .Field("startTouch", &MainCharacter::startTouch)
        .Field("newPosition", &MainCharacter::newPosition)
        .Field("targetPosition", &MainCharacter::targetPosition)
        .Field("windEffect", &MainCharacter::windEffect)
        .Field("cloudsEffect", &MainCharacter::cloudsEffect)
        .Field("curentWall", &MainCharacter::curentWall)
        .Field("packet", &MainCharacter::packet)
        .Field("packetPickBg", &MainCharacter::packetPickBg)
        .Field("packetPicks", &MainCharacter::packetPicks)
        .Field("packetBones", &MainCharacter::packetBones)
        .Field("packetHome", &MainCharacter::packetHome)
        .Field("packetHomeBones", &MainCharacter::packetHomeBones)
        .Field("currentPacket", &MainCharacter::currentPacket)
        .Field("moveMin", &MainCharacter::moveMin)
        .Field("moveMax", &MainCharacter::moveMax)
        .Field("currentPortal", &MainCharacter::currentPortal)
        .Field("brickStartPositions", &MainCharacter::brickStartPositions);
    // Only these methods get a text name here; the input steps, such as PickInput and
    // PacketOpening, are not among them. ShowHomePack can be called by itself: it sets
    // `currentPacket` to 0 and closes the flaps before it switches `state` to "packetHome".
    f.Method("PickState", &MainCharacter::PickState)
        .Method("BaseMove", &MainCharacter::BaseMove)
        .Method("BaseIdle", &MainCharacter::BaseIdle)
        .Method("ResetOnce", &MainCharacter::ResetOnce)
        .Method("RaceStarted", &MainCharacter::RaceStarted)
        .Method("ShowCharacter", &MainCharacter::ShowCharacter)
        .Method("GameOver", &MainCharacter::GameOver)
        .Method("ShowPortal", &MainCharacter::ShowPortal)
        .Method("HidePortal", &MainCharacter::HidePortal)
        .Method("PlayWindEffect", &MainCharacter::PlayWindEffect)
        .Method("ShowPickedBricks", &MainCharacter::ShowPickedBricks)
        .Method("ShowExtraPickedBricks", &MainCharacter::ShowExtraPickedBricks)
        .Method("ShowExtraPickedBricks25", &MainCharacter::ShowExtraPickedBricks25)
        .Method("HideBrick", &MainCharacter::HideBrick)
        .Method("ShowHomePack", &MainCharacter::ShowHomePack);
}

}  // namespace mf
