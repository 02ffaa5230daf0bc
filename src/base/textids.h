#pragma once
// The numbers of the string-table texts (resources/strings/strings.json)
// that several windows share: the wizards' and dialogs' buttons and the
// name of the interface font.

namespace velmora::text {

inline constexpr int Next = 0;
inline constexpr int Back = 1;
inline constexpr int Finish = 3;
inline constexpr int Cancel = 7;
inline constexpr int Help = 8;
inline constexpr int Delete = 9;
// The interface font's name.
inline constexpr int InterfaceFont = 32;

}  // namespace velmora::text
