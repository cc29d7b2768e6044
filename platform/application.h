// What every program of the suite (and every test program) sets up right after its
// application object exists: the suite's fonts, its keys, and writes past the file-size
// limit failing like writes to a full disk.
#pragma once

namespace platform {

// Makes the suite's font mapping the application's (platform/fonts.h) and lets Enter
// (Return or the keypad's Enter) press the focused push button in every window, as
// Space does; on a focused scroll bar, Right and Down move forward and Left and Up back.
// The focused control shows a frame (focus_frame.h), and every window is centred
// on its first show (navigation.h). Also calls
// failWritesPastFileSizeLimit.
void setUpSuiteApplication();

// A write past the process's file-size limit (RLIMIT_FSIZE) fails with EFBIG, as a write
// to a full disk fails, instead of the signal SIGXFSZ ending the program without a
// message: the program's own failure paths run. Forked children keep it.
void failWritesPastFileSizeLimit();

}  // namespace platform
