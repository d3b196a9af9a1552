#include "meta/Fruit_Tree.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/PP.h"
#include "core/Saturating.h"
#include "core/Sound_Manager.h"
#include "meta/House.h"
#include "meta/Island.h"
#include "meta/Island_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/clock/WallClockService.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/Coin_Manager.h"

namespace game {

void Fruit_Tree::awake() {
    applesMeshFilters = FindMeshFiltersWithMeshName(appleMeshName);
    Island_Manager = gameObject().getComponentInParent<game::Island_Manager>();
    Island = gameObject().getComponentInParent<game::Island>();
    House = gameObject().getComponentInParent<game::House>();
}

std::vector<pf::Ref<pf::Renderer>> Fruit_Tree::FindMeshFiltersWithMeshName(const std::string& meshName) const {
    std::vector<pf::Ref<pf::Renderer>> found;
    for (pf::Renderer* r : gameObject().getComponentsInChildren<pf::Renderer>(true))
        if (r->mesh != pf::MeshKind::None && r->gameObject().name == meshName) found.emplace_back(r);
    return found;
}

void Fruit_Tree::onEnable() {
    if (Island_Manager) {
        canvasRect = Island_Manager->Coin_Images_Parent;
        CoinTarget = Island_Manager->CoinTarget;
        Coins_Image = Island_Manager->Coins_Image;
    }
    Show_Apples(false);
    invoke(
        Enable_Delay,
        [this] {
            const int32_t island = Island ? Island->Island_Number : -1;
            const int32_t house = Island && House ? Island->Return_Number_Of_This_House(House.get()) : -1;
            treeID = std::to_string(island) + "_" + std::to_string(house);
            Start_Checks(Check_Interval);
        },
        pf::TimeKind::Real);
}

void Fruit_Tree::Start_Checks(double firstDelay) {
    invokeRepeating(
        "Check_ForActivation", firstDelay, Check_Interval, [this] { Check_ForActivation(); },
        pf::TimeKind::Real);
}

void Fruit_Tree::Show_Apples(bool on) {
    for (auto& apple : applesMeshFilters)
        if (apple) apple->gameObject().setActive(on);
}

std::optional<int64_t> Fruit_Tree::CheckElapsedTime() {
    auto& store = PP::store();
    if (!store.hasKey(treeID)) return std::nullopt;
    const auto saved = pf::parseDateTime(store.getString(treeID));
    if (!saved) {
        world().log().error("Failed to parse the last saved time for tree " + treeID + ".");
        return std::nullopt;
    }
    return pf::secondsBetween(*saved, pf::WallClockService::of(world()).now());
}

void Fruit_Tree::SaveCurrentTime() {
    Store_Current_Time();
    PP::store().flush();
}

void Fruit_Tree::Store_Current_Time() {
    PP::store().setString(treeID, pf::formatDateTime(pf::WallClockService::of(world()).now()));
}

int64_t Fruit_Tree::Tutorial_Back_Date() {
    // The harvest time, and the second the stored text cannot hold: the moment written must lie
    // more than a harvest time back even when the next check falls in the same second, as it does
    // on a clock read to the whole second. Remote tuning may set any harvest time.
    return std::max<int64_t>(int64_t(PP::DefaultTreeHarvestTimeInMinutes()) * 60, 0) + 1;
}

void Fruit_Tree::GetReadyForTutorial() {
    auto& store = PP::store();
    const pf::LocalDateTime now = pf::WallClockService::of(world()).now();
    store.setString(treeID, pf::formatDateTime(pf::addSeconds(now, -Tutorial_Back_Date())));
    store.flush();
}

std::string Fruit_Tree::Countdown_Text(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // Past a day the days lead and the seconds go: "2d 00:59" rather than a clock that reads
    // as less than an hour.
    if (seconds >= 86400)
        return fmt::format("{}d {:02}:{:02}", seconds / 86400, (seconds / 3600) % 24, (seconds / 60) % 60);
    return fmt::format("{:02}:{:02}:{:02}", (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
}

std::string Fruit_Tree::Countdown() const {
    if (!Canvas_Time) return {};
    auto* label = Canvas_Time->getComponentInChildren<pf::TextLabel>(true);
    return label ? label->text : std::string();
}

void Fruit_Tree::Check_ForActivation() {
    if (!House || !House->HouseCompleted) return;
    std::optional<int64_t> elapsed = CheckElapsedTime();
    if (!elapsed) {
        // First seen finished, or the stored moment is unreadable: ripening starts now.
        SaveCurrentTime();
        elapsed = CheckElapsedTime();
        if (!elapsed) return;  // the store would not keep it; the next check tries again
    }
    const int64_t harvest = int64_t(PP::DefaultTreeHarvestTimeInMinutes()) * 60;
    if (*elapsed < -harvest) {
        // Stored by a clock that once ran far ahead (a year 9999): counting back from it would
        // keep the tree unripe for ages, so ripening starts now. A clock merely set back, by
        // less than a harvest time, still shows the longer countdown.
        world().log().warning("The last saved time for tree " + treeID +
                              " is more than a harvest time ahead of the clock; ripening restarts now.");
        SaveCurrentTime();
        elapsed = 0;
    }
    if (*elapsed > harvest) {
        Show_Apples(true);
        IsReadyForHarvest = true;
        if (Canvas_Time) Canvas_Time->setActive(false);
        cancelInvoke("Check_ForActivation");
        if (Island_Manager && Island) Island_Manager->NotifyCompletion(*Island);
        return;
    }
    Show_Apples(false);
    IsReadyForHarvest = false;
    if (Canvas_Time) {
        Canvas_Time->setActive(true);
        if (auto* label = Canvas_Time->getComponentInChildren<pf::TextLabel>(true))
            label->text = Countdown_Text(harvest - *elapsed);
    }
}

void Fruit_Tree::PlayFruit_Animation() {
    instantiatedObjects.clear();
    auto& tweens = world().service<pf::Tweens>();
    std::vector<glm::vec3> rest;
    for (auto& apple : applesMeshFilters) rest.push_back(apple ? apple->transform().localPosition() : glm::vec3(0));
    pf::Ref<Fruit_Tree> self(this);
    for (auto& apple : applesMeshFilters) {
        if (!apple) continue;
        pf::Ref<pf::Renderer> a = apple;
        tweens.moveLocalY(apple->gameObject(), Apple_Rise_Y, Apple_Rise_Time).owner(life()).onComplete([self, a] {
            if (!self || !a || !self->canvasRect || !self->Coins_Image) return;
            glm::vec2 at{0};
            if (pf::Camera* cam = pf::Camera::main(self->world())) {
                const glm::vec3 viewport = cam->worldToViewportPoint(a->transform().position());
                pf::screenPointToLocalPointInRectangle(*self->canvasRect, glm::vec2(viewport) * cam->pixelSize(), at);
            }
            pf::Object* coin = nullptr;
            {
                pf::World::BuildScope scope(self->world());
                coin = &self->world().instantiate(self->Coins_Image, &self->canvasRect->gameObject());
            }
            if (auto* rect = coin->getComponent<pf::RectTransform>()) rect->setAnchoredPosition(at);
            self->instantiatedObjects.push_back(coin->ref());
        });
    }
    invoke(
        Coins_Delay,
        [this, rest] {
            for (size_t k = 0; k < applesMeshFilters.size(); ++k) {
                auto& apple = applesMeshFilters[k];
                if (!apple) continue;
                apple->gameObject().setActive(false);
                apple->transform().setLocalPosition(rest[k]);
            }
            MoveImages();
        },
        pf::TimeKind::Real);
}

void Fruit_Tree::MoveImages() {
    auto& tweens = world().service<pf::Tweens>();
    const glm::vec3 target = CoinTarget ? CoinTarget->transform().position() : glm::vec3(0);
    // Every coin that will fly is paid now, with the new timer; the counter catches up as
    // each flight starts. With nothing to fly (no coin layer or template) the timer still
    // restarts, so the tree does not wait ripe-less for ever.
    int32_t flying = 0;
    for (auto& picture : instantiatedObjects)
        if (picture) ++flying;
    Restart_Timer(flying);
    pf::Ref<Fruit_Tree> self(this);
    for (size_t i = 0; i < instantiatedObjects.size(); ++i) {
        pf::Ref<pf::Object> picture = instantiatedObjects[i];
        if (!picture) continue;
        pf::Object& o = *picture;
        auto seq = tweens.sequence();
        seq.owner(life());
        seq.append(tweens.move(o, target, MoveTime).onStart([self] {
            if (!self) return;
            if (auto s = Sound_Manager::instance) s->PlayOneShot(s->CoinFlying, 1);
            self->Let_Coins_Through(1);
        }));
        seq.join(tweens.rotate(o, {0, 360, 0}, MoveTime, pf::RotateMode::FastBeyond360));
        seq.ease(pf::Ease::InOutQuad).delay(delay * float(i));
        seq.onComplete([self, picture] {
            if (self && picture) self->world().destroy(picture.get());
        });
    }
}

void Fruit_Tree::Restart_Timer(int32_t coins) {
    int32_t paid = 0;
    {
        // One commit: a game closed while the coins fly has every coin and the new timer, and
        // one closed before this point still has the ripe tree to harvest again.
        pf::StoreBatch harvest(PP::store());
        if (coins > 0) {
            const int32_t before = PP::PlayerCash();
            const int32_t after = Saturating_Add(before, coins);
            PP::PlayerCash(after);
            paid = after - before;
        }
        Store_Current_Time();
    }
    PP::store().flush();
    IsReadyForHarvest = false;
    if (paid > 0)
        if (auto counter = Coin_Manager::instance) {
            // Coins an earlier harvest still holds back show at once: only the newest are owed.
            Let_Coins_Through(coinsHeldBack_);
            coinsShownBy_ = counter;
            coinsHeldBack_ = paid;
            counter->Hold_Back(paid);
        }
    Start_Checks(Check_Interval);
}

void Fruit_Tree::Let_Coins_Through(int32_t coins) {
    coins = std::min(coins, coinsHeldBack_);
    if (coins <= 0) return;
    coinsHeldBack_ -= coins;
    if (coinsShownBy_) coinsShownBy_->Let_Through(coins);
}

void Fruit_Tree::onDestroy() {
    // Flights that will never start must not leave the counter short.
    Let_Coins_Through(coinsHeldBack_);
}

}  // namespace game
