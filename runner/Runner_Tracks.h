#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace pf {
class Content;
}

namespace game {

// A place on a runner track: `at` world units along its path from the start, `x` to the
// side of the path (positive: to the runner's right).
struct Track_Spot {
    float at = 0;
    float x = 0;
};

// One runner track as the content gives it. Positions are in the track's own space: the path
// starts where the runner stands at the start.
struct Runner_Track {
    struct Rows {  // rows of three single chips, laid along +z from `at`
        Track_Spot at;
        int numberOfLines = 10;
        float distanceBetweenLines = 2.5f;
        int linesPerGroup = 5;
        float Span() const;  // from the first row to the last
    };
    struct Hurdle {
        Track_Spot at;
        float width = 3;
    };
    struct Mover {  // a hurdle that travels from start to end, over and over
        Track_Spot start, end;
        float speed = 5;
        float width = 2;
    };

    std::string name;
    std::vector<glm::vec3> path;  // waypoints
    std::vector<Track_Spot> stacks;
    std::vector<Rows> rows;
    std::vector<Hurdle> hurdles;
    std::vector<Mover> movers;
    float finish = 0;  // distance of the finish line along the path

    float Length() const;
    glm::vec3 Point(float at) const;      // on the path
    glm::vec3 Direction(float at) const;  // along the path, unit
    glm::vec3 Right(float at) const;      // the runner's right there, unit
    glm::vec3 Place(const Track_Spot& s) const { return Point(s.at) + Right(s.at) * s.x; }
};

// The runner's tracks (content/runner/tracks.json), one per runner level, in order.
struct Runner_Tracks {
    float followerSpeed = 8;  // world units per second of running
    float trackWidth = 12;    // between the track's edges
    std::vector<Runner_Track> levels;

    static constexpr const char* File = "runner/tracks.json";
    // Throws pf::ContentError naming the file, the level and the entry at fault.
    static Runner_Tracks Load(const pf::Content& content);
    static Runner_Tracks Parse(const nlohmann::json& j, const std::string& where);
};

}  // namespace game
