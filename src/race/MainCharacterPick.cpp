#include "race/MainCharacter.h"

#include <cmath>
#include <string_view>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PreviewFrame.h"
#include "platform/core/Application.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneNode.h"
#include "platform/input/Input.h"
#include "platform/looks/Camera.h"
#include "platform/physics/Physics.h"
#include "screens/HUD.h"

// The assembly screen's input, run while the racer's state is "pick": the strip is dragged
// sideways, coasts after a swipe, glides to centre the previewed part, and a tap on a part
// starts its exchange.

namespace mf {

namespace {

constexpr float TAP_DRAG = 0.05f;     // a touch that dragged less than this is a tap
constexpr float DRAG_FACTOR = 35.0f;  // of the finger's change as a fraction of the width
constexpr float SWIPE_MAX = 10.0f;    // pixels per frame that scale a drag at most
constexpr float COAST_MAX = 12.0f;
constexpr float COAST_MIN = 2.0f;       // below this the coasting ends and the glide begins
constexpr float COAST_DECAY = 20.0f;    // per second
constexpr float GLIDE_SPEED = 8.0f;     // units per second towards the target
constexpr float SNAP_DISTANCE = 0.25f;  // within this the strip snaps onto the target

// A tap on a part: the slot's pick-node word, its part count, the exchange and the bars.
struct PickSlot {
    std::string_view word;
    int count;
    bool (PartsPick::*tryMove)(int);
    void (PartsPick::*setProperties)(PartProperties*);
};

// In the order the words are tested.
constexpr PickSlot PICK_SLOTS[] = {
    {"PickHead", PartsPick::HEADS_COUNT, &PartsPick::TryMoveHead, &PartsPick::SetPropertiesHead},
    {"PickBody", PartsPick::BODIES_COUNT, &PartsPick::TryMoveBody, &PartsPick::SetPropertiesBody},
    {"PickHands", PartsPick::HANDS_COUNT, &PartsPick::TryMoveHands, &PartsPick::SetPropertiesHand},
    {"PickLegs", PartsPick::LEGS_COUNT, &PartsPick::TryMoveLegs, &PartsPick::SetPropertiesLeg},
};

}  // namespace

void MainCharacter::HidePickTutorialOnce() {
    if (!once) return;
    once = false;
    if (HUD* hud = HUD::Instance.get()) hud->HidePickTutorial();
}

bool MainCharacter::PickTapped(glm::vec2& pointer) const {
    if (Input::touchCount > 0) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Ended && std::abs(moved) < TAP_DRAG) {
            pointer = touch.position;
            return true;
        }
    }
    if (SystemInfo::OnWindows() && Input::GetMouseButtonDown(0)) {
        pointer = Input::mousePosition;
        return true;
    }
    return false;
}

void MainCharacter::PickTap(glm::vec2 pointer) {
    PartsPick* parts = PartsPick::Instance.get();
    Camera* camera = cam ? cam.get() : Camera::Main();
    RaycastHit hit;
    if (camera && Physics::RaycastFromScreen(*camera, pointer, hit) && hit.node) {
        const std::string name = hit.node->Name();
        PartProperties* record = hit.node->GetComponent<PartProperties>();
        bool applied = false;
        if (Contains(name, "Special")) {
            if (HUD* hud = HUD::Instance.get()) hud->CallShowLuckyWheel();
            state = "";
            applied = true;
        } else {
            for (const PickSlot& slot : PICK_SLOTS) {
                if (!Contains(name, slot.word)) continue;
                applied = true;
                for (int k = 0; k < slot.count && parts; ++k) {
                    if (!Contains(name, std::string(slot.word) + std::to_string(k))) continue;
                    if ((parts->*slot.tryMove)(k)) (parts->*slot.setProperties)(record);
                    break;
                }
                break;
            }
        }
        if (applied) HidePickTutorialOnce();
    }
    if (!parts || !parts->transforming) {
        if (PreviewFrame* frame = PreviewFrame::Instance.get()) frame->ShowFrame();
    }
}

void MainCharacter::PickInput(float dt) {
    glm::vec2 pointer{0.0f};
    if (PickTapped(pointer)) {
        PickTap(pointer);
        return;
    }
    PartsPick* parts = PartsPick::Instance.get();
    if (parts && parts->transforming) return;
    PreviewFrame* frame = PreviewFrame::Instance.get();

    float h = 0.0f;
    float x = 0.0f;
    if (Input::touchCount == 0) {
        if (SystemInfo::OnWindows()) {
            h = Input::GetAxis("Horizontal");
            if (h != 0.0f) {
                HidePickTutorialOnce();
                autoMove = false;
                if (frame) frame->ShowFrame();
            } else {
                autoMove = true;
            }
        } else {
            moved = 0.0f;
            if (frame && frame->previewProperty) targetPosition = -frame->previewProperty->target;
            autoMove = true;
        }
    } else {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Moved) {
            HidePickTutorialOnce();
            x = touch.position.x;
            h = (x / float(Screen::width) - fingerPosition) * DRAG_FACTOR;
            if (frame) frame->ShowFrame();
            autoMove = false;
        } else {
            if (touch.phase == TouchPhase::Began) touchPosition = touch.position.x;
            autoMove = false;
        }
        fingerPosition = touch.position.x / float(Screen::width);
    }

    SceneNode* strip = parts ? parts->scrollObject.get() : nullptr;
    if (!strip) return;
    const glm::vec3 s = strip->Position();
    if (h == 0.0f) {
        if (swipeSpeed > COAST_MIN) {
            swipeSpeed = Clamp(swipeSpeed - COAST_DECAY * dt, 0.0f, COAST_MAX);
            strip->SetPosition({Clamp(s.x + add * swipeSpeed, moveMin, moveMax), s.y, s.z});
            moved += std::abs(add);
        } else if (std::abs(s.x - targetPosition) > SNAP_DISTANCE) {
            if (autoMove) {
                // Never past the target, however long the frame: a long frame would otherwise
                // overshoot by more than the snap distance and swing to and fro for ever.
                const float remaining = targetPosition - s.x;
                const float stepLength = std::min(GLIDE_SPEED * dt, std::abs(remaining));
                strip->SetPosition({s.x + std::copysign(stepLength, remaining), s.y, s.z});
                if (frame) frame->canCollideP = false;
            }
        } else if (autoMove) {
            strip->SetPosition({targetPosition, s.y, s.z});
            if (frame) frame->canCollideP = true;
        }
        return;
    }
    add = h * dt;
    swipeSpeed = Clamp(std::abs(x - touchPosition), 0.0f, SWIPE_MAX);
    touchPosition = x;
    strip->SetPosition({Clamp(s.x + add * swipeSpeed, moveMin, moveMax), s.y, s.z});
    moved += std::abs(add);
}

}  // namespace mf
