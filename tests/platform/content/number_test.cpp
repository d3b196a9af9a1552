/*
 * Runs a table of texts through pf::parseDouble, which must use up the whole text as one decimal
 * number: a leading minus is accepted, a plus or a space is not, and overflow is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/content/Number.h"

namespace {

TEST(ParseDouble, ReadsWholeDecimalNumbersAndRefusesAnythingElse) {
    struct Case {
        std::string text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"0", true, 0},          {"-12.5", true, -12.5},  {"3e4", true, 3e4},       {"2.5E-3", true, 2.5e-3},
        {".5", true, 0.5},       {"7.", true, 7},         {"1e+2", true, 100},      {"", false, 0},
        {"-", false, 0},         {"+1", false, 0},        {" 1", false, 0},         {"1 ", false, 0},
        {"1e", false, 0},        {"1e+", false, 0},       {".", false, 0},          {"0x10", false, 0},
        {"1.2.3", false, 0},     {"12abc", false, 0},     {"1e999", false, 0},      {"-1e999", false, 0},
        {"--1", false, 0},       {"infinite", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -99, so an untouched value cannot pass for a parsed one.
        double v = -99;
        EXPECT_EQ(pf::parseDouble(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
        else EXPECT_EQ(v, -99) << "a refused text leaves the value alone: \"" << c.text << '"';
    }
    double v = 0;
    // Infinity and NaN are accepted when spelled out, although 1e999 is refused, so success does
    // not mean the value is finite.
    EXPECT_TRUE(pf::parseDouble("-inf", v));
    EXPECT_TRUE(std::isinf(v) && v < 0);
    EXPECT_TRUE(pf::parseDouble("NaN", v));
    EXPECT_TRUE(std::isnan(v));
}

}  // namespace
