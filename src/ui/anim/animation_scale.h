#pragma once

namespace kavra::anim {

// One speed for every animation of the toolkit and the screens: page transitions, the lobby
// cards, progress rings and the game wheels read it. 1 is the real speed; 0 makes every
// animation jump to its end (tests set it so that nothing waits on a clock).
void setScale(double scale);
double scale();

// A duration at the current speed; 0 means "no animation".
int scaledMs(int ms);

}  // namespace kavra::anim
