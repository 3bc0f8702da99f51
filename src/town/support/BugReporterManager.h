// Reports a problem: packs the player's saved state and a description of the machine and the build into a zip, sends
// it to support under a fresh report id, and opens an e-mail to support that names that id.
#pragma once

#include <optional>
#include <string>

#include "town/settings/SettingsPanel.h"

namespace Kavro {

class GameSession;

// The fixed parts of the e-mail.
struct BugReporterSettings {
    std::string Subject = "I have a problem";
    std::string Recipient = "support@harrowmire.invalid";
    std::string BodyLocale = "report_a_bug_email";
    std::string DebugId = "DEBUG_ID";
    std::string ReportId = "HARROWMEAD_REPORT_ID";
};

class BugReporterManager : public IProblemReporter {
public:
    explicit BugReporterManager(GameSession& session) : _session(&session) {}

    bool Enabled() const override;
    void ReportProblem() override;
    void Dispose() override {
        _session = nullptr;
        _uploads.Renew();
    }

    std::string GenerateReportId() const;
    std::string CreateAnAttachmentBytes(const std::string& reportId) const;
    std::string GetUserInfo(const std::string& reportId) const;
    void SendMailAndAttachment(const std::string& reportId, const std::string& attachment);
    void SendAttachmentToServer(const std::string& reportId, const std::string& attachment);
    std::string GetGDPRString() const;

    static const BugReporterSettings& Settings();

private:
    void SendReport();

    GameSession* _session;
    mutable std::optional<bool> _enabled;
    // The uploads outlive the prompt, and end with the session.
    Owner _uploads;
};

}  // namespace Kavro
