// Time from process start to the game's first presented frame in a window, against a
// baseline process that does only the unavoidable part: SDL video, the window, the
// renderer, decoding the title scene's pictures and presenting one frame. The two run as
// child processes, interleaved, several times; medians are reported.
//
//   xvfb-run -a first_frame [runs]      (needs a display)

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopRunner.hpp"
#include "desktop/ProductHooks.hpp"
#include "engine/assets/FileUtils.hpp"
#include "engine/assets/ImageDecoder.hpp"
#include "engine/assets/Texture.hpp"
#include "engine/assets/TextureCache.hpp"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_start = Clock::now();  // as early as static init allows

double msSinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
}

/// Every picture of the resource tree whose pixels the texture cache has decoded so far.
std::vector<std::filesystem::path> decodedPictures() {
    std::vector<std::filesystem::path> out;
    const auto& root = engine::FileUtils::shared().resourceRoot();
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".png") continue;
        const std::string name = std::filesystem::relative(it->path(), root).string();
        const engine::Texture* t = engine::TextureCache::shared().textureForKey(name);
        if (t && t->pixelsDecoded()) out.push_back(it->path());
    }
    return out;
}

/// The real runner with the real game; stops after the first frame is presented and
/// writes the pictures decoded until then, for the baseline.
int gameMode(const char* listFile) {
    GameHooks hooks = productHooks();
    double ms = 0;
    hooks.frameDone = [&](std::uint64_t frames) {
        ms = msSinceStart();
        std::ofstream out(listFile);
        for (const auto& p : decodedPictures()) out << p.string() << '\n';
        return frames < 1;
    };
    char program[] = "fitness-trail";
    char dataDir[] = "--data-dir=/tmp/ft_first_frame";
    char* argv[] = {program, dataDir, nullptr};
    const int rc = DesktopRunner::main(2, argv, std::move(hooks));
    std::printf("%.3f\n", ms);
    return rc;
}

/// SDL video, window, renderer, the same pictures decoded, one frame presented.
int baselineMode(const char* listFile) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("Fitness Trail", SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, 480, 800, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r =
        SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    std::ifstream in(listFile);
    std::string line;
    std::size_t bytes = 0;
    std::optional<engine::DecodedImage> first;
    while (std::getline(in, line)) {
        if (auto img = engine::ImageDecoder::decodePng(line)) {
            bytes += img->rgba.size();
            if (!first) first = std::move(img);
        }
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // One picture uploaded and drawn scaled: the first textured draw costs what it costs.
    if (first) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           first->width, first->height);
        if (t) {
            SDL_UpdateTexture(t, nullptr, first->rgba.data(), first->width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            const SDL_FRect dst{0, 0, static_cast<float>(first->width) * 1.5f,
                                static_cast<float>(first->height) * 1.5f};
            SDL_RenderCopyF(r, t, nullptr, &dst);
        }
    }
    SDL_RenderPresent(r);
    const double ms = msSinceStart();
    std::printf("%.3f\n", ms);
    std::fprintf(stderr, "decoded %zu bytes of pixels\n", bytes);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

double runChild(const char* self, const char* mode, const char* list) {
    const std::string out = std::string("/tmp/ft_first_frame_") + mode + ".txt";
    const std::string cmd =
        std::string("'") + self + "' " + mode + " " + list + " >" + out + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::ifstream in(out);
    double ms = -1;
    in >> ms;
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "game") == 0) return gameMode(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "baseline") == 0) return baselineMode(argv[2]);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "first_frame needs a display; run it as: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const char* list = "/tmp/ft_first_frame_images.txt";
    std::vector<double> game;
    std::vector<double> base;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    runChild(self.c_str(), "game", list);  // writes the list, warms the file cache
    for (int i = 0; i < runs; ++i) {
        game.push_back(runChild(self.c_str(), "game", list));
        base.push_back(runChild(self.c_str(), "baseline", list));
    }
    const double g = median(game);
    const double b = median(base);
    std::printf("first presented frame: game %.1f ms, baseline %.1f ms, ratio %.2f (%d runs)\n", g,
                b, g / b, runs);
    return 0;
}
