/*
 * Writes a count as decimal text into the enabled labels under a chip, leaving disabled ones with
 * their old text.
 */
#include "board/Chip_Labels.h"

#include <string>

#include "platform/object/Object.h"
#include "platform/ui/Text.h"

namespace game {

void Show_Count_On_Labels(pf::Object& chip, int count) {
    const std::string text = std::to_string(count);
    for (auto* label : chip.getComponentsInChildren<pf::TextLabel>(false))
        if (label->isActiveAndEnabled()) label->text = text;
}

}  // namespace game
