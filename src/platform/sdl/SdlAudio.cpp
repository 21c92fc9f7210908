/*
 * Opens SDL's default audio device for 44.1 kHz stereo float output, and SDL's audio thread then
 * calls pull, which has the mixer singleton render interleaved frames straight into SDL's buffer.
 * The two file-level variables make a second open a no-op and let closing shut down the audio
 * subsystem only when this code started it.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"

namespace platform::sdl {

namespace {

SDL_AudioDeviceID device = 0;
bool initedSubsystem = false;

void SDLCALL pull(void*, Uint8* stream, int len) {
    // Each frame is two 32-bit floats (left, right), 8 bytes, so an 8192-byte buffer asks for 1024
    // frames.
    const int frames = len / static_cast<int>(2 * sizeof(float));
    audio::Mixer::instance().render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

bool openAudioDevice() {
    if (device != 0) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SDL_Log("No audio output (%s); sound stays silent.", SDL_GetError());
            return false;
        }
        initedSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = pull;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        SDL_Log("No audio output (%s); sound stays silent.", SDL_GetError());
        if (initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedSubsystem = false;
        return false;
    }
    // The mixer is told the rate SDL actually granted, which may differ from 44100 because
    // frequency changes are allowed.
    audio::Mixer::instance().attachOutput(have.freq);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void closeAudioDevice() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);  // waits for a running callback
    device = 0;
    audio::Mixer::instance().detachOutput();
    if (initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedSubsystem = false;
}

}  // namespace platform::sdl
