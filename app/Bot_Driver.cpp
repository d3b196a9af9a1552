/*
 * Adapts a running session to the interface the bots play through: each call is forwarded at once,
 * time and frames to the session, pointer and named actions to the script runner. The adapter
 * keeps no state beyond its two references, so both objects must outlive it.
 */
#include "app/Bot_Driver.h"

#include "app/Script_Runner.h"
#include "app/Session.h"

namespace game {

pf::World& Driver_Hands::world() {
    return session_.world();
}
void Driver_Hands::start() {
    session_.start();
}
void Driver_Hands::frame() {
    session_.frame();
}
void Driver_Hands::frames(int64_t n) {
    session_.frames(n);
}
uint64_t Driver_Hands::frameCount() const {
    return session_.frameCount();
}
double Driver_Hands::frameSeconds() const {
    return Session::Frame_Seconds;
}
glm::vec2 Driver_Hands::toReference(glm::vec2 screen) const {
    return session_.toReference(screen);
}
void Driver_Hands::press(glm::vec2 p) {
    runner_.press(p);
}
void Driver_Hands::move(glm::vec2 p) {
    runner_.move(p);
}
void Driver_Hands::release() {
    runner_.release();
}
// The runner's result and error text pass through unchanged, so the caller has to check the
// returned bool.
bool Driver_Hands::click(const std::string& name, std::string& error) {
    return runner_.click(name, error);
}
bool Driver_Hands::dragOffer(int slot, int tile, std::string& error) {
    return runner_.dragOffer(slot, tile, error);
}
bool Driver_Hands::tapTile(int tile, std::string& error) {
    return runner_.tapTile(tile, error);
}
std::optional<glm::vec2> Driver_Hands::buttonPoint(const std::string& name) const {
    return runner_.buttonPoint(name);
}

Bot_Result Play_Level(Session& session, Script_Runner& runner, Bot_Kind kind, uint64_t seed,
                      const Bot_Limits& limits) {
    Driver_Hands hands(session, runner);
    // Passing hands selects the overload taking Bot_Hands, so this does not call itself.
    return Play_Level(hands, kind, seed, limits);
}

std::vector<Bot_Result> Play_Rounds(Session& session, Script_Runner& runner, Bot_Kind kind, uint64_t seed,
                                    int64_t frames) {
    Driver_Hands hands(session, runner);
    // The hands live on this stack frame, which suffices because the rounds are returned by value.
    return Play_Rounds(hands, kind, seed, frames);
}

}  // namespace game
