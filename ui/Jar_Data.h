#pragma once
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// One goal jar on screen.
struct Jar_Data {
    pf::Ref<pf::Object> Jar;
    pf::Ref<pf::Image> Image_To_Fill;  // its material's "_FillAmount" runs from 0 (empty) to 1 (full)
    pf::Ref<pf::Text> Text_Jar_Total_Score;
    pf::Ref<pf::Text> Text_Jar_Current_Score;
    std::vector<pf::Ref<pf::Image>> Fruit_Images;  // one small picture per accepted colour
};

}  // namespace game
