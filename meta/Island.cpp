/*
 * Builds the houses of one island in order, each paid for ball by ball, and keeps the fill counts
 * in the store so that Activate_Houses can rebuild the same picture later.
 * Increase_Filler_Of_House makes one step; when the count reaches the price it goes on to
 * House_Completion, which opens the next house or asks the manager for the next island.
 * Current_House, total_Value and value describe the house being worked on, and Update_Values must
 * refresh them whenever the house or its stored count changes. The store keys and prices depend on
 * Island_Number, which is known only after start.
 */
#include "meta/Island.h"

#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "meta/Bullet_Pooler.h"
#include "meta/ButtonHold.h"
#include "meta/HomeScreen_Tutorial_Manager.h"
#include "meta/Island_Manager.h"
#include "platform/haptics/Haptics.h"
#include "platform/material/Renderer.h"
#include "platform/object/Object.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {

// Takes a pointer to the member rather than the clip itself, so callers can name a sound without
// first checking that the sound manager exists.
void Play(pf::ClipPtr Sound_Manager::*clip) {
    if (auto s = Sound_Manager::instance) s->PlayOneShot((*s).*clip, 1);
}

void Stop_Hold() {
    if (auto hold = ButtonHold::Instance) {
        hold->pointerDown = false;
        hold->holdStarted = false;
    }
}

}  // namespace

void Island::awake() {
    Houses.clear();
    for (House* h : gameObject().getComponentsInChildren<House>(true)) Houses.emplace_back(h);
    manager = gameObject().getComponentInParent<Island_Manager>();
    if (manager) houseData = manager->Islands_House_Data;
}

void Island::start() {
    Island_Number = manager ? manager->Return_Number_Of_This_Island(this) : -1;
}

int32_t Island::Price(int32_t house) const {
    // The number is still -1 before start or without a manager. It is tested for that first,
    // because the cast to size_t would turn it into a huge index.
    if (!houseData || Island_Number < 0 || size_t(Island_Number) >= houseData->Islands.size()) return 0;
    const auto& prices = houseData->Islands[size_t(Island_Number)].Houses_Price;
    return house >= 0 && size_t(house) < prices.size() ? prices[size_t(house)] : 0;
}

float Island::Get_Island_Value() const {
    return PP::store().getFloat(PP::Island_Key(Island_Number), 0);
}

int32_t Island::Get_House_Value(int32_t house) const {
    return PP::store().getInt(PP::Island_House_Key(Island_Number, house), 0);
}

void Island::Set_House_Value(int32_t house, int32_t Increase) {
    // Adds to the stored count rather than replacing it: with 4 stored and an Increase of 1, 5 is
    // written. The value field is not touched, so callers follow up with Update_Values.
    PP::store().setInt(PP::Island_House_Key(Island_Number, house), Get_House_Value(house) + Increase);
}

void Island::Update_Values(int32_t house) {
    House_Number = house;
    total_Value = float(Price(house));
    value = float(Get_House_Value(house));
}

int32_t Island::Return_Number_Of_This_House(const House* house) const {
    for (size_t i = 0; i < Houses.size(); ++i)
        if (Houses[i].get() == house) return int32_t(i);
    return -1;
}

// Hides every house, then shows them again in order up to the first unfinished one, which becomes
// Current_House. With prices 10, 20 and 30 and stored counts 10, 5 and 0, house 0 is shown
// complete, house 1 is shown at a fill of 0.25 with its percentage, and house 2 stays hidden.
void Island::Activate_Houses() {
    for (auto& ref : Houses) {
        if (!ref) continue;
        ref->gameObject().setActive(false);
        ref->Set_Fill(0);
        if (ref->Canvas_Gameobject) ref->Canvas_Gameobject->setActive(false);
    }
    Show_Lock_Look(Get_Island_Value() != 1.0f);
    if (Get_Island_Value() != 1.0f) return;  // a locked island shows no house
    Current_House = House_Count();  // unless a house below is still unfinished
    for (int32_t h = 0; h < House_Count(); ++h) {
        House* house = Houses[size_t(h)].get();
        if (!house) continue;
        Update_Values(h);
        house->gameObject().setActive(true);
        // A price of 0, which is also what Price gives for a house the data lacks, counts as
        // finished and avoids a division by zero.
        const float ratio = total_Value > 0 ? value / total_Value : 1.0f;
        house->Set_Fill(ratio);
        // A fill count above the price (the price was lowered since) counts as finished.
        if (ratio < 1.0f) {
            Current_House = h;
            house->HouseCompleted = false;
            if (house->Canvas_Gameobject) house->Canvas_Gameobject->setActive(true);
            if (house->House_Incomplete) house->House_Incomplete->setActive(true);
            if (house->House_Complete) house->House_Complete->setActive(false);
            if (house->Text_Percentage)
                house->Text_Percentage->text = House::Percentage_Text(value, total_Value);
            // Leaving here keeps the later houses hidden and leaves total_Value and value set for
            // the house under construction.
            return;
        }
        house->HouseCompleted = true;
        if (house->House_Incomplete) house->House_Incomplete->setActive(false);
        if (house->House_Complete) house->House_Complete->setActive(true);
    }
}

void Island::Show_Lock_Look(bool locked) {
    // Greying twice would record the grey as the island's own colour, and the real one could not
    // be brought back.
    if (locked == lockedLook_) return;
    lockedLook_ = locked;
    if (!locked) {
        for (auto& own : ownColours_)
            if (own.renderer) own.renderer->material().color = own.color;
        ownColours_.clear();
        return;
    }
    for (pf::Renderer* r : gameObject().getComponentsInChildren<pf::Renderer>(true)) {
        if (r->gameObject().getComponentInParent<House>()) continue;  // hidden while locked
        pf::Color& c = r->material().color;
        // Has to come before c is overwritten, as c refers to the material's colour itself.
        ownColours_.push_back({r, c});
        const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        // Pulls the colour 85 percent of the way to a slightly dimmed grey of the same brightness,
        // leaving a hint of the hue. Pure red has a grey of 0.3 and a target of 0.305, and ends
        // near (0.41, 0.26, 0.26); alpha is kept.
        const glm::vec3 shaded = glm::mix(glm::vec3(c), glm::vec3(grey * 0.85f + 0.05f), 0.85f);
        c = {shaded.r, shaded.g, shaded.b, c.a};
    }
}

void Island::Update_House() {
    // Current_House equals the number of houses once all are built, so it is not always a valid
    // index.
    if (Current_House < 0 || Current_House >= House_Count()) return;
    if (House* house = Houses[size_t(Current_House)].get())
        house->Set_Fill(total_Value > 0 ? value / total_Value : 1.0f);
}

void Island::Increase_Filler_Of_House(const std::function<void()>& action) {
    auto run = [&] {
        if (action) action();
    };
    if (PP::PlayerBalls() < 1) {
        run();
        return;
    }
    if (Current_House >= House_Count()) return;
    Update_Values(Current_House);
    // The ball spent, the house's fill and what finishing the house opens reach the save together.
    pf::StoreBatch step(PP::store());
    // A count already at the price skips this block, so the house is completed without spending a
    // ball.
    if (value < total_Value) {
        // Purely for show: the step counts even when no cube can be thrown.
        Move_Cubes_To_House();
        PP::PlayerBalls(PP::PlayerBalls() - 1);
        Set_House_Value(House_Number, 1);
        Update_Values(House_Number);
        House* house = Houses[size_t(Current_House)].get();
        if (house && house->Visual_PopTween) house->Visual_PopTween->restart();
        if (house && house->Text_Percentage)
            house->Text_Percentage->text = House::Percentage_Text(value, total_Value);
        // Sound and vibration come on the first step and on every third after it: num 0, 3, 6 and
        // so on.
        if (num % 3 == 0) {
            Play(&Sound_Manager::Gem_ThrowSound);
            if (PP::Is_On(PP::PlayerVibrationState())) world().service<pf::Haptics>().mediumImpact();
        }
        ++num;
        // With a price of 3 and 2 stored, this step makes 3 and falls through to House_Completion;
        // from 1 stored it would stop here with a fill of 2/3.
        if (value != total_Value) {
            Update_House();
            run();
            return;
        }
    }
    House_Completion(action);
}

void Island::House_Completion(const std::function<void()>& action) {
    if (Island_Number == 0 && Current_House == 0)
        if (auto tutorial = HomeScreen_Tutorial_Manager::Instancs) tutorial->HouseCompleted();
    // Runs before Current_House moves on, while value and total_Value still belong to the finished
    // house.
    Update_House();
    if (House* house = Houses[size_t(Current_House)].get()) {
        if (house->Canvas_Gameobject) house->Canvas_Gameobject->setActive(false);
        house->HouseCompleted = true;
        if (house->House_Incomplete) house->House_Incomplete->setActive(false);
        if (house->House_Complete) house->House_Complete->setActive(true);
    }
    ++Current_House;
    Play(&Sound_Manager::New_HouseUnlocked);
    if (Current_House >= House_Count()) {
        if (manager) manager->OpenNextIsland(*this);
        return;
    }
    if (House* next = Houses[size_t(Current_House)].get()) {
        if (next->House_Incomplete) next->House_Incomplete->setActive(true);
        if (next->House_Complete) next->House_Complete->setActive(false);
        // Loads the next house's price and stored count, so the Update_House call at the end draws
        // its own fill and not that of the house just finished.
        Update_Values(Current_House);
        next->gameObject().setActive(true);
        if (next->Canvas_Gameobject) next->Canvas_Gameobject->setActive(true);
        if (next->Confetti) next->Confetti->play();
    }
    Stop_Hold();
    Update_House();
    if (action) action();
}

void Island::Move_Cubes_To_House() {
    auto pool = Bullet_Pooler::instance;
    pf::Object* cube = pool ? pool->GetBullet() : nullptr;
    if (!cube || !manager) return;
    House* house = Current_House < House_Count() ? Houses[size_t(Current_House)].get() : nullptr;
    if (!house || !house->Visual) return;
    auto& random = world().random();
    // The cube leaves from the hold button's throw point, or from the island itself when there is
    // no button. A random sideways shift of up to half a unit keeps successive cubes from
    // following one line.
    const glm::vec3 from =
        ButtonHold::Instance ? ButtonHold::Instance->Throw_Origin() : transform().position();
    const float r = random.range(-0.5f, 0.5f);
    cube->transform().setPosition(from + glm::vec3(r, -1, 1));
    const float red = random.value(), green = random.value(), blue = random.value();
    if (auto* mesh = cube->getComponentInChildren<pf::Renderer>(true)) {
        auto& m = mesh->material();
        m.color = {red, green, blue, 1};
        m.setColor("_EmissionColor", {red, green, blue, 1});
    }
    cube->setActive(true);
    // The cube may be destroyed during the jump, so the callback tests a reference instead of
    // keeping the raw pointer.
    pf::Ref<pf::Object> flying(cube);
    world()
        .service<pf::Tweens>()
        .jump(*cube, house->Visual->transform().position(), manager->Jump_Power, 1, manager->Jump_Duration)
        .ease(pf::Ease::Linear)
        .onComplete([flying] {
            if (flying) flying->setActive(false);
        });
}

}  // namespace game
