/*
 * Runs the level's goal jars from the start of a level until it passes. start() subscribes to
 * completed runs, zeroes the scores, and then Set_Data prepares the layout that matches the
 * level's jar count and has Move_Jar show it in the pop-up before flying it home. A completed run
 * goes through Check_Data either to Check_Jar_1, which counts a single jar up over time with a
 * tween, or to Check_Jars, which adds to two or three jars at once. Both paths share current_Score
 * and total_Score, indexed by jar, and report to Level_Manager and Game_Controller.
 */
#include "ui/All_Jars_References.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/Chip_Palette.h"
#include "core/Chip_Level_Data.h"
#include "core/Fruits_Images.h"
#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/PP.h"
#include "platform/object/World.h"
#include "platform/ui/RectTransform.h"
#include "core/Saturating.h"
#include "input/Chip_Stack_Generator.h"

namespace game {

namespace {

const char* const kFill = "_FillAmount";

void Set_Text(const pf::Ref<pf::Text>& label, int32_t value) {
    if (label) label->text = std::to_string(value);
}

void Set_Active(const pf::Ref<pf::Object>& o, bool on) {
    if (o) o->setActive(on);
}

// A jar's goal, read at arm's length: the fruit of each colour it takes, each with its chip's
// symbol, laid out in a grid as square as the count allows over the glass below the lid (two
// across for three or four colours, three across for five to nine), as large as the glass
// lets them be; the jar fills in its first colour.
void Show_Goal(Jar_Data& jar, const std::vector<Chip_Color>& colors, const Fruits_Images* pictures,
               bool tintFill = true) {
    // The room the fruit take: the glass and a little over its sides, clear of the lid.
    constexpr float kLargest = 74, kRoomWide = 156, kRoomHigh = 144, kRoomY = -8;
    // Only colours that have a picture slot are laid out; a surplus on either side is ignored.
    const size_t n = std::min(colors.size(), jar.Fruit_Images.size());
    // Five colours: the root of 5 is 2.24, so 3 across, and (5 + 3 - 1) / 3 gives 2 rows.
    const size_t across = n <= 1 ? 1 : size_t(std::ceil(std::sqrt(float(n))));
    const size_t rows = n == 0 ? 0 : (n + across - 1) / across;
    // The tightest limit wins: five colours in 3 by 2 get min(74, 156 / 3, 144 / 2) = 52 units
    // each. The test on rows avoids dividing by zero when there is nothing to show.
    const float fruit = std::min({kLargest, kRoomWide / float(across), rows ? kRoomHigh / float(rows) : kLargest});
    const float step = fruit * 1.02f;
    for (size_t i = 0; i < n; ++i) {
        auto& img = jar.Fruit_Images[i];
        if (!img) continue;
        img->gameObject().setActive(true);
        if (pictures) img->sprite = pictures->Picture_For(colors[i]);
        const int number = int(colors[i]);
        if (pf::Object* mark = img->gameObject().find("Symbol"))
            if (auto* symbol = mark->getComponent<pf::Image>()) {
                symbol->sprite = palette::symbolPicture(number);
                if (const auto* chip = palette::chip(number)) symbol->color = chip->color;
                if (auto* at = mark->getComponent<pf::RectTransform>()) at->sizeDelta = glm::vec2(fruit * 0.46f);
            }
        // A short last row is centred by its own count. With five colours, index 3 falls in row 1,
        // where inRow is min(3, 5 - 3) = 2, so indices 3 and 4 sit half a step left and right of
        // the middle.
        const size_t row = i / across, inRow = std::min(across, n - row * across);
        const float x = step * (float(i % across) - float(inRow - 1) * 0.5f);
        const float y = kRoomY + step * (float(row) - float(rows - 1) * 0.5f);
        if (auto* rect = img->gameObject().getComponent<pf::RectTransform>()) {
            rect->sizeDelta = {fruit, fruit};
            rect->setAnchoredPosition({x, y});
        }
    }
    if (tintFill && jar.Image_To_Fill && !colors.empty())
        if (const auto* chip = palette::chip(int(colors[0]))) jar.Image_To_Fill->color = chip->color;
}

// A jar that takes every colour shows the colours the level offers, so that it still says
// what it wants; its fill keeps the neutral gold.
std::vector<Chip_Color> Offered_Colors() {
    std::vector<Chip_Color> colors;
    // Colours count from 1 here. Without a generator the list stays empty and Show_Goal lays out
    // nothing.
    if (auto gen = Chip_Stack_Generator::Instance)
        for (int32_t c = 1; c <= gen->Colors_In_Play(); ++c) colors.push_back(Chip_Color(c));
    return colors;
}

void Show_Any_Goal(Jar_Data& jar, const Fruits_Images* pictures) {
    Show_Goal(jar, Offered_Colors(), pictures, false);
}

void Set_Score(int32_t value) {
    if (auto lm = Level_Manager::instance) lm->Current_Level_Score = value;
}

}  // namespace

// Falls back to one shared empty level when no level data is set, so callers can use the reference
// without a null check.
const game::Single_Level_Data& All_Jars_References::Level() const {
    static const game::Single_Level_Data none;
    return Chip_Level_Data ? Chip_Level_Data->Level(PP::CurrentLevel()) : none;
}

pf::Ref<All_Jars_References> All_Jars_References::instance;

void All_Jars_References::awake() {
    instance = this;
}

void All_Jars_References::onDestroy() {
    // Clears the pointer only while it still names this component, so another instance that
    // registered later in awake() is kept.
    if (instance.get() == this) instance.reset();
}

void All_Jars_References::start() {
    if (auto hub = Game_Controller::instance)
        hub->OnChipStackComplete.subscribe(
            life(), [this](game::Chip_Color c, int32_t n, Grid_Tile*) { Check_Data(c, n); });
    else
        world().log().error("All_Jars_References: no Game_Controller in the scene; the jars never fill");
    // Zeroing must come before Set_Data, which writes the totals of the jars in use. Slots without
    // a jar stay at 0 of 0, and Check_Jars relies on that to count them as full.
    total_Score = {0, 0, 0};
    current_Score = {0, 0, 0};
    Set_Data();
    Set_Popup();
}

// Chooses the layout by the number of jars in the level. Any count other than one to three leaves
// the totals at zero, yet Move_Jar still runs, so the pop-up opens and closes as usual.
void All_Jars_References::Set_Data() {
    switch (Level().Jar.size()) {
        case 3:
            Handle_Jar_3();
            break;
        case 2:
            Handle_Jar_2();
            break;
        case 1:
            Handle_Jar_1();
            break;
        default:
            break;
    }
    Move_Jar();
}

std::string All_Jars_References::Goal_Text(const Single_Level_Data& level, int32_t runLength) {
    const std::string run = "Stack " + std::to_string(runLength);
    const size_t jars = level.Jar.size();
    if (level.Use_All_Chips) return run + " of a colour to fill the jar" + (jars > 1 ? "s" : "");
    if (jars > 1) return run + " of each jar's colours to fill them all";
    // The jar count is tested first, which keeps Jar[0] from being read on a level without jars;
    // such a level gets the plural wording.
    const bool one = jars == 1 && level.Jar[0].Chip_Color.size() == 1;
    return run + (one ? " of the jar's colour to fill it" : " of the jar's colours to fill it");
}

void All_Jars_References::Set_Popup() {
    // Levels are stored from 0 and shown from 1. The sum is made in 64 bits so that the largest
    // stored level cannot overflow.
    const std::string caption = "Level " + std::to_string(int64_t(PP::CurrentLevel()) + 1);
    if (Text_LevelNumber) Text_LevelNumber->text = caption;
    if (Text_Goal) Text_Goal->text = Goal_Text(Level(), Run_Length);
    // This label and BG_Container stay hidden while the pop-up is up; Move_Jar turns them on when
    // the flight ends.
    if (Text_LevelNumber_ForLevel) {
        Text_LevelNumber_ForLevel->text = caption;
        Text_LevelNumber_ForLevel->gameObject().setActive(false);
    }
    Set_Active(BG_Container, false);
}

void All_Jars_References::Show_Fill(Jar_Data& jar, int slot) {
    if (!jar.Image_To_Fill) return;
    const int32_t total = total_Score[size_t(slot)];
    // A jar with nothing to collect is full from the start.
    const float fill = total > 0 ? float(current_Score[size_t(slot)]) / float(total) : 1.0f;
    jar.Image_To_Fill->material().setFloat(kFill, fill);
}

void All_Jars_References::Handle_Jar_1() {
    if (Jar_1.empty()) return;
    const auto& level = Level();
    Jar_Data& jar = Jar_1[0];
    Set_Active(jar.Jar, true);
    // All pictures are hidden first because Show_Goal only turns on the ones it uses: with two
    // colours, the third slot onwards stays hidden.
    for (auto& img : jar.Fruit_Images)
        if (img) img->gameObject().setActive(false);
    // Set_Data comes here only for a level with exactly one jar, so Jar[0] exists.
    if (!level.Use_All_Chips)
        Show_Goal(jar, level.Jar[0].Chip_Color, Fruits_Images.get());
    else
        Show_Any_Goal(jar, Fruits_Images.get());
    if (jar.Image_To_Fill) jar.Image_To_Fill->material().setFloat(kFill, 0.0f);
    // A missing score entry means a target of 0, which Show_Fill draws as full.
    total_Score[0] = level.Chip_Score.empty() ? 0 : level.Chip_Score[0];
    Set_Text(jar.Text_Jar_Current_Score, current_Score[0]);
    Set_Text(jar.Text_Jar_Total_Score, total_Score[0]);
}

void All_Jars_References::Handle_Jar_2() {
    Handle_Jars(Jar_2);
}
void All_Jars_References::Handle_Jar_3() {
    Handle_Jars(Jar_3);
}

// Shared setup for the layouts of two and three jars. Every jar object is switched on, then the
// level's jars are matched to layout entries by index; the limit of 3 is the size of the score
// arrays.
void All_Jars_References::Handle_Jars(std::vector<Jar_Data>& layout) {
    const auto& level = Level();
    for (auto& jar : layout) Set_Active(jar.Jar, true);
    for (size_t i = 0; i < level.Jar.size() && i < layout.size() && i < 3; ++i) {
        Jar_Data& jar = layout[i];
        if (!level.Use_All_Chips)
            Show_Goal(jar, level.Jar[i].Chip_Color, Fruits_Images.get());
        else
            Show_Any_Goal(jar, Fruits_Images.get());
        if (jar.Image_To_Fill) jar.Image_To_Fill->material().setFloat(kFill, 0.0f);
        total_Score[i] = i < level.Chip_Score.size() ? level.Chip_Score[i] : 0;
        Set_Text(jar.Text_Jar_Current_Score, current_Score[i]);
        Set_Text(jar.Text_Jar_Total_Score, total_Score[i]);
    }
}

// Puts every jar parent that is set on the pop-up, whichever layout the level uses, waits
// Popup_Seconds, then moves each to this component's own position while shrinking it to normal
// size. Without a pop-up object the jars start at that position already.
void All_Jars_References::Move_Jar() {
    Set_Active(Image_Popup, true);
    const glm::vec3 popup = Image_Popup ? Image_Popup->transform().position() : transform().position();
    // The pop-up shows the goal larger than the jars' band does: as large as the pop-up's width
    // allows for the level's jars (300 units apart), and back to size on the way home.
    const size_t jars = std::max<size_t>(1, Level().Jar.size());
    // One jar gets min(1.6, 940 / 300) = 1.6, two get 940 / 600 = 1.57 and three get 940 / 900 =
    // 1.04.
    const float large = std::min(1.6f, 940.0f / (300.0f * float(jars)));
    for (const auto* holder : {&Jar_1_Parent, &Jar_2_Parent, &Jar_3_Parent}) {
        if (!*holder) continue;
        (*holder)->transform().setPosition(popup);
        (*holder)->transform().setLocalScale(glm::vec3(std::max(1.0f, large)));
        // The delayed callback keeps its own reference and tests it again, because the object may
        // be gone when the wait is over.
        pf::Ref<pf::Object> h = *holder;
        invoke(
            Popup_Seconds,
            [this, h] {
                Set_Active(Image_Popup, false);
                if (!h) return;
                world().service<pf::Tweens>().scale(*h, 1.0f, Flight_Seconds);
                world()
                    .service<pf::Tweens>()
                    .move(*h, transform().position(), Flight_Seconds)
                    .onComplete([this] {
                        if (Text_LevelNumber_ForLevel)
                            Text_LevelNumber_ForLevel->gameObject().setActive(true);
                        Set_Active(BG_Container, true);
                    });
            },
            pf::TimeKind::Real);
    }
}

void All_Jars_References::Check_Data(game::Chip_Color chip_Color, int32_t amount) {
    switch (Level().Jar.size()) {
        case 1:
            Check_Jar_1(chip_Color, amount);
            break;
        case 2:
            Check_Jar_2(chip_Color, amount);
            break;
        case 3:
            Check_Jar_3(chip_Color, amount);
            break;
        default:
            break;
    }
}

void All_Jars_References::Pass() {
    if (auto hub = Game_Controller::instance) hub->MissionPass();
}

void All_Jars_References::Check_Jar_1(game::Chip_Color chip_Color, int32_t amount) {
    Set_Score(0);
    // Level() follows the stored level, which UI_Manager raises when a mission passes, so the
    // level is read before this run can lead to a pass.
    const auto& level = Level();
    if (level.Jar.empty()) return;
    if (level.Use_All_Chips) {
        Count_Up(amount, duration, true);
        return;
    }
    // The run counts once for each matching entry: a run of 10 with two entries adds 20.
    const int entries = Counting_Entries(level.Jar[0], false, chip_Color);
    if (entries > 0) Count_Up(amount * entries, 1.8f, false);
}

// Animates the single jar's score towards a new end value. A run that arrives during a count-up
// extends the stored end and replaces the tween, so no chips are lost: at 4 on the way to 10,
// another 10 moves the end to 20 and counting goes on from 4.
void All_Jars_References::Count_Up(int32_t amount, float seconds, bool allChips) {
    // Must be read before the kill below, since it decides whether the old end value or the
    // current score is the base.
    const bool running = countUp_.isActive();
    countUpEnd_ = Saturating_Add(running ? countUpEnd_ : current_Score[0], amount);
    if (running) countUp_.kill();
    auto get = [this] { return current_Score[0]; };
    auto set = [this](int v) { current_Score[0] = v; };
    countUp_ =
        world().service<pf::Tweens>().intTo(life(), get, set, countUpEnd_, seconds).ease(pf::Ease::Linear);
    // The two branches pass at different moments: a jar for every colour passes from the update in
    // which the count reaches the total, while a jar with its own colours waits until the tween
    // has completed.
    if (allChips) {
        countUp_.onUpdate([this] {
            Jar_Data* jar = Jar_1.empty() ? nullptr : &Jar_1[0];
            if (current_Score[0] < total_Score[0]) {
                if (jar) {
                    Set_Text(jar->Text_Jar_Current_Score, current_Score[0]);
                    Show_Fill(*jar, 0);
                }
            } else {
                current_Score[0] = total_Score[0];
                if (jar) Set_Text(jar->Text_Jar_Current_Score, current_Score[0]);
                Pass();
            }
        });
        countUp_.onComplete([this] { Set_Score(current_Score[0]); });
    } else {
        countUp_.onUpdate([this] {
            if (Jar_1.empty()) return;
            Set_Text(Jar_1[0].Text_Jar_Current_Score, current_Score[0]);
            Show_Fill(Jar_1[0], 0);
        });
        countUp_.onComplete([this] {
            // The end value is not capped in advance, so an overshoot is cut back here before the
            // score is reported: an end of 20 with a total of 15 reports 15.
            const bool full = current_Score[0] >= total_Score[0];
            if (full) {
                current_Score[0] = total_Score[0];
                if (!Jar_1.empty()) Set_Text(Jar_1[0].Text_Jar_Current_Score, current_Score[0]);
            }
            Set_Score(current_Score[0]);
            if (full) Pass();
        });
    }
}

void All_Jars_References::Check_Jar_2(game::Chip_Color chip_Color, int32_t amount) {
    Check_Jars(Jar_2, chip_Color, amount);
}

void All_Jars_References::Check_Jar_3(game::Chip_Color chip_Color, int32_t amount) {
    Check_Jars(Jar_3, chip_Color, amount);
}

// Adds the run to every jar that counts its colour, at once and without a tween. The amount goes
// in once per matching entry, and the goal is tested after each addition.
void All_Jars_References::Check_Jars(std::vector<Jar_Data>& layout, game::Chip_Color chip_Color,
                                     int32_t amount) {
    Set_Score(0);
    const auto& level = Level();
    const size_t jars = std::min<size_t>(level.Jar.size(), 3);
    for (size_t i = 0; i < jars; ++i) {
        const int entries = Counting_Entries(level.Jar[i], level.Use_All_Chips, chip_Color);
        for (int e = 0; e < entries; ++e) {
            // Adding saturates before the cap, so a huge amount cannot wrap to a negative score; 8
            // of 10 plus a run of 10 stops at 10.
            current_Score[i] = std::min(Saturating_Add(current_Score[i], amount), total_Score[i]);
            if (i < layout.size()) {
                Set_Text(layout[i].Text_Jar_Current_Score, current_Score[i]);
                Show_Fill(layout[i], int(i));
            }
            bool all = true;
            // All three slots are tested even with two jars; the unused one holds 0 of 0 and
            // passes the test.
            for (size_t k = 0; k < 3; ++k) all = all && current_Score[k] >= total_Score[k];
            if (all) Pass();
        }
    }
    int32_t sum = 0;
    // The level score is the sum over the jars: 10 in one and 4 in the other reports 14.
    for (size_t i = 0; i < jars; ++i) sum += current_Score[i];
    Set_Score(sum);
}

}  // namespace game
