// The yardstick of the start-up benchmark: a bare SDL program that opens a
// window of the game's size and an audio device of the game's format,
// presents one frame, and ends.

#include <SDL.h>

#include <cstdio>

namespace {
void SDLCALL silence(void*, Uint8* stream, int len) { SDL_memset(stream, 0, size_t(len)); }
}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 704, 704, SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = silence;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio != 0) SDL_PauseAudioDevice(audio, 0);

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    // One frame, shown as the game shows it without a renderer: through the window surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x33, 0x33, 0x33));
        SDL_UpdateWindowSurface(window);
    }

    if (audio != 0) SDL_CloseAudioDevice(audio);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
