/*
 * Shows one child's figures and settings as a tree of sprites and menus hung under m_content.
 * init() picks the active child and calls build(), which throws the old tree away and reads
 * everything again from the family, the stored progress and the round history. The button handlers
 * change a setting, the shown child or the export note and then call build() again, so no sprite
 * is updated in place. m_child and m_exported are the state that carries over from one build to
 * the next. Leaving, by button or back key, goes through back().
 */
#include "flow/FT_ParentPage.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_CommonBgLayer.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_GameConfig.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_RoundHistory.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "flow/StartScene.hpp"
#include "shell/bridge/GameSharedService.hpp"
#include "toolkit/FT_ImageLabelSprite.hpp"
#include "toolkit/FitPlacement.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHBgLayer.hpp"

namespace {

constexpr float kW = 320;
constexpr float kH = 480;
// The daily limits in minutes, in the order nextLimit() steps through them. Each value is also
// part of a picture name in build(), so a new one needs its own pair of plimit pictures.
constexpr int kLimits[] = {0, 15, 30, 45, 60};
constexpr float kBarMaxHeight = 50;
constexpr std::int64_t kDaySeconds = 86400;

// The parent owns the new sprite; the returned pointer is only for further adjustment.
engine::Sprite* at(engine::Node* parent, const std::string& image, float x, float y, int z = 1) {
    engine::Sprite* s = engine::Sprite::create(image.c_str());
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

FT_ImageLabelSprite* number(engine::Node* parent, int value, float x, float y,
                            FT_ImageLabelSpriteTextAlignment align) {
    FT_ImageLabelSprite* label = FT_ImageLabelSprite::digitLabel(
        "blackNum_", &FitnessUtil::getUICommonPath, "blackDian.png", "blackS.png");
    // Digit labels stand on their position; the glyphs are 18 units tall, shown smaller.
    label->setScale(0.8f);
    // At 0.8 the 18-unit glyphs are 14.4 units tall, so lowering them by 7 roughly centres the
    // digits on y, in line with the icons of the same row.
    label->setPosition(x, y - 7);
    label->setNumber(value, align);
    parent->addChild(label, 2);
    return label;
}

/// The local day a round counts to, in days since 1970.
std::int64_t localDay(std::int64_t at, int offsetMinutes) {
    // The offset is widened before the multiplication, so the whole sum is done in 64 bits. At
    // 86000 seconds with an offset of 60 minutes, local is 89600, which is day 1 although the UTC
    // day is still 0.
    const std::int64_t local = at + std::int64_t{offsetMinutes} * 60;
    // Integer division rounds towards zero, which would put the seconds just before 1970 into day
    // 0. The second branch rounds down instead: for local = -1 it gives -86400 / 86400 = -1.
    return local >= 0 ? local / kDaySeconds : (local - kDaySeconds + 1) / kDaySeconds;
}

// A missing key reads as 0, the same as a station never played. Stored numbers come back
// unclamped, so a caller that uses one as an index must limit it first.
int value(const std::map<std::string, int>& progress, const std::string& key) {
    auto it = progress.find(key);
    return it == progress.end() ? 0 : it->second;
}

/// Seven bars, oldest day first, today's last and orange; heights scaled to the week's most.
void barChart(engine::Node* parent, const std::array<int, FT_ParentPage::kDays>& days, float left,
              float baseY) {
    // At least 1, so a week without rounds does not divide by zero. Each chart has its own
    // maximum, so bars of the two charts cannot be compared with each other.
    const int most = std::max(1, *std::max_element(days.begin(), days.end()));
    for (int i = 0; i < FT_ParentPage::kDays; ++i) {
        const bool today = i == FT_ParentPage::kDays - 1;
        engine::Sprite* bar = engine::Sprite::create(today ? "pbar2.png" : "pbar1.png");
        // Anchored at the middle of its lower edge, so scaling makes the bar grow upwards from
        // baseY.
        bar->setAnchorPoint({0.5f, 0});
        // Seven bars 16 apart span 96 units: with left = 40 they run from 40 to 136, centred on
        // the heading at 88.
        bar->setPosition(left + 16.0f * static_cast<float>(i), baseY);
        // An empty day still shows a sliver, so a chart of nothing reads as zero.
        const float height = std::max(1.0f, kBarMaxHeight * static_cast<float>(days[i]) / most);
        // With a week's most of 20, a day of 10 gets height 25 and so a scale of about 0.42; the
        // tallest bar gets 50 / 60.
        bar->setScaleY(height / 60.0f);
        parent->addChild(bar, 1);
    }
}

}  // namespace

engine::Scene* FT_ParentPage::scene() {
    auto* scene = engine::Scene::create();
    scene->addChild(SHBgLayer::layerWithFile("bg.png"), 0);
    // Without a layer the scene is still returned, showing the background alone.
    if (FT_ParentPage* layer = FT_ParentPage::create()) scene->addChild(layer, 1);
    return scene;
}

FT_ParentPage* FT_ParentPage::create() { return engine::createAutoreleased<FT_ParentPage>(); }

bool FT_ParentPage::init() {
    if (!FT_BaseLayer::init()) return false;
    // The card stands in the middle of any screen, at the title's scale.
    ft::placeFitted(this, {kW, kH}, {0.5f, 0.5f});
    at(this, "pagecard.png", 160, 240, 0);
    // The back button hangs on the layer itself, not on m_content, so it survives every rebuild.
    auto* backItem = engine::MenuItemImage::create(FitnessUtil::getUICommonPath("back1.png"),
                                                   FitnessUtil::getUICommonPath("back2.png"), this,
                                                   menu_selector(FT_ParentPage::back));
    auto* backMenu = engine::Menu::create(backItem);
    backMenu->setPosition(30, 452);
    backItem->setScale(0.8f);
    addChild(backMenu, 3);
    // Must be set before build(), which looks this id up among the children.
    m_child = FT_Family::activeChildId();
    build();
    return true;
}

// When a handler calls this, the tapped item is usually part of the tree removed here, so a
// handler must read what it needs from its sender beforehand.
void FT_ParentPage::build() {
    if (m_content) removeChild(m_content, true);
    m_content = engine::Node::create();
    addChild(m_content, 1);

    const std::vector<FT_Child> children = FT_Family::children();
    // The first child stands in when m_child matches nobody; front() needs a family of at least
    // one.
    FT_Child child = children.front();
    for (const FT_Child& c : children) {
        if (c.id == m_child) child = c;
    }
    // Written back so that the handlers change the child actually on screen, even after the
    // fallback.
    m_child = child.id;

    // Whose page it is: every child's face, the one shown pressed and larger.
    auto* faces = engine::Menu::create();
    faces->setPosition(0, 0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Faces count from 0 and their pictures from 1: face 0 uses face1.png, and face1_2.png
        // when pressed or shown.
        const std::string stem = "face" + std::to_string(children[i].face + 1);
        const bool shown = children[i].id == m_child;
        auto* item = engine::MenuItemImage::create((stem + (shown ? "_2.png" : ".png")).c_str(),
                                                   (stem + "_2.png").c_str(), this,
                                                   menu_selector(FT_ParentPage::pickChild));
        // The tag carries the id to pickChild(), which subtracts the same base: child 2 has tag
        // 402.
        item->setTag(kFaceTag + children[i].id);
        item->setScale(shown ? 0.7f : 0.5f);
        item->setPosition(92.0f + 42.0f * static_cast<float>(i), 446);
        faces->addChild(item);
    }
    m_content->addChild(faces, 2);

    // The week, by the device's local days.
    const FT_RoundRecord clock = FT_RoundHistory::now(0, true, 0, 0, 0, 0);
    const std::int64_t today = localDay(clock.playedAt, clock.utcOffsetMinutes);
    // Late in the evening the oldest bar's day began almost seven days ago. The eighth day leaves
    // room for rounds stored with another UTC offset; surplus ones are dropped in the loop.
    const FT_RoundHistory::Rounds week =
        FT_RoundHistory::of(m_child, clock.playedAt - (kDays + 1) * kDaySeconds);
    std::array<int, kDays> seconds{};
    std::array<int, kDays> calories{};
    for (const FT_RoundRecord& r : week.rounds) {
        // A round uses the offset stored with it, so it stays on the day it was played even if the
        // device has changed time zone since.
        const std::int64_t ago = today - localDay(r.playedAt, r.utcOffsetMinutes);
        // Negative when the round's local day lies after today, for instance after the clock was
        // set back. This check also keeps the index below within 0..6: today goes to 6, six days
        // ago to 0.
        if (ago < 0 || ago >= kDays) continue;
        seconds[static_cast<std::size_t>(kDays - 1 - ago)] += r.activeSeconds;
        calories[static_cast<std::size_t>(kDays - 1 - ago)] += r.calories;
    }
    std::array<int, kDays> minutes{};
    int weekSeconds = 0;
    int weekCalories = 0;
    for (int i = 0; i < kDays; ++i) {
        // Rounded up, so one second of activity already counts as a minute. The week is rounded
        // once from its own sum of seconds: seven days of 61 seconds show 2 each, but 8 for the
        // week, not 14.
        minutes[i] = (seconds[i] + 59) / 60;
        weekSeconds += seconds[i];
        weekCalories += calories[i];
    }
    at(m_content, "pminutes.png", 88, 408);
    at(m_content, "pcalories.png", 232, 408);
    barChart(m_content, minutes, 40, 340);
    barChart(m_content, calories, 184, 340);
    for (auto [x, todayValue, weekValue] :
         {std::tuple{88.0f, minutes[kDays - 1], (weekSeconds + 59) / 60},
          std::tuple{232.0f, calories[kDays - 1], weekCalories}}) {
        at(m_content, "ptoday.png", x - 28, 328);
        number(m_content, todayValue, x - 4, 328, FT_ImageLabelSpriteTextAlignmentLeft);
        at(m_content, "pweek.png", x - 20, 314);
        number(m_content, weekValue, x + 14, 314, FT_ImageLabelSpriteTextAlignmentLeft);
    }

    // Stars (the best of the child's rounds) and bests (the stored ones) per station.
    const std::map<std::string, int> progress = FT_Family::progressOf(m_child);
    // Asked for without a starting time, and used twice: for the stars here and for the last
    // rounds further down.
    const FT_RoundHistory::Rounds all = FT_RoundHistory::of(m_child);
    std::array<int, FT_StationId::kCount> stars{};
    for (const FT_RoundRecord& r : all.rounds) {
        stars[static_cast<std::size_t>(r.station)] =
            std::max(stars[static_cast<std::size_t>(r.station)], r.stars);
    }
    at(m_content, "pstars.png", 160, 294);
    for (const FT_StationDef* row : FT_StationRegistry::all()) {
        const int i = row->id.index();
        // Two columns of four rows: station index 5 lands at x = 170, y = 272 - 21 = 251.
        const float x = i < 4 ? 22.0f : 170.0f;
        const float y = 272.0f - 21.0f * static_cast<float>(i % 4);
        at(m_content, "picon" + std::to_string(i + 1) + ".png", x + 12, y);
        for (int s = 0; s < 3; ++s) {
            at(m_content, s < stars[static_cast<std::size_t>(i)] ? "pstar1.png" : "pstar0.png",
               x + 34 + 13.0f * static_cast<float>(s), y);
        }
        const int best = value(progress, row->bestKey());
        if (best == 0) continue;  // nothing played there yet (for the dumbbell: no time)
        FT_ImageLabelSprite* label =
            number(m_content, best, x + 76, y, FT_ImageLabelSpriteTextAlignmentLeft);
        // For these stations the best is a time, so its text replaces the digits just set, keeping
        // the label's place and scale.
        if (!row->rules.resultIsScore) {
            label->setTextWithSpace(FT_CommonBgLayer::timeText(best).data(), 0,
                                    FT_ImageLabelSpriteFileTypeFile,
                                    FT_ImageLabelSpriteTextAlignmentLeft);
        }
    }

    // The course.
    const int level = std::clamp(value(progress, kKeyBlinkId), 0, ft::kMaxLevelIndex);
    const int course = value(progress, kKeyGamePlayed);
    at(m_content, "plevel.png", 44, 182);
    number(m_content,
           needLevel[static_cast<std::size_t>(std::min(level, FT_StationId::kCount - 1))], 68, 182,
           FT_ImageLabelSpriteTextAlignmentLeft);
    // Compared as thresholds, so a stored value between the known ones falls to the lower state:
    // 15 counts as begun.
    at(m_content,
       course >= kCourseCompleted ? "pcourse2.png"
       : course >= kCourseBegun   ? "pcourse1.png"
                                  : "pcourse0.png",
       150, 182);

    // The last rounds, newest first.
    at(m_content, "plast.png", 160, 156);
    // Said openly, because an empty list would look like a child who has never played.
    if (!all.readable) {
        at(m_content, "punreadable.png", 160, 136);
    } else {
        // Takes the first four entries, so it relies on the history being ordered newest first.
        // They fill two rows of two: k = 3 stands at x = 170, y = 136 - 22 = 114.
        for (std::size_t k = 0; k < std::min<std::size_t>(all.rounds.size(), 4); ++k) {
            const FT_RoundRecord& r = all.rounds[k];
            const float x = k % 2 == 0 ? 22.0f : 170.0f;
            const float y = 136.0f - 22.0f * static_cast<float>(k / 2);
            at(m_content, "picon" + std::to_string(r.station + 1) + ".png", x + 12, y);
            for (int s = 0; s < 3; ++s) {
                at(m_content, s < r.stars ? "pstar1.png" : "pstar0.png",
                   x + 34 + 13.0f * static_cast<float>(s), y);
            }
            number(m_content, r.calories, x + 76, y, FT_ImageLabelSpriteTextAlignmentLeft);
        }
    }

    // Settings and actions.
    auto* settings = engine::Menu::create();
    settings->setPosition(0, 0);
    // The suffix 1 or 2 for normal and pressed follows the state already in the stem: psound0
    // loads psound01.png and psound02.png.
    auto button = [&](const std::string& stem, float x, float y, engine::SEL_MenuHandler call) {
        auto* item = engine::MenuItemImage::create((stem + "1.png").c_str(),
                                                   (stem + "2.png").c_str(), this, call);
        item->setPosition(x, y);
        settings->addChild(item);
    };
    button(child.settings.sound ? "psound1" : "psound0", 60, 76,
           menu_selector(FT_ParentPage::toggleSound));
    button("plimit" + std::to_string(child.settings.dailyLimitMinutes), 160, 76,
           menu_selector(FT_ParentPage::nextLimit));
    button(child.settings.gentle ? "pgentle1" : "pgentle0", 260, 76,
           menu_selector(FT_ParentPage::toggleGentle));
    button("pexport", 108, 44, menu_selector(FT_ParentPage::exportHistory));
    // With a full family the button is left out, so addAChild() cannot be tapped.
    if (static_cast<int>(children.size()) < FT_Family::kMaxChildren) {
        button("padd", 212, 44, menu_selector(FT_ParentPage::addAChild));
    }
    m_content->addChild(settings, 2);
    // The note stays through changes of settings; picking another child or a failed export clears
    // it.
    if (m_exported) at(m_content, "pexported.png", 160, 22);
}

void FT_ParentPage::pickChild(engine::Object* sender) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    // Only the face items of build() are wired to this handler, so the sender is a node with a
    // face tag. This changes whose page is shown, not who is playing.
    m_child = static_cast<engine::Node*>(sender)->getTag() - kFaceTag;
    m_exported = false;
    build();
}

namespace {

// Handlers start from the stored settings because setSettings() is given the whole set; starting
// from defaults would reset the fields they do not touch. An unknown id gives the defaults.
FT_ChildSettings settingsOf(int id) {
    for (const FT_Child& c : FT_Family::children()) {
        if (c.id == id) return c.settings;
    }
    return {};
}

}  // namespace

void FT_ParentPage::toggleSound(engine::Object*) {
    FT_ChildSettings s = settingsOf(m_child);
    s.sound = !s.sound;
    FT_Family::setSettings(m_child, s);
    // The child playing hears the change at once; the others when they are picked.
    if (m_child == FT_Family::activeChildId()) {
        GameSharedService::getGameInstance()->setMusicOn(s.sound);
        // Switching off silences music already running; switching on does not start any here.
        if (!s.sound) engine::AudioEngine::shared().stopBackgroundMusic();
    }
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    build();
}

void FT_ParentPage::nextLimit(engine::Object*) {
    FT_ChildSettings s = settingsOf(m_child);
    const auto* it = std::find(std::begin(kLimits), std::end(kLimits), s.dailyLimitMinutes);
    // 15 becomes 30, and 60 wraps to 0. A stored value that is not in the list also goes to 0. The
    // end test comes first, so it + 1 is never formed from the end.
    s.dailyLimitMinutes = (it == std::end(kLimits) || it + 1 == std::end(kLimits)) ? 0 : *(it + 1);
    FT_Family::setSettings(m_child, s);
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    build();
}

void FT_ParentPage::toggleGentle(engine::Object*) {
    FT_ChildSettings s = settingsOf(m_child);
    s.gentle = !s.gentle;
    FT_Family::setSettings(m_child, s);
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    build();
}

void FT_ParentPage::exportHistory(engine::Object*) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    // The result itself is the flag, so a failed export also removes the note of an earlier
    // success.
    m_exported =
        FT_RoundHistory::exportCsv(engine::KeyValueStore::sharedDirectory() / "history.csv");
    build();
}

void FT_ParentPage::addAChild(engine::Object*) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    // The first face no child has yet, so the title's faces tell them apart.
    const std::vector<FT_Child> children = FT_Family::children();
    // With faces 0 and 2 taken the loop stops at 1; if all are taken, face 0 is used again.
    int face = 0;
    for (int f = 0; f < FT_Family::kFaceCount; ++f) {
        const bool taken = std::any_of(children.begin(), children.end(),
                                       [f](const FT_Child& c) { return c.face == f; });
        if (!taken) {
            face = f;
            break;
        }
    }
    // An id of 0 means no child was added, and the page stays with the one shown.
    if (const int id = FT_Family::addChild("", face)) m_child = id;
    build();
}

void FT_ParentPage::back(engine::Object*) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    engine::Director::getInstance()->replaceScene(StartScene::scene());
}

// The back key has no menu item to pass; back() ignores its sender.
void FT_ParentPage::keyBackClicked() { back(nullptr); }
