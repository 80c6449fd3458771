// The committed pack (resources/) must be what the generator draws now: a change to
// tools/assetgen that was not regenerated into resources/ leaves the game showing the old
// pictures. The generator writes a fresh pack into a temporary folder and every file is
// compared with the committed one: pictures by their decoded pixels (so a libpng or zlib
// that packs the same pixels differently does not matter), everything else by its bytes.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A decoded PNG. ok stays false unless the whole decode succeeded, so check it before trusting a
// comparison: two failed decodes could compare equal.
struct Picture {
    bool ok = false;
    unsigned w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Compares the dimensions as well as the bytes, so a 2x8 and a 4x4 picture with identical data
    // still differ.
    bool operator==(const Picture&) const = default;
};

Picture decode(const fs::path& path) {
    Picture p;
    png_image img;
    // libpng's simplified API requires a zeroed struct with its version set before reading begins.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return p;
    // The format must be chosen before PNG_IMAGE_SIZE, which computes from it: 320x480 in RGBA
    // needs 320 * 480 * 4 = 614400 bytes. It also makes palette and true-colour files comparable.
    img.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, p.rgba.data(), 0, nullptr)) return p;
    p.ok = true;
    p.w = img.width;
    p.h = img.height;
    return p;
}

// A file that cannot be opened gives "".
std::string bytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Paths are relative to root so that the sets of two folders can be compared. A missing root
// throws.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
    }
    return out;
}

// Owns a unique folder and deletes it with its contents; copying is disabled because two owners
// would delete the same folder.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "ft-pack-XXXXXX").string();
        // mkdtemp rewrites the X's in place, hence the mutable string. On failure m_path stays
        // empty, which the test checks and the destructor skips.
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(AssetPack, IsWhatTheGeneratorDrawsNow) {
    const TempFolder out;
    ASSERT_FALSE(out.path().empty()) << "no temporary folder";
    // The log lies beside the pack folder, not in it, or it would be reported as an uncommitted
    // file.
    const fs::path log = out.path() / "assetgen.log";
    const fs::path fresh = out.path() / "pack";
    const std::string cmd = std::string("'") + FT_ASSETGEN + "' --out '" + fresh.string() + "' >'" +
                            log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    // system() returns a wait status, and its exit code is meaningful only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the generator failed:\n"
                                                               << bytes(log);

    const fs::path committed = FT_RESOURCES_DIR;
    const std::set<std::string> made = filesUnder(fresh);
    const std::set<std::string> kept = filesUnder(committed);
    std::ostringstream problems;
    int count = 0;
    auto report = [&](const std::string& path, const char* what) {
        // Every problem is counted, but only the first 20 are written out.
        if (++count <= 20) problems << "  " << path << ": " << what << "\n";
    };
    for (const std::string& p : kept) {
        if (!made.count(p)) report(p, "committed, but the generator no longer makes it");
    }
    for (const std::string& p : made) {
        if (!kept.count(p)) {
            report(p, "made by the generator, but not committed");
        } else if (fs::path(p).extension() == ".png") {
            const Picture a = decode(committed / p);
            const Picture b = decode(fresh / p);
            if (!a.ok || !b.ok) {
                report(p, a.ok ? "the generated picture does not decode"
                               : "the committed picture does not decode");
            } else if (a.w != b.w || a.h != b.h) {
                report(p, "a different size");
            } else if (a != b) {
                report(p, "different pixels");
            }
        } else if (bytes(committed / p) != bytes(fresh / p)) {
            report(p, "different bytes");
        }
    }
    // Guards against a vacuous pass: two empty folders would show no differences.
    EXPECT_GT(made.size(), 500u) << "the generator made almost nothing";
    EXPECT_EQ(count, 0) << count << " files differ from the generator's (first 20):\n"
                        << problems.str()
                        << "Regenerate with `cmake --build --preset debug --target assets` and "
                           "commit the result (docs/assets.md).";
}

}  // namespace
