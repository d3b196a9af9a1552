#pragma once
#include <memory>
#include <vector>

#include "core/Chip_Color.h"
#include "core/Chip_Level_Data.h"
#include "core/Fruits_Images.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"

namespace pf {
class RectTransform;
class TweenAnimation;
}  // namespace pf

namespace game {

class Grid_Tile;

// Turns a scored run into fruit pictures that stream from the tile to the goal display, one
// every `delay` seconds, spinning once and shrinking to half on the way. Only chips that one of
// the level's jars counts fly: one batch per counting jar entry.
class Images_Spawner : public pf::Component {
public:
    std::shared_ptr<const game::Chip_Level_Data> Chip_Level_Data;
    pf::Template Prefab_Fruits_Image;  // a RectTransform with an Image
    pf::Ref<pf::RectTransform> canvasRect;
    pf::Ref<pf::RectTransform> target;
    pf::Ref<pf::TweenAnimation> target_Tween;
    pf::Ref<pf::Object> Particle_Sparkles;
    pf::Ref<pf::Object> Fruit_Parent;
    std::shared_ptr<const game::Fruits_Images> Fruits_Images;
    std::vector<pf::Ref<pf::Object>> instantiatedObjects;
    float MoveTime = 0.8f;
    float delay = 0.05f;

    void OnChipStackComplete(game::Chip_Color chip_Color, int32_t amount, Grid_Tile* grid_Tile);
    void MoveImages();

    void start() override;

private:
    void Build_Batch(game::Chip_Color color, int32_t amount, Grid_Tile* tile, bool nativeSize);
};

}  // namespace game
