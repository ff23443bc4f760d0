/*
 * Forwards the queries of the static facade to the published InputState and answers with false, 0
 * or a default Touch while there is none, so game code needs no null check.
 */
#include "platform/input/Input.h"

namespace mf {

Touch Input::GetTouch(int index) {
    // The test for a negative index must precede the cast below, where -1 would become a huge
    // index.
    if (!state_ || index < 0 || index >= int(state_->Touches().size())) return Touch{};
    return state_->Touches()[std::size_t(index)];
}

bool Input::GetMouseButton(int button) { return state_ && state_->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return state_ && state_->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return state_ && state_->GetMouseButtonUp(button); }

bool Input::GetKey(KeyCode key) { return state_ && state_->GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return state_ && state_->GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return state_ && state_->GetKeyUp(key); }

float Input::GetAxis(std::string_view name) { return state_ ? state_->GetAxis(name) : 0.0f; }
float Input::GetAxisRaw(std::string_view name) { return state_ ? state_->GetAxisRaw(name) : 0.0f; }

}  // namespace mf
