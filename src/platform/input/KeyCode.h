#pragma once

#include <string_view>

namespace mf {

// Keys the game and the backends know by name. The names are what input scripts use.
#define MF_KEY_CODES(X)                                                                      \
    X(None) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) \
    X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) X(Alpha0) X(Alpha1) X(Alpha2)          \
    X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) X(LeftArrow)       \
    X(RightArrow) X(UpArrow) X(DownArrow) X(Space) X(Return) X(Escape) X(Backspace) X(Tab)    \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)

enum class KeyCode {
#define MF_KEY_ENUM(name) name,
    MF_KEY_CODES(MF_KEY_ENUM)
#undef MF_KEY_ENUM
        Count
};

inline constexpr int KEY_COUNT = int(KeyCode::Count);

std::string_view KeyName(KeyCode key);
// KeyCode::None when `name` is no key.
KeyCode KeyFromName(std::string_view name);

}  // namespace mf
