#pragma once
// Keyboard keys, by the name scripts and settings use for them ("Space", "A", "Alpha1", "Escape").
// Escape doubles as the phone's back button.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// clang-format off
#define QUIVER_KEYCODES(X)                                                                          \
  X(None) X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End)        \
  X(PageUp) X(PageDown) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                           \
  X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S)      \
  X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                                                 \
  X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) \
  X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7) X(Keypad8) \
  X(Keypad9) X(KeypadEnter) X(KeypadPlus) X(KeypadMinus)                                             \
  X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                         \
  X(Minus) X(Equals) X(Comma) X(Period) X(Slash) X(Backslash) X(Semicolon) X(Quote)                  \
  X(LeftBracket) X(RightBracket) X(BackQuote)                                                        \
  X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)                   \
  X(LeftCommand) X(RightCommand) X(CapsLock) X(Pause)

enum class KeyCode : int {
#define QUIVER_KEYCODE_ENUM(name) name,
  QUIVER_KEYCODES(QUIVER_KEYCODE_ENUM)
#undef QUIVER_KEYCODE_ENUM
  Count
};
// clang-format on

constexpr int KeyCodeCount = static_cast<int>(KeyCode::Count);

// "Space" -> KeyCode::Space; none for an unknown name (exact case).
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

} // namespace Engine
