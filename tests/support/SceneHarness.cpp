/*
 * Sets up the engine's shared objects for one test and resets the Director and platform
 * afterwards. The constructor gives a fresh Director its frame size, design resolution and
 * renderer, and points the store at a new directory. Input helpers queue an event and then run a
 * frame, so the engine has had a turn before they return. Lookups walk the node tree from a root,
 * and tapImage joins the two by tapping a found node's centre. Since the Director is shared, only
 * one harness may be alive at a time.
 */
#include "support/SceneHarness.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

#include "engine/core/AutoreleasePool.hpp"
#include "engine/core/MainThreadQueue.hpp"

namespace test {

SceneHarness::SceneHarness(int widthPx, int heightPx, int platform) {
    engine::Director::reset();
    engine::setTargetPlatform(platform);
    auto* d = director();
    d->setFrameSize({static_cast<float>(widthPx), static_cast<float>(heightPx)});
    // The design height follows the screen's aspect while the width stays 320: 480 by 800 gives
    // 320 * 800 / 480 = 533.33. With equal aspects NoBorder has nothing to crop.
    d->setDesignResolutionSize(320.0f,
                               320.0f * static_cast<float>(heightPx) / static_cast<float>(widthPx),
                               engine::ResolutionPolicy::NoBorder);
    d->setAnimationInterval(1.0 / 60.0);
    d->setRenderer(&m_renderer);
    engine::FileUtils::shared().setResourceRoot(FT_RESOURCES_DIR);
    engine::FileUtils::shared().setPopupNotify(false);
    // mkdtemp overwrites the X characters in place, so the template must be a writable array, not
    // a string literal.
    char tmpl[] = "/tmp/ft-test-XXXXXX";
    m_dir = mkdtemp(tmpl);
    engine::KeyValueStore::setSharedDirectory(m_dir);
    engine::AudioEngine::shared().clearLog();
}

SceneHarness::~SceneHarness() {
    // The Director is reset while m_renderer still exists. The renderer pointer is cleared as
    // well, because m_renderer dies with this object.
    engine::Director::reset();
    engine::MainThreadQueue::shared().runPending();
    director()->setRenderer(nullptr);
    engine::setTargetPlatform(engine::kTargetAndroid);
    // Passing an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void SceneHarness::run(engine::Scene* scene) { director()->runWithScene(scene); }

void SceneHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) director()->mainLoop();
}

void SceneHarness::down(float x, float y) {
    director()->queueTouch(engine::TouchPhase::Began, 0, {x, y});
    step();
}

void SceneHarness::up(float x, float y) {
    director()->queueTouch(engine::TouchPhase::Ended, 0, {x, y});
    step();
}

void SceneHarness::tap(float x, float y) {
    down(x, y);
    up(x, y);
}

void SceneHarness::back() {
    director()->queueKeyBack();
    step();
}

std::string SceneHarness::className(const engine::Object* o) {
    int status = 0;
    const char* mangled = typeid(*o).name();
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> dem(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && dem ? dem.get() : mangled;
}

namespace {
void walk(engine::Node* n, const std::function<void(engine::Node*)>& f) {
    f(n);
    for (engine::Node* c : n->getChildren()) walk(c, f);
}
// One hidden ancestor hides everything below it, so the check climbs to the top of the tree.
bool effectivelyVisible(const engine::Node* n) {
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}
}  // namespace

std::vector<engine::Node*> SceneHarness::findByClass(engine::Node* root, const std::string& cls) {
    std::vector<engine::Node*> out;
    if (root)
        walk(root, [&](engine::Node* n) {
            if (className(n) == cls) out.push_back(n);
        });
    return out;
}

std::vector<engine::Node*> SceneHarness::findByImage(engine::Node* root, const std::string& name) {
    std::vector<engine::Node*> out;
    if (!root) return out;
    walk(root, [&](engine::Node* n) {
        std::string r = n->resourceName();
        if (r.empty() || !effectivelyVisible(n)) return;
        // A resource "dir/a.png" matches both as itself and as "a.png"; without a slash the whole
        // name is the last part.
        auto slash = r.rfind('/');
        std::string last = slash == std::string::npos ? r : r.substr(slash + 1);
        if (r == name || last == name) out.push_back(n);
    });
    return out;
}

engine::Vec2 SceneHarness::centreOf(const engine::Node* n) {
    engine::Rect r = n->boundingBoxInWorld();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

void SceneHarness::tapImage(const std::string& image, int index) {
    auto nodes = findByImage(running(), image);
    // A failed ASSERT_GT leaves only this function: no tap is made, but the calling test carries
    // on.
    ASSERT_GT(static_cast<int>(nodes.size()), index) << "no visible node shows " << image;
    engine::Vec2 c = centreOf(nodes[index]);
    tap(c.x, c.y);
}

std::vector<std::string> SceneHarness::audioCalls() const {
    std::vector<std::string> out;
    for (const auto& e : engine::AudioEngine::shared().log()) out.push_back(e.call + " " + e.file);
    return out;
}

}  // namespace test
