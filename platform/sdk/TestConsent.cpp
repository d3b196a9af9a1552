/*
 * Simulates a consent flow: update settles the status, loadForm hands out a form, show opens the
 * dialog, and answer closes it, stores the choice and runs the dismissal callback. The status is
 * kept in the world's key-value store, while form availability and the dialog are plain members.
 * loadForm reports an error until an update has made a form available.
 */
#include "platform/sdk/TestConsent.h"

#include <algorithm>

#include "platform/object/World.h"
#include "platform/sdk/Report.h"

namespace pf::sdk {

class TestConsentForm : public ConsentForm {
public:
    TestConsentForm(TestConsent& owner) : owner_(&owner), life_(owner.life_) {}
    void show(std::function<void(std::optional<ConsentError>)> onDismissed) override {
        // A caller can keep the form after its service is destroyed. The shared token is checked
        // before owner_ is touched; in that case onDismissed is not called.
        if (!life_->alive) return;
        TestConsent& c = *owner_;
        std::optional<ConsentError> why;
        if (used_)
            why = ConsentError{3, "This consent form has already been shown."};
        else if (c.dialog_.visible)
            why = ConsentError{4, "Another consent form is showing."};
        else if (c.config.failShow)
            why = ConsentError{5, "The test consent service could not show the form."};
        if (why) {
            if (onDismissed) onDismissed(why);
            return;
        }
        // Marked only once every check has passed, so a refused show leaves the form usable for
        // another try.
        used_ = true;
        ++c.formsShown_;
        c.dialog_.visible = true;
        c.onDismissed_ = std::move(onDismissed);
    }

private:
    TestConsent* owner_;
    Life life_;
    bool used_ = false;
};

TestConsent::TestConsent(World& world) : world_(world), life_(std::make_shared<LifeToken>()) {}
TestConsent::~TestConsent() {
    life_->alive = false;
}

ConsentStatus TestConsent::consentStatus() const {
    int v = world_.store().getInt(kStatusKey, 0);
    // A stored number outside 0 to 3, such as 7, reads as Unknown instead of becoming an invalid
    // enum value.
    return v >= 0 && v <= 3 ? ConsentStatus(v) : ConsentStatus::Unknown;
}

void TestConsent::setStatus(ConsentStatus s) {
    world_.store().setInt(kStatusKey, int32_t(s));
}

void TestConsent::update(const ConsentRequestParameters& params,
                         std::function<void(std::optional<ConsentError>)> onDone) {
    lastRequest_ = params;
    reportLater(
        world_, life_, config.delay,
        [this, params, onDone = std::move(onDone)] {
            if (config.failUpdate) {
                if (onDone)
                    onDone(ConsentError{1, "Network error: the consent information could not be updated."});
                return;
            }
            auto& ids = params.debug.testDeviceHashedIds;
            // The debug geography counts only if this device has an id and the request lists it.
            // With region EEA and a request for NotEEA that omits the id, EEA applies and the
            // status becomes Required.
            bool debugApplies = params.debug.geography != DebugGeography::Disabled &&
                                !config.deviceHashedId.empty() &&
                                std::find(ids.begin(), ids.end(), config.deviceHashedId) != ids.end();
            DebugGeography where = debugApplies ? params.debug.geography : config.region;
            // An answer already given is kept; an update never takes the status back from
            // Obtained.
            if (consentStatus() != ConsentStatus::Obtained)
                setStatus(where == DebugGeography::NotEEA ? ConsentStatus::NotRequired
                                                          : ConsentStatus::Required);
            formAvailable_ = config.formAvailable;
            if (onDone) onDone(std::nullopt);
        });
}

void TestConsent::loadForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> onDone) {
    reportLater(
        world_, life_, config.delay,
        [this, onDone = std::move(onDone)] {
            if (!onDone) return;
            if (config.failLoad || !formAvailable_) {
                onDone(nullptr, ConsentError{2, "No consent form is available."});
                return;
            }
            ++formsLoaded_;
            onDone(std::make_shared<TestConsentForm>(*this), std::nullopt);
        });
}

bool TestConsent::answer(bool agreed) {
    if (!dialog_.visible) return false;
    dialog_.visible = false;
    world_.store().setInt(kChoiceKey, agreed ? 1 : 0);
    setStatus(ConsentStatus::Obtained);
    // The member is emptied before the call, so a callback that shows another form can store its
    // own onDismissed_ without it being wiped afterwards.
    auto cb = std::move(onDismissed_);
    onDismissed_ = nullptr;
    if (cb) cb(std::nullopt);
    return true;
}

void TestConsent::reset() {
    world_.store().deleteKey(kStatusKey);
    world_.store().deleteKey(kChoiceKey);
    // After a reset, loadForm fails again until the next successful update.
    formAvailable_ = false;
}

}  // namespace pf::sdk
