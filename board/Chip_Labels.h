#pragma once

namespace pf {
class Object;
}

namespace game {

// Sets every active count label on `chip` or its descendants to `count` in decimal.
// Stacks and tiles both label their top chip through this.
void Show_Count_On_Labels(pf::Object& chip, int count);

}  // namespace game
