#pragma once
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"

namespace game {

// The back key's quit confirmation. One dialog serves the whole run: it survives scene
// changes, and a copy that arrives with a reloaded scene removes itself.
class ExitGame : public pf::Component {
public:
    // The dialog that answers the back key (empty until one has woken).
    static pf::Ref<ExitGame> instance;

    // A child of this component's object: the closed dialog is inactive, and this component
    // must keep running to hear the back key.
    pf::Ref<pf::Object> Panel_Exit;
    pf::Ref<pf::Button> YesButton;
    pf::Ref<pf::Button> NoButton;
    bool IsPanelOpen = false;

    // Scale at which the open dialog rests, and the times to grow to it and shrink away.
    static constexpr float kOpenScale = 0.8f;
    static constexpr float kOpenSeconds = 1.0f;
    static constexpr float kCloseSeconds = 0.2f;

    void awake() override;
    void start() override;
    void update() override;

    void OpenPanel();
    void ClosePanel();
    void Quit();

private:
    bool duplicate_ = false;
    pf::TweenHandle opening_;
    pf::TweenHandle closing_;
};

}  // namespace game
