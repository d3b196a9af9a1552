/*
 * Walks through the privacy-consent flow as a chain of SDK callbacks: update the information, load
 * a form if one is available, and show it while consent is required. Each step logs an error and
 * ends the chain there. Callbacks go through a Ref to the component, so an answer that comes after
 * it is gone is dropped.
 */
#include "services/GDPRScript.h"

#include "platform/object/World.h"
#include "platform/sdk/Sdk.h"
#include "services/ServiceGuard.h"

namespace game {

void GDPRScript::start() {
    guarded(world().log(), "Consent update", [&] {
        auto& sdk = pf::sdk::Sdk::of(world());
        pf::sdk::ConsentRequestParameters params;
        params.tagForUnderAgeOfConsent = false;
        // Test geography and test device belong to debug builds only.
        if (sdk.settings().debug) {
            params.debug.geography = pf::sdk::DebugGeography::EEA;
            // An empty id is not added, so the device list stays empty when none is configured.
            if (!sdk.settings().consentTestDeviceId.empty())
                params.debug.testDeviceHashedIds.push_back(sdk.settings().consentTestDeviceId);
        }
        pf::Ref<GDPRScript> self(this);
        sdk.consent().update(params, [self](std::optional<pf::sdk::ConsentError> error) {
            if (self) self->OnConsentInfoUpdated(std::move(error));
        });
    });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<pf::sdk::ConsentError> error) {
    guarded(world().log(), "OnConsentInfoUpdated", [&] {
        if (error) return world().log().error(error->toString());
        if (pf::sdk::Sdk::of(world()).consent().isConsentFormAvailable()) LoadConsentForm();
    });
}

void GDPRScript::LoadConsentForm() {
    guarded(world().log(), "LoadConsentForm", [&] {
        pf::Ref<GDPRScript> self(this);
        pf::sdk::Sdk::of(world()).consent().loadForm(
            [self](std::shared_ptr<pf::sdk::ConsentForm> form, std::optional<pf::sdk::ConsentError> error) {
                if (self) self->OnLoadConsentForm(std::move(form), std::move(error));
            });
    });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<pf::sdk::ConsentForm> consentForm,
                                   std::optional<pf::sdk::ConsentError> error) {
    guarded(world().log(), "OnLoadConsentForm", [&] {
        if (error) return world().log().error(error->toString());
        // Kept even when no consent is required, so the loaded form stays available in the
        // component.
        _consentForm = std::move(consentForm);
        if (!_consentForm) return;
        if (pf::sdk::Sdk::of(world()).consent().consentStatus() == pf::sdk::ConsentStatus::Required) {
            pf::Ref<GDPRScript> self(this);
            // A second owner for the form on screen: OnShowForm loads another one, which replaces
            // _consentForm.
            auto form = _consentForm;
            form->show([self](std::optional<pf::sdk::ConsentError> e) {
                if (self) self->OnShowForm(std::move(e));
            });
        }
    });
}

// Loads the next form once this one is dismissed without an error. OnLoadConsentForm checks the
// status again, so the new form is shown if consent is still required and otherwise just kept.
void GDPRScript::OnShowForm(std::optional<pf::sdk::ConsentError> error) {
    guarded(world().log(), "OnShowForm", [&] {
        if (error) return world().log().error(error->toString());
        LoadConsentForm();
    });
}

}  // namespace game
