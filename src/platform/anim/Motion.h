#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/FrameTask.h"
#include "platform/core/Object.h"

namespace mf {

class Component;
class SceneNode;

// Whether a motion works on the world pose or on the pose relative to the parent.
enum class Space { WORLD, LOCAL };

// Timed motions: a node glides, grows, turns, fades, hides or goes away over game time.
//
// Each is a FrameTask. Start it on a component (`StartTask(Motion::MoveTo(...))`), and it
// belongs to that component like any task; or `co_await` it inside a sequence, which goes on
// when the motion ends. The node moved need not be the owner's.
//
// - The start value is read when the motion starts (not when the FrameTask is made). From the
//   next frame on it writes once per frame, after Update, the blend at t = elapsed / duration
//   of game time; in the first frame whose game time reaches the end it writes the exact
//   target and ends: the frame in which a Wait of the same length, started with it, ends.
//   A duration of 0 or less (or not a number) writes the target at once.
// - A hazard of that order: a sequence that starts a motion as a task of its own and then
//   waits the same time resumes before the motion's last write in that frame (tasks resume in
//   start order), so it would read the blend of the frame before. To read the target, await
//   the motion itself (the last of a phase's motions will do).
// - World targets go through the parent's matrix, so a world value read back may differ from
//   the target by rounding; local values are exact.
// - A motion ends quietly, writing nothing more, once its node (or component, for a fade) is
//   destroyed.
// - A new motion of the same kind on the same node (position, local or world alike; rotation;
//   scale; colour of one component; hiding; destroying) replaces the one that runs: the older
//   one stops without writing again. If the older one's end was already due in this frame
//   (its last write was only waiting for its turn among the tasks), it lands on its target
//   first, so that a sequence starting a phase's motions in the frame the previous phase ends
//   starts from where that phase put the node, whatever the order of the tasks.
// - Different kinds on one node run side by side (a brick rises, shrinks and turns at once).
namespace Motion {

// Position from the current one straight to `target`.
FrameTask MoveTo(Ref<SceneNode> node, glm::vec3 target, float duration, Space space = Space::WORLD);
// Local scale from the current one to `target`.
FrameTask ScaleTo(Ref<SceneNode> node, glm::vec3 target, float duration);
// Rotation from the current one to `target` by the component-wise quaternion blend,
// normalised (LerpRotation in Maths.h), which takes the short way round.
FrameTask TurnTo(Ref<SceneNode> node, glm::quat target, float duration, Space space = Space::WORLD);

// Colour from the current one to `colour`, of what the component draws with: the `color` field
// of an interface Image or Text, a SpriteRenderer or a TextLabel3D (any component describing a
// colour field named "color"), or the first material of a mesh or skinned renderer (its own
// copy, so that no other renderer changes). A component with no colour makes the motion end at
// once, changing nothing.
FrameTask FadeTo(Ref<Component> target, glm::vec4 colour, float duration);
// Alpha alone; red, green and blue stay as they were when the fade started.
FrameTask FadeAlphaTo(Ref<Component> target, float alpha, float duration);

// Hides the node (SetActive(false)) once `seconds` of game time have passed.
FrameTask HideAfter(Ref<SceneNode> node, float seconds);
// Destroys the node (at the end of that frame) once `seconds` of game time have passed.
FrameTask DestroyAfter(Ref<SceneNode> node, float seconds);

// The number of motions running now, for tests.
std::size_t RunningCount();

}  // namespace Motion
}  // namespace mf
