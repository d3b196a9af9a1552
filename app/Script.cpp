/*
 * Turns driver script text into a list of commands, and a command back into a line of text.
 * parseScript takes the source line by line, splits each into words, checks them against the
 * command's own usage and fixed ranges, and appends a filled ScriptCommand. It knows nothing of
 * the running game, so a tile index that passes here may still not exist on the board.
 * formatCommand writes the same grammar, so a change to one command's syntax has to be made in
 * both functions.
 */
#include "app/Script.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/clock/WallClock.h"
#include "platform/content/Number.h"

namespace game {

namespace {

// Any run of whitespace separates words, including the carriage return that getline leaves on a
// line with Windows line ends.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole word has to be a number: from_chars skips no spaces and takes no '+', and the end
// check refuses "12x". In that case out already holds 12, so callers must test the result before
// using it.
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Leaves out untouched on failure. NaN has to be refused here, because the callers' range tests
// are comparisons that are false for NaN and would let it through.
bool toDouble(const std::string& s, double& out) {
    double v = 0;
    if (!pf::parseDouble(s, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

ScriptParse parseScript(const std::string& source) {
    ScriptParse r;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    using K = ScriptCommand::Kind;
    // Set once a command of a frame-running kind is accepted; from then on seed and the dated form
    // of clock are refused. It goes by kind, not amount, so even "frames 0" sets it.
    bool ranFrame = false;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' starts a comment even inside a word, so no name or file argument can contain one.
        auto hash = raw.find('#');
        if (hash != std::string::npos) raw.resize(hash);
        auto w = split(raw);
        // Blank and comment-only lines give no command but were counted above, so error messages
        // keep the source's line numbers.
        if (w.empty()) continue;
        ScriptCommand c{};
        c.line = lineNo;
        const std::string& cmd = w[0];
        // Drops the commands gathered so far, so the caller gets either the whole script or an
        // error, not a partial list.
        auto fail = [&](const std::string& why) {
            r.error = fmt::format("line {}: {}", lineNo, why);
            r.commands.clear();
            return r;
        };
        // Gives an empty string when there are exactly n arguments, else usage, so *want(...) is
        // non-zero on a wrong count. That is why a non-empty dummy such as "x" is passed.
        auto want = [&](size_t n, const char* usage) { return w.size() == n + 1 ? "" : usage; };
        // Neither this nor integer checks that w[i] exists, so the word count must be tested
        // first, as the left side of each || does. Bounds are inclusive.
        auto num = [&](size_t i, float lo, float hi, float& out) {
            double d;
            if (!toDouble(w[i], d) || d < lo || d > hi) return false;
            out = float(d);
            return true;
        };
        auto integer = [&](size_t i, int lo, int hi, int& out) {
            return toInt(w[i], out) && out >= lo && out <= hi;
        };
        const float kW = 1080, kH = 1920;
        if (cmd == "wait") {
            if (*want(1, "x")) return fail("usage: wait SECONDS");
            if (!toDouble(w[1], c.seconds) || c.seconds < 0 || c.seconds > 36000)
                return fail("wait: '" + w[1] + "' is not a number of seconds (0..36000)");
            c.kind = K::Wait;
        } else if (cmd == "frames") {
            if (*want(1, "x") || !integer(1, 0, 10'000'000, c.a))
                return fail("usage: frames N (0..10000000)");
            c.kind = K::Frames;
        } else if (cmd == "press" || cmd == "move" || cmd == "tap") {
            if (*want(2, "x")) return fail("usage: " + cmd + " X Y");
            if (!num(1, 0, kW, c.x) || !num(2, 0, kH, c.y))
                return fail(cmd + ": point (" + w[1] + ", " + w[2] + ") is outside the 1080x1920 screen");
            c.kind = cmd == "press" ? K::Press : cmd == "move" ? K::Move : K::Tap;
        } else if (cmd == "release") {
            if (w.size() == 3) {
                if (!num(1, 0, kW, c.x) || !num(2, 0, kH, c.y))
                    return fail("release: point (" + w[1] + ", " + w[2] +
                                ") is outside the 1080x1920 screen");
                // Tells "release 0 0" from a bare "release", as x and y are zero in both.
                c.hasPoint = true;
            } else if (w.size() != 1) {
                return fail("usage: release [X Y]");
            }
            c.kind = K::Release;
        } else if (cmd == "drag-offer") {
            if (*want(2, "x")) return fail("usage: drag-offer SLOT TILE");
            if (!integer(1, 0, 2, c.a)) return fail("drag-offer: slot '" + w[1] + "' is not 0, 1 or 2");
            if (!integer(2, 0, 1000, c.b)) return fail("drag-offer: tile '" + w[2] + "' is not a tile index");
            c.kind = K::DragOffer;
        } else if (cmd == "drag-tile") {
            if (*want(2, "x") || !integer(1, 0, 1000, c.a) || !integer(2, 0, 1000, c.b))
                return fail("usage: drag-tile FROM TO (tile indices)");
            c.kind = K::DragTile;
        } else if (cmd == "tap-tile") {
            if (*want(1, "x") || !integer(1, 0, 1000, c.a))
                return fail("usage: tap-tile TILE (a tile index)");
            c.kind = K::TapTile;
        } else if (cmd == "click") {
            if (*want(1, "x")) return fail("usage: click NAME");
            // There is no quoting, so a name with a space in it cannot be written in a script.
            c.text = w[1];
            c.kind = K::Click;
        } else if (cmd == "hold") {
            if (*want(2, "x")) return fail("usage: hold NAME SECONDS");
            c.text = w[1];
            if (!toDouble(w[2], c.seconds) || c.seconds < 0 || c.seconds > 36000)
                return fail("hold: '" + w[2] + "' is not a number of seconds (0..36000)");
            c.kind = K::Hold;
        } else if (cmd == "swipe") {
            float dx;
            if (*want(1, "x") || !num(1, -kW, kW, dx)) return fail("usage: swipe DX (-1080..1080 pixels)");
            c.x = dx;
            c.kind = K::Swipe;
        } else if (cmd == "steer") {
            float dx;
            if (*want(2, "x") || !num(1, -kW, kW, dx) || !integer(2, 1, 600, c.a))
                return fail("usage: steer DX FRAMES (-1080..1080 pixels over 1..600 frames)");
            c.x = dx;
            c.kind = K::Steer;
        } else if (cmd == "key") {
            if (w.size() != 2 || w[1] != "back") return fail("usage: key back");
            c.kind = K::KeyBack;
        } else if (cmd == "set") {
            if (*want(2, "x")) return fail("usage: set KEY INT");
            c.text = w[1];
            long long v;
            auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), v);
            // The order matters: v is unset when no number was found, and testing ec first stops
            // before it is read.
            if (ec != std::errc() || p != w[2].data() + w[2].size() || v < INT32_MIN || v > INT32_MAX)
                return fail("set: '" + w[2] + "' is not a 32-bit integer");
            c.a = int(v);
            c.kind = K::Set;
        } else if (cmd == "offer") {
            if (*want(2, "x")) return fail("usage: offer SLOT C1,C2,...");
            if (!integer(1, 0, 2, c.a)) return fail("offer: slot '" + w[1] + "' is not 0, 1 or 2");
            std::string item;
            std::istringstream cs(w[2]);
            // "3,3,5" gives three colours, duplicates and order kept. An empty item, as in "3,,5",
            // fails in toInt, while one trailing comma adds no item.
            while (std::getline(cs, item, ',')) {
                int col;
                if (!toInt(item, col) || col < 1 || col > 10)
                    return fail("offer: colour '" + item + "' is not a colour number 1..10");
                c.colours.push_back(col);
            }
            if (c.colours.empty() || c.colours.size() > 64) return fail("offer: give 1 to 64 colours");
            c.kind = K::Offer;
        } else if (cmd == "load-scene") {
            if (*want(1, "x") || !integer(1, 0, 100, c.a)) return fail("usage: load-scene N");
            c.kind = K::LoadScene;
        } else if (cmd == "seed") {
            if (w.size() != 2) return fail("usage: seed N (a non-negative integer)");
            // The target is unsigned, so from_chars refuses a minus sign, and a number too large
            // for 64 bits comes back as an error.
            auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), c.seed);
            if (ec != std::errc() || p != w[1].data() + w[1].size())
                return fail("seed: '" + w[1] + "' is not a non-negative integer");
            if (ranFrame) return fail("seed: only before the first frame (put it at the top)");
            c.kind = K::Seed;
        } else if (cmd == "clock") {
            const char* usage =
                "usage: clock +SECONDS, clock -SECONDS (whole seconds, up to 1000000000) or clock yyyy-MM-dd "
                "HH:mm:ss";
            if (w.size() == 3) {
                if (!pf::parseDateTime(w[1] + " " + w[2])) return fail("clock: '" + w[1] + " " + w[2] + "' is not a date and time yyyy-MM-dd HH:mm:ss");
                if (ranFrame) return fail("clock: a start only before the first frame (put it at the top)");
                // A non-empty text marks a start time; the shift form leaves it empty and keeps
                // its signed seconds in a. formatCommand tells the two apart this way.
                c.text = w[1] + " " + w[2];
                c.kind = K::Clock;
                r.commands.push_back(std::move(c));
                continue;
            }
            if (w.size() != 2 || w[1].size() < 2 || (w[1][0] != '+' && w[1][0] != '-')) return fail(usage);
            // The sign is cut off because toInt takes no '+', and the test for a negative refuses
            // a second sign, as in "+-5". For "-90" this reads 90, negated on the next line.
            if (!toInt(w[1].substr(1), c.a) || c.a < 0 || c.a > 1'000'000'000) return fail(usage);
            if (w[1][0] == '-') c.a = -c.a;
            c.kind = K::Clock;
        } else if (cmd == "dump") {
            if (w.size() > 2) return fail("usage: dump [FILE]");
            if (w.size() == 2) c.text = w[1];
            c.kind = K::Dump;
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        // These kinds may come before a seed or a start time. A new kind that runs no frame
        // belongs in this list, or a seed after it would be refused.
        if (c.kind != K::Set && c.kind != K::LoadScene && c.kind != K::Seed && c.kind != K::Offer &&
            c.kind != K::Dump && c.kind != K::Clock)
            ranFrame = true;
        r.commands.push_back(std::move(c));
    }
    return r;
}

// Checks no ranges: a command built in code is written as it stands, even if parseScript would
// refuse the line.
std::string formatCommand(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait:
            return fmt::format("wait {}", c.seconds);
        case K::Frames:
            return fmt::format("frames {}", c.a);
        case K::Press:
            return fmt::format("press {} {}", c.x, c.y);
        case K::Move:
            return fmt::format("move {} {}", c.x, c.y);
        case K::Release:
            return c.hasPoint ? fmt::format("release {} {}", c.x, c.y) : "release";
        case K::Tap:
            return fmt::format("tap {} {}", c.x, c.y);
        case K::DragOffer:
            return fmt::format("drag-offer {} {}", c.a, c.b);
        case K::DragTile:
            return fmt::format("drag-tile {} {}", c.a, c.b);
        case K::TapTile:
            return fmt::format("tap-tile {}", c.a);
        case K::Click:
            return "click " + c.text;
        case K::Hold:
            return fmt::format("hold {} {}", c.text, c.seconds);
        case K::Swipe:
            return fmt::format("swipe {}", c.x);
        case K::Steer:
            return fmt::format("steer {} {}", c.x, c.a);
        case K::KeyBack:
            return "key back";
        case K::Set:
            return fmt::format("set {} {}", c.text, c.a);
        case K::Offer:
            // Joined without spaces, since a space would split the list into extra words on
            // reading.
            return fmt::format("offer {} {}", c.a, fmt::join(c.colours, ","));
        case K::LoadScene:
            return fmt::format("load-scene {}", c.a);
        case K::Dump:
            return c.text.empty() ? "dump" : "dump " + c.text;
        case K::Seed:
            return fmt::format("seed {}", c.seed);
        case K::Clock:
            if (!c.text.empty()) return "clock " + c.text;
            // The plus is written out because the parser demands a sign, so 0 becomes "+0".
            // Widening before the negation keeps the lowest int from overflowing.
            return fmt::format("clock {}{}", c.a < 0 ? "-" : "+", c.a < 0 ? -int64_t(c.a) : int64_t(c.a));
    }
    // A Kind with no case above ends here as an empty line, which parseScript would skip silently.
    return "";
}

}  // namespace game
