// The store file lives in the player's data folder, where anything may happen to it: any
// bytes in its place must open (as the store, or moved aside for a fresh one), and writes
// after that must be read back after a reopen.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/storage/KeyValueStore.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path& workDir() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "ft-store-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        engine::setLogSink([](const std::string&) {});
        return fs::path(tmpl);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = workDir();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    const fs::path file = dir / "store.sqlite";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                static_cast<std::streamsize>(size));
    {
        engine::KeyValueStore store(file);
        for (const auto& [key, value] : store.snapshot()) (void)store.getIntegerForKey(key, value);
        store.setIntegerForKey("GAME_CALORIE", 42);
        if (!store.flush()) std::abort();
    }
    engine::KeyValueStore reopened(file);
    if (reopened.getIntegerForKey("GAME_CALORIE", -1) != 42) std::abort();
    return 0;
}
