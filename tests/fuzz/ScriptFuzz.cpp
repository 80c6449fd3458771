// Input scripts are written by people and programs: any bytes must give commands or an
// error with its line, and the commands the parser accepts must keep its promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "desktop/ScriptParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScriptParser::Result r = ScriptParser::parse(text);
    if (!r.ok()) {
        // An error names its line and never hands out half a script.
        if (!r.commands.empty() || r.errorLine < 1 || r.error.size() > 400) std::abort();
        return 0;
    }
    std::uint64_t last = 0;
    for (const ScriptCommand& c : r.commands) {
        if (c.frame < last || c.frame > ScriptParser::kMaxFrame) std::abort();
        if (c.text.find('\0') != std::string::npos) std::abort();
        last = c.frame;
    }
    return 0;
}
