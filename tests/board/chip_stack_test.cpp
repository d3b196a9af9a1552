/*
 * Checks how a Chip_Stack gathers the chips below its object and writes the length of the top run
 * of one colour on the top chip. Chips are built as children, bottom first, and the stack reads
 * them in that order into chip_stack. The parameterised test lets the stack fill itself on
 * creation; the others start from an empty root, add chips and call Get_ChipsReferences
 * themselves, because the list has to be rebuilt after the children change.
 */
#include "board/Chip_Stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Chip.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

using game::Chip;
using game::Chip_Color;
using game::Chip_Stack;

namespace {

// A chip object with one count label under a child, as the chip templates build them.
Chip& addChip(pf::Object& parent, Chip_Color color) {
    auto& o = parent.createChild(std::string(game::toString(color)));
    auto& chip = o.addComponent<Chip>();
    chip.Chip_Color = color;
    o.createChild("Label").addComponent<pf::WorldText>();
    return chip;
}

std::string labelOf(const Chip& chip) {
    // Looks the label up by name, so it works only for chips built with a child called Label, as
    // addChip does.
    return chip.gameObject().find("Label")->getComponent<pf::WorldText>()->text;
}

std::vector<Chip_Color> colorsOf(const Chip_Stack& s) {
    std::vector<Chip_Color> out;
    for (auto* c : s.chip_stack) out.push_back(c->Chip_Color);
    return out;
}

struct LabelCase {
    const char* name;
    std::vector<Chip_Color> chips;  // bottom first
    const char* shown;
};

class StackLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(StackLabels, TopChipShowsTheTopRunWhenTheStackIsCreated) {
    testing_support::Harness h;
    Chip_Stack* stack = nullptr;
    {
        // The chips are added before Chip_Stack and nothing here calls Get_ChipsReferences, so
        // list and label must be ready once the scope has closed.
        pf::World::BuildScope scope(h.world);
        auto& root = h.world.createObject("Stack");
        for (auto c : GetParam().chips) addChip(root, c);
        stack = &root.addComponent<Chip_Stack>();
    }
    // Stops the test on a mismatch, so back() below is not reached with an empty list.
    ASSERT_EQ(colorsOf(*stack), GetParam().chips);
    EXPECT_EQ(labelOf(*stack->chip_stack.back()), GetParam().shown);
}

// The count runs down from the top and ends at the first other colour: Red, Blue, Blue, Blue shows
// 3, while Blue, Blue, Red shows 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, StackLabels,
    ::testing::Values(LabelCase{"MixedBelowRun",
                                {Chip_Color::Red, Chip_Color::Blue, Chip_Color::Blue, Chip_Color::Blue},
                                "3"},
                      LabelCase{"SingleColour", std::vector<Chip_Color>(5, Chip_Color::Green), "5"},
                      LabelCase{"TopDiffers", {Chip_Color::Blue, Chip_Color::Blue, Chip_Color::Red}, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChipStack, CollectsChipsUnderInactiveChildrenInHierarchyOrder) {
    testing_support::Harness h;
    auto& root = h.world.createObject("Stack");
    auto& stack = root.addComponent<Chip_Stack>();
    addChip(root, Chip_Color::Red);
    // Placed between Red and Yellow, so the expected order shows both that inactive branches are
    // searched and that their chips keep their place.
    auto& hidden = root.createChild("Hidden");
    addChip(hidden, Chip_Color::Blue);
    hidden.setActive(false);
    addChip(root, Chip_Color::Yellow);

    stack.Get_ChipsReferences();
    EXPECT_EQ(colorsOf(stack),
              (std::vector<Chip_Color>{Chip_Color::Red, Chip_Color::Blue, Chip_Color::Yellow}));
}

TEST(ChipStack, RebuildingReplacesTheListAndRelabels) {
    testing_support::Harness h;
    auto& root = h.world.createObject("Stack");
    auto& stack = root.addComponent<Chip_Stack>();
    addChip(root, Chip_Color::Pink);
    stack.Get_ChipsReferences();
    Chip& top = addChip(root, Chip_Color::Pink);
    // The first chip is found again by this second call; a list that was added to and not replaced
    // would hold three entries instead of two.
    stack.Get_ChipsReferences();
    ASSERT_EQ(stack.chip_stack.size(), 2u);
    EXPECT_EQ(labelOf(top), "2");
}

TEST(ChipStack, EmptyRootLeavesAnEmptyListAndNoLabelChanged) {
    testing_support::Harness h;
    auto& root = h.world.createObject("Stack");
    // This label belongs to no chip. With no top chip there is nothing to write on, so its text
    // must stay.
    auto& label = root.createChild("Label").addComponent<pf::WorldText>();
    label.text = "7";
    auto& stack = root.addComponent<Chip_Stack>();
    stack.Get_ChipsReferences();
    EXPECT_TRUE(stack.chip_stack.empty());
    EXPECT_EQ(label.text, "7");
}

TEST(ChipStack, OnlyActiveLabelsOfTheTopChipChange) {
    testing_support::Harness h;
    auto& root = h.world.createObject("Stack");
    auto& stack = root.addComponent<Chip_Stack>();
    Chip& low = addChip(root, Chip_Color::Cyan);
    Chip& top = addChip(root, Chip_Color::Cyan);
    // Two ways for a label to be off: here its object is inactive, and below the component is
    // disabled while its object stays active. Neither may be written to.
    auto& off = top.gameObject().createChild("Off").addComponent<pf::WorldText>();
    off.text = "-";
    off.gameObject().setActive(false);
    auto& disabled = top.gameObject().createChild("Disabled").addComponent<pf::WorldText>();
    disabled.text = "-";
    disabled.setEnabled(false);

    stack.Get_ChipsReferences();
    EXPECT_EQ(labelOf(top), "2");
    EXPECT_EQ(off.text, "-");
    EXPECT_EQ(disabled.text, "-");
    // Both chips are Cyan and count towards the 2, yet the lower label keeps its empty text.
    EXPECT_EQ(labelOf(low), "") << "only the top chip is labelled";
}

}  // namespace
