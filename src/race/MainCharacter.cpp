/*
 * Moves the player's racer each frame in the way its state string names, then lets the camera rig
 * follow. Racing steps along the node's facing, with sideways steering from a lane, a finger or
 * the keyboard axis; walking in the base follows the joystick or the pointer. Start has to run
 * before the first Update, since it finds the mover, animator and rig and measures the camera
 * offset and the distance to the finish. Other code changes the behaviour by setting state,
 * through methods such as RaceStarted and BaseMove.
 */
#include "race/MainCharacter.h"

#include "game/Singleton.h"

#include <string_view>

#include "assembly/PartsPick.h"
#include "base/PlayerBase.h"
#include "game/Powers.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/looks/Camera.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "race/Bot.h"
#include "race/Joystick.h"
#include "screens/HUD.h"

namespace mf {

namespace {

// An easing factor of one frame: never past the target, however long the frame.
float Ease(float factor) {
    // With the knob's factor of 5 per second, a frame of 0.2 seconds or longer gives 1 and lands
    // on the target.
    return std::min(factor, 1.0f);
}

// Farthest the knob gets from the ring's centre, in the knob's local units.
constexpr float KNOB_RADIUS = 18.5f;
constexpr float KNOB_EASE = 5.0f;
constexpr float TURN_THRESHOLD = 0.025f;  // of the screen height: shorter drags walk straight
constexpr float TOUCH_WALK_BOOST = 2.15f;
// Applied to the finger's movement as a share of the screen width: a move of 1% of the width in
// one frame steers by 1.2.
constexpr float DRAG_STEER = 120.0f;
constexpr float AXIS_STEER = 1.25f;

}  // namespace

void MainCharacter::Awake() {
    Instance = this;
}

void MainCharacter::OnDestroy() {
    // Another racer may have registered itself already, and its entry must not be cleared.
    if (Instance.get() == this) Instance = nullptr;
}

void MainCharacter::Start() {
    // The main camera and its rig; a level without a camera keeps what its data names.
    if (Camera* c = Camera::Main()) {
        cam = c;
        cameraParent = c->Node().Parent();
    }
    controller_ = Node().GetComponent<CharacterMover>();
    animator_ = Node().GetComponentInChildren<Animator>(true);
    // Racer minus rig, so FollowWithCamera adds it to the rig's position to find where the racer
    // should be.
    if (SceneNode* rig = cameraParent.get()) cameraOffset = Node().Position() - rig->Position();
    if (SceneNode* finish = finishLine.get())
        distanceFromStart = glm::distance(Node().Position(), finish->Position());
    if (const PartsPick* parts = PartsPick::Instance.get(); parts && parts->scrollObject)
        targetPosition = parts->scrollObject->Position().x;
    if (SceneNode* m = mesh.get()) m->SetActive(false);
}

void MainCharacter::PickState() {
    state = "pick";
}

void MainCharacter::BaseMove() {
    state = "base";
}

void MainCharacter::BaseIdle() {
    SetAnimationState("Idle");
    // The empty state matches no row in Update, so the racer stands still while the camera goes on
    // following.
    state = "";
}

void MainCharacter::ResetOnce() {
    // Makes the next touch frame in the base count as a fresh start even if the finger is already
    // down, and hides the home tutorial.
    once = true;
}

void MainCharacter::RaceStarted() {
    SetAnimationState("Run");
    state = "race";
    PlayWindEffect();
    Bot::OnRaceStarted();
}

// What each state does in a frame; states not listed ("countdown", "punch", "hack", "null",
// "newParts", "home", "") do nothing.
void MainCharacter::Update() {
    using Behaviour = void (MainCharacter::*)(float);
    struct Row {
        std::string_view state;
        Behaviour behaviour;
    };
    // States are compared whole here, so "walk" does not match a longer name that contains it. The
    // three race states share one behaviour and differ in SteeringTerm.
    static constexpr Row TABLE[] = {
        {"race", &MainCharacter::RaceMovement}, {"walk", &MainCharacter::RaceMovement},
        {"gate", &MainCharacter::RaceMovement}, {"disableControls", &MainCharacter::RunOut},
        {"base", &MainCharacter::BaseWalking},
        {"pick", &MainCharacter::PickInput},
        {"packPick", &MainCharacter::PacketPickInput},
        {"packet", &MainCharacter::PacketOpening},
        {"packetHome", &MainCharacter::HomePacketOpening},
    };
    const float dt = Time::deltaTime;
    for (const Row& row : TABLE) {
        if (row.state != state) continue;
        (this->*row.behaviour)(dt);
        // A behaviour may change state; without leaving the loop, a later row could match the new
        // state and run in the same frame.
        break;
    }
    // Runs in every state, and after the movement so that the rig eases towards this frame's
    // position.
    FollowWithCamera(dt);
}

// Returns a sideways amount that RaceMovement multiplies by walkSpeed and dt. In a lane it is the
// remaining distance, so the pull weakens on approach: 2 units away at speed 5.7 and a frame of
// 0.02 s moves the racer 0.228 units.
float MainCharacter::SteeringTerm() {
    if (state == "walk" || state == "gate") {
        // A lane state without a lane (never set by the contacts) holds the racer's line
        // rather than pulling it two thousand units aside.
        return HasLaneTarget() ? bridgePosition - Node().Position().x : 0.0f;
    }
    float c = 0.0f;
    if (Input::touchCount > 0) {
        const Touch touch = Input::GetTouch(0);
        const float x = touch.position.x / float(Screen::width);
        if (touch.phase == TouchPhase::Moved) c = (x - fingerPosition) * DRAG_STEER;
        // Stored in every touch phase, so the first Moved frame measures from where the finger
        // came down and not from the previous touch.
        fingerPosition = x;
    }
    // Replaces the touch steering on Windows, even when the axis reads 0.
    if (SystemInfo::OnWindows()) c = Input::GetAxis("Horizontal") * AXIS_STEER;
    return c;
}

void MainCharacter::RaceMovement(float dt) {
    const glm::vec3 facing = Node().Forward();
    moveDirection = {facing.x, gravity, facing.z};
    const float c = SteeringTerm();
    // Gravity is a constant direction scaled by walkSpeed, so falling does not speed up over time;
    // flySpeed is added as plain units per second. Steering acts along world x, whatever the
    // facing.
    const glm::vec3 step{(c + moveDirection.x) * walkSpeed * dt,
                         (moveDirection.y * walkSpeed + flySpeed) * dt,
                         moveDirection.z * walkSpeed * dt};
    if (CharacterMover* mover = controller_.get())
        mover->Move(step);
    else
        Node().Translate(step);
    if (!Contains(animState, "Punch")) AlignToSurface();
    ReportProgress();
}

// Tilts just the model to the ground below; the node keeps its rotation, so the running direction
// does not change with the slope.
void MainCharacter::AlignToSurface() {
    SceneNode* body = mesh.get();
    if (!body) return;
    RaycastHit hit;
    const glm::vec3 down = -Node().Up();
    if (!Physics::Raycast(Node().Position(), down, Physics::INFINITE_DISTANCE, hit,
                          Physics::DEFAULT_RAYCAST_LAYERS, false))
        return;
    const glm::vec3 along = ProjectOnPlane(Node().Forward(), hit.normal);
    if (glm::length(along) < DIRECTION_EPSILON) return;  // facing straight into the surface
    const float target = WrapAngle(EulerFromQuat(LookRotation(along, hit.normal)).x);
    const glm::vec3 angles = body->EulerAngles();
    const float current = WrapAngle(angles.x);
    // Eases by the fixed step, not the frame time: with a step of 0.02 s, each call covers a tenth
    // of the remaining angle.
    const float pitch = current + (target - current) * Ease(Time::fixedDeltaTime * 5.0f);
    body->SetEulerAngles({pitch, angles.y, angles.z});
}

void MainCharacter::ReportProgress() {
    HUD* hud = HUD::Instance.get();
    SceneNode* finish = finishLine.get();
    // A racer that started at the finish has no distance to measure progress by.
    if (!hud || !finish || !(distanceFromStart > 0.0f)) return;
    const float d = glm::distance(Node().Position(), finish->Position());
    // One unit from the finish counts as complete. With a start distance of 100, being 51 away
    // gives 1 - 50 / 100 = 0.5.
    hud->UpdateProgress(1.0f - std::abs(d - 1.0f) / distanceFromStart);
}

// The step of RaceMovement without steering, surface tilt or progress report.
void MainCharacter::RunOut(float dt) {
    const glm::vec3 facing = Node().Forward();
    moveDirection = {facing.x, gravity, facing.z};
    const glm::vec3 step =
        glm::vec3(facing.x * walkSpeed, gravity * walkSpeed + flySpeed, facing.z * walkSpeed) * dt;
    if (CharacterMover* mover = controller_.get())
        mover->Move(step);
    else
        Node().Translate(step);
    if (PlayerBase* base = PlayerBase::Instance.get()) base->RotatePins();
}

void MainCharacter::ShowJoystick(bool shown) {
    if (Joystick* stick = Joystick::Instance.get()) stick->Node().SetActive(shown);
}

void MainCharacter::BaseWalking(float dt) {
    // Touch is tested first, so a finger that is also reported as a mouse button moves the racer
    // once.
    if (Input::touchCount > 0)
        BaseWalkingByTouch(dt);
    else if (Input::GetMouseButton(0))
        BaseWalkingByMouse(dt);
    else {
        if (Animator* a = animator_.get()) a->SetBool("Run", false);
        ShowJoystick(false);
    }
    if (PlayerBase* base = PlayerBase::Instance.get()) base->RotatePins();
}

void MainCharacter::BaseWalkingByTouch(float dt) {
    const Touch touch = Input::GetTouch(0);
    Joystick* stick = Joystick::Instance.get();
    Image* ring = stick ? stick->joystick.get() : nullptr;
    Image* knob = stick ? stick->handle.get() : nullptr;
    // This frame sets the drag's origin and centres the knob; walking starts with the next one.
    if (touch.phase == TouchPhase::Began || once) {
        if (Animator* a = animator_.get()) a->SetBool("Run", true);
        startTouch = {touch.position.x, touch.position.y, 0.0f};
        if (once) {
            if (HUD* hud = HUD::Instance.get()) hud->HideHomeTutorial();
            once = false;
        }
        ShowJoystick(true);
        if (ring) ring->Node().SetPosition(startTouch);
        if (knob) knob->Node().SetLocalPosition({0.0f, 0.0f, knob->Node().LocalPosition().z});
        return;
    }
    const glm::vec2 p = touch.position;
    const glm::vec2 drag = p - glm::vec2(startTouch);
    glm::vec2 a{0.0f};
    if (knob) a = glm::vec2(knob->Node().LocalPosition());
    // The knob eases towards the drag, then is held inside the ring. With a frame of 0.02 s and a
    // drag of 100, it goes from 0 to 10, then to 19, which is cut to 18.5.
    const glm::vec2 k = ClampLength(a + (drag - a) * Ease(KNOB_EASE * dt), KNOB_RADIUS);
    if (knob) knob->Node().SetLocalPosition({k.x, k.y, knob->Node().LocalPosition().z});
    // On a screen 1080 pixels high the drag must exceed 27 pixels to turn the racer; below that it
    // still walks, keeping its facing.
    if (glm::length(drag) / float(Screen::height) > TURN_THRESHOLD) {
        const glm::vec3 at = Node().Position();
        // Knob right and up become world x and z. The target has the racer's own height, so the
        // turn stays level.
        const glm::vec3 to{at.x + k.x, at.y, at.z + k.y};
        Node().SetRotation(LookAtYaw(at, to, Node().Rotation()));
    }
    const glm::vec3 f = mesh ? mesh->Forward() : Node().Forward();
    // The -1 presses the racer to the ground but also takes part in the normalising: with a level
    // facing, about 0.71 of the speed remains horizontal.
    const glm::vec3 step =
        Normalized(glm::vec3(f.x, -1.0f, f.z)) * BASE_SPEED * TOUCH_WALK_BOOST * dt;
    if (CharacterMover* mover = controller_.get())
        mover->Move(step);
    else
        Node().Translate(step);
}

void MainCharacter::BaseWalkingByMouse(float dt) {
    const glm::vec2 pointer = Input::mousePosition;
    if (Input::GetMouseButtonDown(0)) {
        if (Animator* a = animator_.get()) a->SetBool("Run", true);
        startTouch = {pointer.x, pointer.y, 0.0f};
    }
    CharacterMover* mover = controller_.get();
    auto move = [&](const glm::vec3& step) {
        if (mover)
            mover->Move(step);
        else
            Node().Translate(step);
    };
    RaycastHit hit;
    if (Camera* c = cam.get(); c && Physics::RaycastFromScreen(*c, pointer, hit)) {
        // Takes x and z from the hit and keeps newPosition's own height.
        newPosition = {hit.point.x, newPosition.y, hit.point.z};
        // Normalized gives zero for a point right under the racer: no step, no NaN.
        move(Normalized(newPosition - Node().Position()) * BASE_SPEED * dt);
        // Turns the model, while the touch walk turns the node.
        if (SceneNode* body = mesh.get()) {
            const glm::vec3 from = body->Position();
            body->SetRotation(
                LookAtYaw(from, {newPosition.x, from.y, newPosition.z}, body->Rotation()));
        }
    }
    if (once) {
        if (HUD* hud = HUD::Instance.get()) hud->HideHomeTutorial();
        once = false;
    }
    const glm::vec3 f = mesh ? mesh->Forward() : Node().Forward();
    // A second step along the model's new facing, with the downward part that holds it to the
    // ground. It is taken even when the ray hits nothing.
    move(Normalized(glm::vec3(f.x, -1.0f, f.z)) * BASE_SPEED * dt);
}

// The rig keeps the racer at the start offset in height and depth and centres it sideways.
// The x test against the offset's z and the height step taken twice are the tuned feel.
void MainCharacter::FollowWithCamera(float dt) {
    SceneNode* rig = cameraParent.get();
    if (!rig) return;
    const glm::vec3 p = Node().Position();
    glm::vec3 r = rig->Position();
    // For a frame of 0.02 s this is 4% of the height gap; both steps together make 8%.
    const float dy = (p.y - (r.y + cameraOffset.y)) * Ease(dt * 2.0f);
    r = {r.x, r.y + dy, r.z + (p.z - (r.z + cameraOffset.z)) * Ease(dt * 12.0f)};
    rig->SetPosition(r);
    // With no sideways step to take, the second height step is left out as well.
    if (r.x == p.x + cameraOffset.z) return;
    r = {r.x + (p.x - r.x) * Ease(dt * 7.5f), r.y + dy, r.z};
    rig->SetPosition(r);
}

}  // namespace mf
