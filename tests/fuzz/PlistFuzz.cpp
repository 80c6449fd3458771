// Sprite sheets come from the resource folder, which a player or an artist can replace:
// any bytes must give a value or "broken", never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/PlistParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto root = engine::PlistParser::parse(text)) {
        // Reading what was parsed must be as safe as parsing it.
        if (const auto* frames = root->get("frames")) {
            if (const auto* dict = frames->dict()) {
                for (const auto& [name, frame] : *dict) {
                    (void)frame.get("frame");
                    (void)frame.number();
                }
            }
        }
    }
    return 0;
}
