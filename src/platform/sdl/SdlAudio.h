#pragma once
// The SDL audio output: pulls mixed frames from the sound mixer on SDL's
// audio thread.

namespace platform::sdl {

/// Opens the default audio device and plugs it into the mixer. Returns false
/// (and leaves the mixer's silent output running) when there is no device.
/// Calling it again while a device is open does nothing.
bool openAudioDevice();
/// Closes the device; the mixer falls back to its silent output.
void closeAudioDevice();

}  // namespace platform::sdl
