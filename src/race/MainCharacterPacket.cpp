// Packet opening: the first level's choice of three packets, the flaps dragged open one after
// another, the reveal of the packet's parts before the assembly screen, and the home base's
// own packet.

#include "race/MainCharacter.h"

#include <string>
#include <string_view>

#include "assembly/PartsPick.h"
#include "base/PlayerBase.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/looks/Camera.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "screens/HUD.h"

namespace mf {
namespace {

void Show(SceneNode* node, bool shown) {
    if (node) node->SetActive(shown);
}

template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].get() : nullptr;
}

void ShowOpenPacketText(bool shown) {
    if (HUD* hud = HUD::Instance.get())
        if (Text* label = hud->Label("OpenPacketText")) label->Node().SetActive(shown);
}

// The first slot of a renderer takes `material`; the other slots stay.
void SetFirstMaterial(Renderer* renderer, const std::shared_ptr<Material>& material) {
    if (!renderer) return;
    std::vector<std::shared_ptr<Material>> list = renderer->materials;
    if (list.empty())
        list.push_back(material);
    else
        list[0] = material;
    renderer->SetMaterials(std::move(list));
}

}  // namespace

// --- the first level's choice of three packets ----------------------------------------------

// A touch that ends on a packet picks it; on Windows a mouse press does.
void MainCharacter::PacketPickInput(float) {
    glm::vec2 pointer{0.0f};
    bool tapped = false;
    if (Input::touchCount > 0 && Input::GetTouch(0).phase == TouchPhase::Ended) {
        pointer = Input::GetTouch(0).position;
        tapped = true;
    } else if (SystemInfo::OnWindows() && Input::GetMouseButtonDown(0)) {
        pointer = Input::mousePosition;
        tapped = true;
    }
    Camera* camera = Camera::Main();
    if (!tapped || !camera) return;
    RaycastHit hit;
    if (!Physics::RaycastFromScreen(*camera, pointer, hit)) return;
    const SceneNode* node = hit.node.get();
    if (!node || !Contains(node->Name(), "PacketPick")) return;
    for (int k = 0; k < PACKET_PICKS; ++k) {
        if (!Contains(node->Name(), std::to_string(k))) continue;
        PartPick(k);
        return;
    }
}

// An index that names no packet of the level leaves the choice open.
void MainCharacter::PartPick(int index) {
    if (state == "null") return;
    if (index < 0 || index >= PACKET_PICKS || !At(packetPicks, index)) return;
    state = "null";
    StartTask(MovePacks(index));
}

// The two packets not chosen fly off, one away from the camera and one past it, while the
// chosen one comes to the packet's place; then the camera narrows and the packet takes over.
FrameTask MainCharacter::MovePacks(int chosen) {
    if (HUD* hud = HUD::Instance.get()) hud->HideText("ChoosePacketText");
    static constexpr int OTHERS[PACKET_PICKS][2] = {{2, 1}, {0, 2}, {0, 1}};
    const Ref<SceneNode> picked = At(packetPicks, chosen);
    const Ref<SceneNode> away = At(packetPicks, OTHERS[chosen][0]);
    const Ref<SceneNode> past = At(packetPicks, OTHERS[chosen][1]);
    const glm::vec3 fly{0.0f, 0.0f, PACKS_FLY_DISTANCE};
    const glm::vec3 awayFrom = away ? away->Position() : glm::vec3(0.0f);
    const glm::vec3 pastFrom = past ? past->Position() : glm::vec3(0.0f);
    const glm::vec3 pickedFrom = picked ? picked->Position() : glm::vec3(0.0f);
    const glm::vec3 target = packet ? packet->Position() : pickedFrom;

    for (float elapsed = 0.0f; elapsed < PACKS_MOVE_TIME;) {
        co_await NextFrame();
        elapsed += Time::deltaTime;
        const float t = Clamp01(elapsed / PACKS_MOVE_TIME);
        if (SceneNode* n = away.get()) n->SetPosition(Lerp(awayFrom, awayFrom + fly, t));
        if (SceneNode* n = past.get()) n->SetPosition(Lerp(pastFrom, pastFrom - fly, t));
        const float half = PACKS_MOVE_TIME / 2.0f;
        if (SceneNode* n = picked.get(); n && elapsed > half)
            n->SetPosition(Lerp(pickedFrom, target, Clamp01((elapsed - half) / half)));
    }
    if (SceneNode* n = picked.get()) n->SetPosition(target);

    if (Camera* camera = Camera::Main()) {
        const Ref<Camera> narrowed = camera;
        const float from = camera->fieldOfView;
        for (float elapsed = 0.0f; elapsed < PACKS_MOVE_TIME;) {
            co_await NextFrame();
            elapsed += Time::deltaTime;
            if (Camera* c = narrowed.get())
                c->fieldOfView =
                    Lerp(from, PACKET_OPEN_FIELD_OF_VIEW, Clamp01(elapsed / PACKS_MOVE_TIME));
        }
        if (Camera* c = narrowed.get()) c->fieldOfView = PACKET_OPEN_FIELD_OF_VIEW;
    }

    if (SceneNode* p = packet.get()) {
        if (SceneNode* n = picked.get())
            if (const MeshRenderer* look = n->GetComponentInChildren<MeshRenderer>(true)) {
                const std::shared_ptr<Material> material = look->SharedMaterial();
                SetFirstMaterial(p->GetComponentInChildren<MeshRenderer>(true), material);
                SetFirstMaterial(p->GetComponentInChildren<SkinnedRenderer>(true), material);
            }
        p->SetActive(true);
        if (Animation* clips = p->GetComponent<Animation>()) clips->Stop();
        if (SceneNode* n = picked.get()) p->SetRotation(n->Rotation());
    }
    Show(packetPickBg.get(), false);
    for (const Ref<SceneNode>& pick : packetPicks) Show(pick.get(), false);
    if (HUD* hud = HUD::Instance.get()) hud->PackPicked();
    state = "packet";
}

// --- the flaps --------------------------------------------------------------------------------

// How far the finger went right since the last frame, scaled to a turn; a touch that moves
// hides the packet hint when `hint` is set.
float MainCharacter::PacketDrag(bool hint) {
    float h = 0.0f;
    HUD* hud = HUD::Instance.get();
    if (Input::touchCount > 0 && Input::GetTouch(0).phase == TouchPhase::Moved) {
        if (hint && hud) hud->HidePackTutorial();
        h = (Input::GetTouch(0).position.x / float(Screen::width) - fingerPosition) * FLAP_DRAG;
    } else if (SystemInfo::OnWindows()) {
        h = Input::GetAxis("Horizontal");
        if (hint && hud && h > 0.0f) hud->HidePackTutorial();
    }
    if (Input::touchCount > 0)
        fingerPosition = Input::GetTouch(0).position.x / float(Screen::width);
    return h;
}

// Turns the current flap by the drag. Dragging back past a closed flap returns to the one
// before; a flap that had reached its end before this frame hands over to the next one. An
// angle read back from a rotation can fall a hair short of the end, so the end is taken within
// a tolerance (a flap stopping at 59.99998 degrees would otherwise hold the packet shut). A
// flap missing from the level counts as open.
void MainCharacter::TurnFlap(const std::vector<Ref<SceneNode>>& bones, float h, float dt) {
    const int count = int(bones.size());
    if (currentPacket < 0 || currentPacket >= count) return;
    SceneNode* flap = bones[std::size_t(currentPacket)].get();
    if (!flap) {
        ++currentPacket;
        return;
    }
    const glm::vec3 angles = flap->LocalEulerAngles();
    const float b = angles.z > 180.0f ? angles.z - 360.0f : angles.z;
    const float turn = h * FLAP_TURN * dt;
    flap->SetLocalEulerAngles(
        {angles.x, angles.y, Clamp(turn + b, PACKET_ROT_MIN, PACKET_ROT_MAX)});
    if (turn < 0.0f && b <= PACKET_ROT_MIN)
        currentPacket = Clamp(currentPacket - 1, 0, count - 1);
    else if (b >= PACKET_ROT_MAX - FLAP_OPEN_TOLERANCE)
        ++currentPacket;
}

// The level's packet, state "packet": reaching the last flap opens it (the last flap is
// never turned).
void MainCharacter::PacketOpening(float dt) {
    if (currentPacket >= int(packetBones.size()) - 1) {
        state = "newParts";
        StartTask(OpenPacket());
        return;
    }
    TurnFlap(packetBones, PacketDrag(true), dt);
}

// The packet opens: the parts of the packet unlocked last show, a burst of confetti, the camera
// goes back to the assembly, and the assembly screen takes over.
FrameTask MainCharacter::OpenPacket() {
    if (HUD* hud = HUD::Instance.get()) hud->HideOpenPakcetText();
    if (SceneNode* p = packet.get())
        if (Animation* clips = p->GetComponent<Animation>()) clips->Play("PacketEnd");
    const Singleton* game = Singleton::Instance.get();
    int shown = game ? game->GetRewardIndex() - 1 : -1;
    if (shown < 0) shown = int(parts0.size()) - 1;
    // Entry 0 is left as the level has it. Each list is read within its own length.
    for (int i = 1; i < int(parts0.size()); ++i)
        for (const std::vector<Ref<SceneNode>>* parts : {&parts0, &parts1, &parts2})
            Show(At(*parts, i), i == shown);
    co_await Wait(PACKET_PARTS_TIME);

    Ref<SceneNode> burst;
    if (Camera* camera = Camera::Main())
        if (ParticleEffect* fx = camera->Node().GetComponentInChildren<ParticleEffect>()) {
            const SceneNode& from = fx->Node();
            SceneNode* copy = Engine::Current().Instantiate(from, nullptr, false);
            copy->SetPosition(from.Position());
            copy->SetRotation(from.Rotation());
            copy->SetLocalScale(from.LocalScale());
            if (ParticleEffect* played = copy->GetComponent<ParticleEffect>()) played->Play();
            burst = copy;
        }
    co_await Wait(PACKET_BURST_TIME);

    if (Camera* camera = Camera::Main())
        if (Animation* clips = camera->Node().GetComponent<Animation>())
            clips->Play("CamPacketEnd");
    if (PartsPick* parts = PartsPick::Instance.get()) {
        parts->ShowNewSymbol(shown);
        parts->ResetScroll();
    }
    co_await Wait(PACKET_CAMERA_TIME);

    Show(packet.get(), false);
    if (HUD* hud = HUD::Instance.get()) hud->ShowPartsPickUI();
    state = "pick";
    once = true;
    if (SceneNode* copy = burst.get()) Engine::Current().Destroy(copy);
}

// --- the home base's packet -------------------------------------------------------------------

void MainCharacter::ShowHomePack() {
    currentPacket = 0;
    for (const Ref<SceneNode>& bone : packetHomeBones)
        if (SceneNode* flap = bone.get()) {
            const glm::vec3 angles = flap->LocalEulerAngles();
            flap->SetLocalEulerAngles({angles.x, angles.y, 0.0f});
        }
    state = "packetHome";
    if (SceneNode* p = packetHome.get()) {
        p->SetActive(true);
        if (Animation* clips = p->GetComponent<Animation>()) clips->Play();
    }
    ShowOpenPacketText(true);
}

// State "packetHome": as the level's packet, but reaching the last flap opens it in the same
// frame, the turn of that flap still made, and the packet hint is left alone.
void MainCharacter::HomePacketOpening(float dt) {
    if (currentPacket >= int(packetHomeBones.size()) - 1) OnHomePackOpened();
    TurnFlap(packetHomeBones, PacketDrag(false), dt);
}

void MainCharacter::OnHomePackOpened() {
    if (PlayerBase* base = PlayerBase::Instance.get()) base->PackOpened();
    if (SceneNode* p = packetHome.get())
        if (Animation* clips = p->GetComponent<Animation>()) clips->Play("PacketHomeEnd");
    state = "home";
    ShowOpenPacketText(false);
}

}  // namespace mf
