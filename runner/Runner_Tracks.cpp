/*
 * Reads the runner's tracks from JSON, refuses faulty ones, and answers geometry questions about a
 * path. Load passes the file to Parse, which checks the shared settings and hands each level to
 * Read_Track; that reads the path first, then the finish distance, then the lists whose spots are
 * checked against both. The first fault found throws, so a caller gets either a complete set of
 * tracks or none. Point and Direction walk the same legs by distance, Right builds on Direction,
 * and Place in the header joins them into a position.
 */
#include "runner/Runner_Tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/content/Content.h"
#include "runner/Character_Controller.h"
#include "runner/Old_Level.h"

namespace game {

namespace {

using json = nlohmann::json;
namespace c = pf::content;

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

float Required_Number(const json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) throw pf::ContentError(where + ": " + key + " is missing");
    float v = 0;
    c::read(obj, key, v, where);
    return v;
}

Track_Spot Read_Spot(const json& j, const std::string& where) {
    c::requireObject(j, where);
    c::rejectUnknownFields(j, {"at", "x"}, where);
    Track_Spot s;
    s.at = Required_Number(j, "at", where);
    c::read(j, "x", s.x, where);
    return s;
}

// Every entry of an optional list of objects, with its place in the message.
template <class F>
void Each(const json& level, const char* key, const std::string& where, F&& fn) {
    auto it = level.find(key);
    if (it == level.end()) return;
    c::requireArray(*it, where + ": " + key);
    for (size_t i = 0; i < it->size(); ++i) {
        // Entries count from 0 but levels from 1: the first hurdle of an unnamed second level
        // reads level 2: hurdles[0].
        const std::string at = where + ": " + key + "[" + std::to_string(i) + "]";
        c::requireObject((*it)[i], at);
        fn((*it)[i], at);
    }
}

std::vector<glm::vec3> Read_Path(const json& level, const std::string& where) {
    auto it = level.find("path");
    if (it == level.end()) throw pf::ContentError(where + ": path is missing");
    c::requireArray(*it, where + ": path");
    if (it->size() < 2) throw pf::ContentError(where + ": path needs at least two waypoints");
    std::vector<glm::vec3> out;
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string at = where + ": path[" + std::to_string(i) + "]";
        const json& p = (*it)[i];
        if (!p.is_array() || p.size() != 3) throw pf::ContentError(at + " must be [x, y, z]");
        glm::vec3 v;
        for (int k = 0; k < 3; ++k) {
            if (!p[size_t(k)].is_number() || !std::isfinite(p[size_t(k)].get<double>()))
                throw pf::ContentError(at + " must be [x, y, z] of numbers");
            v[k] = p[size_t(k)].get<float>();
        }
        // Every leg therefore has a real length, which Point and Direction divide by.
        if (!out.empty() && glm::distance(out.back(), v) < 0.01f)
            throw pf::ContentError(at + " repeats the waypoint before it");
        out.push_back(v);
    }
    return out;
}

// A place the runner can reach: on the path before the finish line, within the steering range.
void Check_Spot(const Runner_Track& t, const Track_Spot& s, float reach, const std::string& where) {
    if (s.at < 0 || s.at >= t.finish)
        throw pf::ContentError(where + ": at " + Num(s.at) +
                               " is not between the start and the finish line (" + Num(t.finish) + ")");
    if (std::fabs(s.x) > reach + 1e-4f)
        throw pf::ContentError(where + ": x " + Num(s.x) + " is beyond the runner's reach (" + Num(reach) +
                               " either side)");
}

Runner_Track Read_Track(const json& j, const std::string& where0, float trackWidth) {
    c::requireObject(j, where0);
    Runner_Track t;
    c::read(j, "name", t.name, where0);
    // From here on messages carry the level's name when it has one, so the unknown-field check
    // waits until the name is read.
    const std::string where = t.name.empty() ? where0 : where0 + " (\"" + t.name + "\")";
    c::rejectUnknownFields(j, {"name", "path", "stacks", "rows", "hurdles", "movers", "finish"}, where);
    // The path comes before finish, since Length measures it, and finish before the lists, since
    // Check_Spot reads it.
    t.path = Read_Path(j, where);
    t.finish = Required_Number(j, "finish", where);
    if (t.finish <= 0 || t.finish >= t.Length())
        throw pf::ContentError(where + ": finish " + Num(t.finish) +
                               " must lie on the path, before its end (" + Num(t.Length()) + ")");
    const float reach = Character_Controller::Default_Clamp_X;

    Each(j, "stacks", where, [&](const json& e, const std::string& at) {
        const Track_Spot s = Read_Spot(e, at);
        Check_Spot(t, s, reach, at);
        t.stacks.push_back(s);
    });
    Each(j, "rows", where, [&](const json& e, const std::string& at) {
        c::rejectUnknownFields(e, {"at", "x", "numberOfLines", "distanceBetweenLines", "linesPerGroup"}, at);
        Runner_Track::Rows r;
        // Read_Spot refuses fields other than at and x, so the two are copied into an object of
        // their own.
        r.at = Read_Spot(json{{"at", e.value("at", json())}, {"x", e.value("x", json(0))}}, at);
        c::read(e, "numberOfLines", r.numberOfLines, at);
        c::read(e, "distanceBetweenLines", r.distanceBetweenLines, at);
        c::read(e, "linesPerGroup", r.linesPerGroup, at);
        if (r.numberOfLines < 1) throw pf::ContentError(at + ": numberOfLines must be at least 1");
        if (r.linesPerGroup < 1) throw pf::ContentError(at + ": linesPerGroup must be at least 1");
        if (r.numberOfLines < r.linesPerGroup)
            throw pf::ContentError(at + ": numberOfLines is below linesPerGroup, so no row is laid");
        if (r.distanceBetweenLines <= 0)
            throw pf::ContentError(at + ": distanceBetweenLines must be above 0");
        // The outer chips sit 2.5 to either side of the row's middle, so the middle must stay that
        // much further inside the reach.
        const float side = Old_Level::Column_X[2];
        Check_Spot(t, r.at, reach - side, at);
        // A good first row is not enough: rows from 30 with a span of 22.5 end at 52.5, which must
        // also lie before the finish.
        Check_Spot(t, {r.at.at + r.Span(), r.at.x}, reach - side, at + " (its last row)");
        // The rows run along z: the path must too, all the way.
        for (float d = r.at.at; d <= r.at.at + r.Span() + 1e-3f; d += 0.5f)
            if (t.Direction(d).z < 0.9999f)
                throw pf::ContentError(at + ": the path turns under the rows (at " + Num(d) +
                                       "); rows need a straight stretch along z");
        t.rows.push_back(r);
    });
    Each(j, "hurdles", where, [&](const json& e, const std::string& at) {
        c::rejectUnknownFields(e, {"at", "x", "width"}, at);
        Runner_Track::Hurdle h;
        h.at = Read_Spot(json{{"at", e.value("at", json())}, {"x", e.value("x", json(0))}}, at);
        c::read(e, "width", h.width, at);
        if (h.width <= 0) throw pf::ContentError(at + ": width must be above 0");
        // Hurdles may stand anywhere across the track, so the limit is half its width (6 for a
        // width of 12), not the steering reach.
        Check_Spot(t, h.at, trackWidth * 0.5f, at);
        t.hurdles.push_back(h);
    });
    Each(j, "movers", where, [&](const json& e, const std::string& at) {
        c::rejectUnknownFields(e, {"start", "end", "speed", "width"}, at);
        Runner_Track::Mover m;
        if (!e.contains("start")) throw pf::ContentError(at + ": start is missing");
        if (!e.contains("end")) throw pf::ContentError(at + ": end is missing");
        m.start = Read_Spot(e["start"], at + ": start");
        m.end = Read_Spot(e["end"], at + ": end");
        c::read(e, "speed", m.speed, at);
        c::read(e, "width", m.width, at);
        if (m.speed <= 0) throw pf::ContentError(at + ": speed must be above 0");
        if (m.width <= 0) throw pf::ContentError(at + ": width must be above 0");
        // A mover's ends may lie up to 3 units past the track's edges: a width of 12 allows x from
        // -9 to 9.
        const float bound = trackWidth * 0.5f + 3;
        Check_Spot(t, m.start, bound, at + ": start");
        Check_Spot(t, m.end, bound, at + ": end");
        // Compared as positions, because different at and x pairs can meet at one point where the
        // path bends.
        if (glm::distance(t.Place(m.start), t.Place(m.end)) < 0.01f)
            throw pf::ContentError(at + ": start and end are the same place");
        t.movers.push_back(m);
    });
    return t;
}

}  // namespace

// Counts whole groups only, as Old_Level does when laying: 12 lines in groups of 5 make 10 rows,
// so 9 gaps, 22.5 units at 2.5 apart. The max calls keep a group size of 0 from dividing by zero
// and a block without rows from giving a negative span.
float Runner_Track::Rows::Span() const {
    const int rows = (numberOfLines / std::max(linesPerGroup, 1)) * linesPerGroup;
    return distanceBetweenLines * float(std::max(rows - 1, 0));
}

float Runner_Track::Length() const {
    float len = 0;
    for (size_t i = 1; i < path.size(); ++i) len += glm::distance(path[i - 1], path[i]);
    return len;
}

// Spends the distance leg by leg, then interpolates. On (0,0,0), (0,0,10), (10,0,10), at 13 uses
// up the first leg's 10 and goes 3 of 10 along the second, to (3,0,10). Negative distances give
// the start, those past the end the last waypoint, an empty path the origin.
glm::vec3 Runner_Track::Point(float at) const {
    if (path.empty()) return glm::vec3(0);
    float d = std::max(at, 0.0f);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const float len = glm::distance(path[i], path[i + 1]);
        if (len <= 0) continue;
        if (d <= len) return path[i] + (path[i + 1] - path[i]) * (d / len);
        d -= len;
    }
    return path.back();
}

// At a corner the runner already faces the next leg, as its path follower does.
glm::vec3 Runner_Track::Direction(float at) const {
    float d = std::max(at, 0.0f);
    glm::vec3 last{0, 0, 1};
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const float len = glm::distance(path[i], path[i + 1]);
        if (len <= 0) continue;
        last = (path[i + 1] - path[i]) / len;
        // Strictly less, unlike Point: at exactly 10 on a first leg of 10 the next leg's direction
        // is taken.
        if (d < len) return last;
        d -= len;
    }
    // Past the end the last leg's direction holds; a path without legs gives +z.
    return last;
}

glm::vec3 Runner_Track::Right(float at) const {
    const glm::vec3 f = Direction(at);
    // Up cross forward: facing +z gives +x. On a vertical leg the product vanishes, and +x stands
    // in to avoid dividing by zero.
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
    const float len = glm::length(r);
    return len > 1e-6f ? r / len : glm::vec3(1, 0, 0);
}

Runner_Tracks Runner_Tracks::Load(const pf::Content& content) {
    auto file = content.readJson(File);
    return Parse(file.json, file.name);
}

Runner_Tracks Runner_Tracks::Parse(const json& j, const std::string& where) {
    c::requireObject(j, where);
    c::rejectUnknownFields(j, {"followerSpeed", "trackWidth", "levels"}, where);
    Runner_Tracks out;
    c::read(j, "followerSpeed", out.followerSpeed, where);
    c::read(j, "trackWidth", out.trackWidth, where);
    if (out.followerSpeed <= 0) throw pf::ContentError(where + ": followerSpeed must be above 0");
    // A narrower track would let the runner steer past its edges. The check comes before the
    // levels, which use trackWidth as a limit.
    const float steering = 2 * Character_Controller::Default_Clamp_X;
    if (out.trackWidth < steering)
        throw pf::ContentError(where + ": trackWidth must be at least " + Num(steering) +
                               ", the runner's steering range");
    auto it = j.find("levels");
    if (it == j.end()) throw pf::ContentError(where + ": levels is missing");
    c::requireArray(*it, where + ": levels");
    if (it->empty()) throw pf::ContentError(where + ": levels is empty; the runner needs at least one track");
    for (size_t i = 0; i < it->size(); ++i)
        out.levels.push_back(
            Read_Track((*it)[i], where + ": level " + std::to_string(i + 1), out.trackWidth));
    return out;
}

}  // namespace game
