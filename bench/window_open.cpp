// The anchor of the start-up figure in bench/run-all: a bare SDL program that opens an 800 x 600
// window and shows one frame the way the game's display does on the path named by its argument
// ("surface", the default, or "renderer"), then says "shown" on stderr and waits to be ended.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool renderer = argc > 1 && std::strcmp(argv[1], "renderer") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_open: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "window_open: %s\n", SDL_GetError());
        return 1;
    }
    SDL_ShowWindow(window);
    if (renderer) {
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!r) r = SDL_CreateRenderer(window, -1, 0);
        SDL_SetRenderDrawColor(r, 64, 64, 64, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    } else {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 64, 64, 64));
        SDL_UpdateWindowSurface(window);
    }
    std::fputs("shown\n", stderr);
    std::fflush(stderr);
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_Delay(10);
    }
}
