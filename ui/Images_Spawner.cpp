/*
 * Answers each completed stack with batches of flying pictures. OnChipStackComplete decides how
 * many batches the level's jars call for; for each one, Build_Batch fills instantiatedObjects with
 * inactive copies at the tile's place on the canvas, and MoveImages gives every copy its own
 * delayed tween sequence towards target. The two calls must stay paired and in that order, because
 * the list holds just the latest batch. Earlier pictures keep flying after the list is cleared,
 * since their callbacks carry their own references.
 */
#include "ui/Images_Spawner.h"

#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

void Images_Spawner::start() {
    if (auto hub = Game_Controller::instance)
        hub->OnChipStackComplete.subscribe(
            life(), [this](game::Chip_Color c, int32_t n, Grid_Tile* t) { OnChipStackComplete(c, n, t); });
    if (target_Tween) target_Tween->pause();
    if (Particle_Sparkles) Particle_Sparkles->setActive(false);
}

void Images_Spawner::OnChipStackComplete(game::Chip_Color chip_Color, int32_t amount, Grid_Tile* grid_Tile) {
    if (!Chip_Level_Data) return;
    const Single_Level_Data& D = Chip_Level_Data->Level(PP::CurrentLevel());
    // One batch per entry that counts for a jar, as the jars count the run.
    for (const Jar& jar : D.Jar) {
        const int batches = Counting_Entries(jar, D.Use_All_Chips, chip_Color);
        for (int b = 0; b < batches; ++b) {
            Build_Batch(chip_Color, amount, grid_Tile, D.Use_All_Chips);
            MoveImages();
        }
    }
}

void Images_Spawner::Build_Batch(game::Chip_Color color, int32_t amount, Grid_Tile* tile, bool nativeSize) {
    instantiatedObjects.clear();
    if (amount <= 0 || !canvasRect || !Prefab_Fruits_Image) return;

    // Without a camera or a tile the pictures start at the canvas rectangle's local origin.
    glm::vec2 P{0};
    pf::Camera* cam = pf::Camera::main(world());
    if (cam && tile) {
        const glm::vec3 viewport = cam->worldToViewportPoint(tile->transform().position());
        // Viewport coordinates are fractions of the view, so multiplying by the pixel size gives
        // the screen point: 0.5 across 1080 pixels is 540.
        const glm::vec2 screen = glm::vec2(viewport) * cam->pixelSize();
        pf::screenPointToLocalPointInRectangle(*canvasRect, screen, P);
    }
    const std::string picture = Fruits_Images ? Fruits_Images->Picture_For(color) : std::string();

    for (int32_t i = 0; i < amount; ++i) {
        pf::Object* copy = nullptr;
        {
            pf::World::BuildScope scope(world());
            copy = &world().instantiate(Prefab_Fruits_Image, &canvasRect->gameObject());
            // Stays inactive until its own flight starts; otherwise the whole batch would be
            // visible at the tile while waiting for its turn.
            copy->setActive(false);
        }
        if (auto* rect = copy->getComponent<pf::RectTransform>()) rect->setAnchoredPosition(P);
        if (auto* image = copy->getComponent<pf::Image>()) {
            image->sprite = picture;
            if (nativeSize) image->setNativeSize();
        }
        // P is local to canvasRect, so the position is set while the copy is still its child and
        // the change of parent comes afterwards.
        if (Fruit_Parent) copy->setParent(Fruit_Parent.get(), true);
        instantiatedObjects.push_back(copy->ref());
    }
}

void Images_Spawner::MoveImages() {
    auto& tw = world().service<pf::Tweens>();
    const glm::vec3 destination = target ? target->transform().position() : glm::vec3(0);
    const size_t count = instantiatedObjects.size();
    for (size_t k = 0; k < count; ++k) {
        pf::Ref<pf::Object> picture = instantiatedObjects[k];
        // The delay below uses k, not the number of live pictures, so a skipped one leaves a gap
        // in the stream.
        if (!picture) continue;
        pf::Object& o = *picture;
        auto seq = tw.sequence();
        seq.owner(life());
        seq.append(tw.move(o, destination, MoveTime)
                       .ease(pf::Ease::Linear)
                       .onStart([this, picture] {
                           if (target_Tween) target_Tween->restart();
                           if (Particle_Sparkles) Particle_Sparkles->setActive(true);
                           if (auto s = Sound_Manager::instance) s->PlayOneShot(s->ImageMoving, 1);
                           if (picture) picture->setActive(true);
                       })
                       .onComplete([this, picture] {
                           if (picture) world().destroy(picture.get());
                       }));
        // Joined to the move, as is the scaling, so all three share the same MoveTime and end
        // together.
        seq.join(
            tw.rotateLocal(o, {0, 0, 360}, MoveTime, pf::RotateMode::FastBeyond360).ease(pf::Ease::Linear));
        seq.join(tw.scale(o, o.transform().localScale() * 0.5f, MoveTime).ease(pf::Ease::Linear));
        // At the default 0.05 s step the fifth picture (k = 4) leaves after 0.2 s and lands at 1.0
        // s.
        seq.ease(pf::Ease::Linear).delay(delay * float(k));
        // Only the last picture's sequence ends the show: it pauses the target's tween, resets the
        // scale that tween may have left part-way, and hides the sparkles.
        if (k + 1 == count) {
            seq.appendCallback([this] {
                if (target_Tween) target_Tween->pause();
                if (target) target->transform().setLocalScale({1, 1, 1});
                if (Particle_Sparkles) Particle_Sparkles->setActive(false);
                instantiatedObjects.clear();
            });
        }
    }
}

}  // namespace game
