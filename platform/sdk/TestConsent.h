#pragma once
// The desktop stand-in for the consent service. The player's answer is kept in the save store;
// the form is a small dialog in the game's own window (a model the renderer draws) that the
// player, a test or the headless driver answers.
#include <memory>
#include <string>

#include "platform/sdk/Consent.h"
#include "platform/time/Life.h"

namespace pf {
class World;
}

namespace pf::sdk {

struct TestConsentConfig {
    double delay = 0.2;  // real seconds for update and form load
    bool failUpdate = false;
    bool formAvailable = true;
    bool failLoad = false;
    bool failShow = false;
    // Where the desktop is taken to be when no debug geography applies.
    DebugGeography region = DebugGeography::EEA;
    // The hashed id of this device: debug settings apply only when the request lists it.
    std::string deviceHashedId;
};

struct ConsentDialog {
    bool visible = false;
    std::string title = "Your privacy";
    std::string text = "Stack Isles and its partners use data to show ads. Do you agree?";
    std::string consentLabel = "Consent";
    std::string declineLabel = "Do not consent";
};

class TestConsent : public ConsentService {
public:
    static constexpr const char* kStatusKey = "sdk.consent.status";
    static constexpr const char* kChoiceKey = "sdk.consent.choice";  // 1 consented, 0 declined

    explicit TestConsent(World& world);
    ~TestConsent() override;

    TestConsentConfig config;

    void update(const ConsentRequestParameters& params,
                std::function<void(std::optional<ConsentError>)> onDone) override;
    bool isConsentFormAvailable() const override { return formAvailable_; }
    ConsentStatus consentStatus() const override;
    void loadForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> onDone) override;

    const ConsentDialog& dialog() const { return dialog_; }
    // The dialog's buttons. Either answer records the player's choice (status obtained).
    bool consent() { return answer(true); }
    bool decline() { return answer(false); }
    // Forget the stored answer (settings panel, tests).
    void reset();
    int formsLoaded() const { return formsLoaded_; }
    int formsShown() const { return formsShown_; }
    const ConsentRequestParameters& lastRequest() const { return lastRequest_; }

private:
    friend class TestConsentForm;
    bool answer(bool agreed);
    void setStatus(ConsentStatus s);

    World& world_;
    Life life_;
    bool formAvailable_ = false;
    ConsentDialog dialog_;
    std::function<void(std::optional<ConsentError>)> onDismissed_;
    ConsentRequestParameters lastRequest_;
    int formsLoaded_ = 0;
    int formsShown_ = 0;
};

}  // namespace pf::sdk
