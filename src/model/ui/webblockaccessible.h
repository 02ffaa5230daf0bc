#pragma once
// How assistive tools see the bricks: a brick of the page column is an item
// of the column, selected when its block is, and focused when the column
// has the keyboard; a palette brick is a picture. Both are named by the
// canvas (their accessible names).

namespace velmora {

// Teaches the accessibility layer about bricks; safe to call any number of
// times.
void InstallWebBlockAccessibility();

}  // namespace velmora
