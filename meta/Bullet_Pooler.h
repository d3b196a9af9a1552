#pragma once
#include <cstdint>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"

namespace game {

// The cubes thrown from the build button to the house, made once and reused.
class Bullet_Pooler : public pf::Component {
public:
    static pf::Ref<Bullet_Pooler> instance;

    int32_t PoolSize = 100;
    int32_t NewBulletCount = 10;
    pf::Template bulletTemplate;
    std::vector<pf::Ref<pf::Object>> bullets;
    int32_t currentIndex = 0;

    // A free cube, or null when every cube is in flight and the pool may not grow. A cube found
    // among the existing ones comes back inactive; one made by growing the pool comes back active.
    pf::Object* GetBullet();

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    pf::Object* Free_From(size_t count, bool activate);
    void Add_Bullets(int32_t count);
};

}  // namespace game
