#pragma once
// Runs the privacy-consent flow at start-up: refresh the consent information and, when consent
// is required and a form is available, show the form.
#include <memory>
#include <optional>

#include "platform/object/Component.h"
#include "platform/sdk/Consent.h"

namespace game {

class GDPRScript : public pf::Component {
public:
    std::shared_ptr<pf::sdk::ConsentForm> _consentForm;

    void start() override;

private:
    void OnConsentInfoUpdated(std::optional<pf::sdk::ConsentError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<pf::sdk::ConsentForm> consentForm,
                           std::optional<pf::sdk::ConsentError> error);
    void OnShowForm(std::optional<pf::sdk::ConsentError> error);
};

}  // namespace game
