#pragma once
// How assistive tools see a picture control: a keyboard button is a button
// with its name and a Press action; any other picture is a graphic.

namespace velmora {

// Teaches the accessibility layer about picture controls; safe to call
// any number of times.
void InstallImageBoxAccessibility();

}  // namespace velmora
