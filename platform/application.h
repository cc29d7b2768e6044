// What every program of the suite (and every test program) sets up right after its
// application object exists: the suite's fonts and its keys.
#pragma once

namespace platform {

// Makes the suite's font mapping the application's (platform/fonts.h) and lets Enter
// (Return or the keypad's Enter) press the focused push button in every window, as
// Space does.
void setUpSuiteApplication();

}  // namespace platform
