#pragma once
// The game's look in one place: the colours of its screens, the steps of its type scale and the
// places every screen shares (the band the banners take, the jars). Screens name a role here
// rather than writing a colour or a size of their own.
#include <glm/glm.hpp>

#include "platform/material/Color.h"

namespace game::theme {

// --- colours -----------------------------------------------------------------------------------

inline constexpr pf::Color Ink{0.25f, 0.18f, 0.12f, 1};          // text on the cream cards
inline constexpr pf::Color Card{0.98f, 0.93f, 0.82f, 1};         // cream cards and panels
inline constexpr pf::Color Sand{0.93f, 0.82f, 0.64f, 1};         // the quit dialog's card
inline constexpr pf::Color Dim{0.05f, 0.08f, 0.15f, 0.6f};       // the backdrop under a screen
inline constexpr pf::Color Green{0.36f, 0.74f, 0.38f, 1};        // go on: next, retry, play, no
inline constexpr pf::Color Orange{0.98f, 0.62f, 0.2f, 1};        // rewarded choices, coin sparks
inline constexpr pf::Color Blue{0.28f, 0.55f, 0.86f, 1};         // tools: power-ups, settings
inline constexpr pf::Color Red{0.88f, 0.32f, 0.3f, 1};           // close, cancel, quit
inline constexpr pf::Color Badge{0.2f, 0.2f, 0.25f, 0.9f};       // price pills under buttons
inline constexpr pf::Color Price_Short{1.0f, 0.52f, 0.46f, 1};    // a price the coins do not cover
inline constexpr pf::Color Greyed{0.55f, 0.55f, 0.58f, 0.5f};    // a picture not reached yet
inline constexpr pf::Color Gold{0.99f, 0.72f, 0.26f, 1};         // what fills: jars, loading bar
inline constexpr pf::Color Caption_Back{0.2f, 0.35f, 0.55f, 0.85f};  // the level caption's strip
inline constexpr pf::Color Sky{0.17f, 0.45f, 0.72f, 1};          // the splash (cream reads on it)
inline constexpr pf::Color Title{1, 0.97f, 0.86f, 1};            // the game's name on the sky
inline constexpr pf::Color Bar_Back{0.12f, 0.22f, 0.35f, 1};     // the empty loading bar
inline constexpr pf::Color Switch_Off{0.62f, 0.62f, 0.64f, 1};   // a settings switch, off
inline constexpr pf::Color Knob{1, 1, 1, 1};
inline constexpr pf::Color Knob_Off{0.9f, 0.9f, 0.92f, 1};
inline constexpr pf::Color Warning{0.72f, 0.16f, 0.14f, 0.92f};  // something the player must know
inline constexpr pf::Color Cover{0.42f, 0.74f, 0.93f, 1};        // the cover before an app-open ad
inline constexpr pf::Color Board_Sky{0.55f, 0.78f, 0.93f, 1};    // behind the board

// The desktop stand-ins for the ads and consent forms draw as a network's own white cards do,
// not in the game's colours: a tester sees at once which is which.
namespace stand_in {
// Modal dimming looks the same on every screen, the stand-ins' included.
inline constexpr pf::Color Backdrop = Dim;
inline constexpr pf::Color Card{1, 1, 1, 1};
inline constexpr pf::Color Ink{0.13f, 0.15f, 0.2f, 1};
inline constexpr pf::Color Soft_Ink{0.42f, 0.45f, 0.52f, 1};
inline constexpr pf::Color Countdown{0.93f, 0.52f, 0.12f, 1};
inline constexpr pf::Color Close{0.27f, 0.47f, 0.86f, 1};
// The consent form's two answers carry the same weight: one size, one colour.
inline constexpr pf::Color Consent{0.27f, 0.47f, 0.86f, 1};
inline constexpr pf::Color Decline = Consent;
inline constexpr pf::Color Adaptive_Strip{0.2f, 0.4f, 0.68f, 0.95f};
inline constexpr pf::Color Collapsible_Strip{0.95f, 0.58f, 0.18f, 0.95f};
inline constexpr pf::Color Plain_Strip{0.4f, 0.42f, 0.46f, 0.95f};
}  // namespace stand_in

// --- type sizes (canvas units of letter height) ---------------------------------------------------

namespace type {
inline constexpr float Display = 130;   // the game's name
inline constexpr float Title = 80;      // a screen's or a dialog's title
inline constexpr float Headline = 72;   // the level-start pop-up
inline constexpr float Question = 64;   // a dialog's question
inline constexpr float Subtitle = 60;   // settings rows, a pop-up's title
inline constexpr float Body = 56;       // lines on a card, a dialog's buttons
inline constexpr float Hint = 52;       // a mode banner's hint
inline constexpr float Counter = 50;    // the coin counter
inline constexpr float Small = 46;      // the level caption, the jars' scores, a card's note
inline constexpr float Badge = 30;      // prices and counts on the power-up buttons
// A button's caption without a size of its own: this share of the button's height.
inline constexpr float Button_Caption_Share = 0.42f;
}  // namespace type

// --- places every screen shares (canvas units of the 1080x1920 reference, y down) -----------------

namespace layout {
// Canvas units of one device-independent pixel: the ad networks size banners in dp, and the
// 1080-wide reference layout is a 360 dp phone.
inline constexpr float Canvas_Units_Per_Dp = 3.0f;
// The strip at the top of the screen where the banners show: a banner takes the presses that
// land on it, so no control of the game sits in it.
inline constexpr float Banner_Band = 50 * Canvas_Units_Per_Dp;
inline constexpr float Reference_Height = 1920;

inline constexpr glm::vec2 Top{0.5f, 0.0f};      // anchor: the middle of the top edge
inline constexpr glm::vec2 Bottom{0.5f, 1.0f};   // anchor: the middle of the bottom edge
inline constexpr glm::vec2 Centre{0.5f, 0.5f};
inline constexpr glm::vec2 Top_Right{1, 0};

// The row under the band: coins on the left, runner and settings on the right.
inline constexpr float Top_Row_Y = 60 + Banner_Band;
// The level caption, just under the band.
inline constexpr glm::vec2 Caption_At{0, 56 + Banner_Band};
// The jars (top-anchored): where they sit and the band they take. The reward flight lands here.
inline constexpr glm::vec2 Jars_At{0, 250 + Banner_Band};
inline constexpr glm::vec2 Jars_Size{960, 320};
// The row of power-up buttons under the jars.
inline constexpr float Power_Row_Y = 470 + Banner_Band;
// Mode and buy cards over the jars' band: clear of the top row above and the power-ups below.
inline constexpr glm::vec2 Cards_At = Jars_At + glm::vec2(0, 12);
// The foot of the interface above the board, as a share of the screen's height: the board is
// framed below it so that a tall stack never rises into the buttons.
inline constexpr float Board_Top = (560 + Banner_Band) / Reference_Height;
// A close cross in a card's top-right corner.
inline constexpr glm::vec2 Close_Size{84, 84};
inline constexpr glm::vec2 Close_At{-58, 58};
}  // namespace layout

}  // namespace game::theme
