#pragma once
#include <cstdint>
#include <vector>

#include "bots/Bot.h"
#include "bots/Bot_Hands.h"
#include "bots/Bot_Rounds.h"

namespace game {

class Session;
class Script_Runner;

// The bots' hands in the driver: a session's frames and its script runner's pointer.
class Driver_Hands final : public Bot_Hands {
public:
    Driver_Hands(Session& session, Script_Runner& runner) : session_(session), runner_(runner) {}

    pf::World& world() override;
    void start() override;
    void frame() override;
    void frames(int64_t n) override;
    uint64_t frameCount() const override;
    double frameSeconds() const override;
    glm::vec2 toReference(glm::vec2 screen) const override;
    void press(glm::vec2 p) override;
    void move(glm::vec2 p) override;
    void release() override;
    bool click(const std::string& name, std::string& error) override;
    bool dragOffer(int slot, int tile, std::string& error) override;
    bool tapTile(int tile, std::string& error) override;
    std::optional<glm::vec2> buttonPoint(const std::string& name) const override;

private:
    Session& session_;
    Script_Runner& runner_;
};

// The bots of bots/Bot.h and bots/Bot_Rounds.h, played on a session through its runner.
Bot_Result Play_Level(Session& session, Script_Runner& runner, Bot_Kind kind, uint64_t seed,
                      const Bot_Limits& limits = {});
std::vector<Bot_Result> Play_Rounds(Session& session, Script_Runner& runner, Bot_Kind kind, uint64_t seed,
                                    int64_t frames);

}  // namespace game
