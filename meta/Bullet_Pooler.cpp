/*
 * Keeps a list of cubes in which an inactive cube counts as free. start fills the list, GetBullet
 * searches it through Free_From, and the list grows only when that search fails. Switching a cube
 * off is what gives it back, so a user must do that when done.
 */
#include "meta/Bullet_Pooler.h"

#include "platform/object/Object.h"

namespace game {

pf::Ref<Bullet_Pooler> Bullet_Pooler::instance;

void Bullet_Pooler::awake() {
    instance = this;
}

void Bullet_Pooler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void Bullet_Pooler::start() {
    Add_Bullets(PoolSize);
}

void Bullet_Pooler::Add_Bullets(int32_t count) {
    if (!bulletTemplate) return;
    for (int32_t i = 0; i < count; ++i) {
        pf::Object& cube = world().instantiate(bulletTemplate, &gameObject());
        cube.setActive(false);
        bullets.emplace_back(cube);
    }
}

pf::Object* Bullet_Pooler::Free_From(size_t count, bool activate) {
    for (size_t i = 0; i < count; ++i) {
        // The search starts at currentIndex and wraps: with 100 cubes and currentIndex 98 it tries
        // 98, 99, 0, 1. An empty list never reaches the modulo.
        const size_t index = (i + size_t(currentIndex)) % count;
        pf::Object* cube = bullets[index].get();
        if (cube && !cube->activeSelf()) {
            currentIndex = int32_t((index + 1) % count);
            if (activate) cube->setActive(true);
            return cube;
        }
    }
    return nullptr;
}

pf::Object* Bullet_Pooler::GetBullet() {
    if (pf::Object* cube = Free_From(bullets.size(), false)) return cube;
    if (NewBulletCount <= 0) return nullptr;
    Add_Bullets(NewBulletCount);
    return Free_From(bullets.size(), true);
}

}  // namespace game
