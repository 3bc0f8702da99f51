/*
 * Turns a player's request for help into a report. On Facebook it hands over to the hosting page's
 * form; elsewhere a prompt asks first, and its confirmation runs SendReport(). That makes one
 * report id and puts it into the archive, the upload's query and the e-mail, which is how the
 * three can be matched. The upload runs later under _uploads, while the e-mail is composed within
 * the same call. Dispose() clears _session and renews _uploads, so the methods that build the
 * texts and the archive must be called while the session is still set.
 */
#include "town/support/BugReporterManager.h"
#include "town/support/UserInfo.h"
#include "ui/texts/TextId.h"

#include <fmt/format.h>

#include <cmath>

#include "analytics/logs/RedashLogger.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/network/NetUtils.h"
#include "core/random/Random.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/web/FBJSHelper.h"
#include "platform/device/EmailComposer.h"
#include "platform/network/Http.h"
#include "platform/storage/Digest.h"
#include "platform/storage/Zip.h"
#include "progress/PlayerProgress.h"
#include "server/client/GameServer.h"
#include "server/texts/LocaleManager.h"
#include "session/GameSession.h"
#include "ui/messages/MessageWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Waits a frame, posts the archive, and thanks the player however the upload went.
void MakeCall(const Owner& uploads, GameSession& gameSession, const std::string& address,
              const std::string& attachment) {
    // The callbacks run after this function has returned, so they take a pointer to the session
    // and copies of the address and archive. `uploads` is held by reference and must outlive them;
    // it is the manager's own member.
    GameSession* session = &gameSession;
    MonoGameHelper::ExecuteInNextFrame(&uploads, [&uploads, address, attachment, session] {
        Http::Send(
            &uploads,
            {.method = HttpMethod::Post, .url = address, .body = attachment, .contentType = "application/octet-stream"},
            [&uploads, address, session](const HttpResponse& reply) {
                if (reply.Failed()) {
                    GameLogger::Log("OnInfoPosted: " + address + " error: " + reply.error + ", " + reply.body);
                } else {
                    GameLogger::Log("OnInfoPosted: " + address + " success: " + reply.body);
                }
                // Stands after both branches, half a second behind the reply, and is owned by
                // `uploads` like the steps before it.
                MonoGameHelper::ExecuteAfter(&uploads, 0.5f, [session] {
                    UiManager::GetOrCreateUi<CommonMessageUI>(*session).Initialize(
                        UILocalizedTextData(TextId::PopupBugreportThanksForRequest),
                        {.CloseButton = true,
                         .MainButtonText = UILocalizedTextData(TextId::ButtonOk),
                         .BackgroundEnabled = true});
                });
            });
    });
}

}  // namespace

const BugReporterSettings& BugReporterManager::Settings() {
    // Built on the first call and shared by all later ones.
    static const BugReporterSettings settings;
    return settings;
}

bool BugReporterManager::Enabled() const {
    // The answer is looked up once and then kept, so a later change in the templates does not
    // alter it. Without a session nothing is stored, and the result is false unless an answer was
    // kept earlier.
    if (!_enabled && _session) {
        _enabled = _session->GameData.Templates().IsGameFeatureAvailable(GameFeatures::BugReporter);
    }
    return _enabled.value_or(false);
}

void BugReporterManager::ReportProblem() {
    // The session is checked as well, because Enabled() can still return a kept true after
    // Dispose() has cleared it.
    if (!Enabled() || !_session) return;
    if (Constants::CurrentPlatformIsFacebook()) {
        // The hosting page has a support form of its own.
        const PlayerProgress& progress = _session->PlayerProgress();
        // The sum spent is rounded to a whole number, halves away from zero: 12.4 becomes 12 and
        // 12.5 becomes 13. A player without a Facebook id is passed as empty text. This path makes
        // no report id and no archive.
        FBJSHelper::ShowZendeskForm(static_cast<int>(std::lround(progress.PaymentsState.RealSpentSum)),
                                    Constants::GetCurrentPlatformType(), progress.FacebookID.value_or(""));
        Analytics().SendEvent({"HelpClick"}, AnalyticsApiTypes::Standard);
        return;
    }
    UiManager::GetOrCreateUi<PromptUI>(*_session).Initialize(
        UILocalizedTextData::CreateConstReplace1SimpleIdText(TextId::PopupBugreportSendRequest, "{version}",
                                                             Constants::ApplicationVersion),
        false, {&_uploads, [this] { SendReport(); }}, {}, PromptButtonType::Blue);
    // Counts the opening of the prompt. "HelpClickProblem" follows only if the player confirms, so
    // the two events differ by those who turned back.
    Analytics().SendEvent({"HelpClick"}, AnalyticsApiTypes::Standard);
}

void BugReporterManager::SendReport() {
    // The prompt is answered some time after ReportProblem() checked the session, so it is checked
    // again.
    if (!_session) return;
    Analytics().SendEvent({"HelpClickProblem"}, AnalyticsApiTypes::Standard);
    const std::string reportId = GenerateReportId();
    // The archive is packed now, so it holds the progress as it stands at the confirmation, not
    // when the prompt opened.
    SendMailAndAttachment(reportId, CreateAnAttachmentBytes(reportId));
    GlobalEventManager::Publish(SendLogsToServerEvent{"Logs from bugreport"});
}

std::string BugReporterManager::GenerateReportId() const {
    // The digits of a fraction as its shortest text gives them after "0.". A fraction so small that its text takes an
    // exponent, or one of exactly 0, has its digits written out in full instead.
    const double fraction = GlobalRandom().NextDouble();
    std::string digits = fmt::format("{}", fraction);
    // 0.0625 passes as it is and yields "0625". 0.00001 is printed as "1e-05", fails the test and
    // is written as 0.00001000000000000, which yields "00001000000000000".
    if (!digits.starts_with("0.") || digits.find_first_not_of("0123456789", 2) != std::string::npos) {
        digits = fmt::format("{:.17f}", fraction);
    }
    digits = digits.size() > 2 ? digits.substr(2) : "0";
    // The part before the dot is the same for every report of one player; the digits after ".x"
    // tell the reports apart. They are kept as text, so leading zeros survive.
    return "x" + Digest::Md5(_session->PlayerProgress().UserID) + ".x" + digits;
}

std::string BugReporterManager::GetUserInfo(const std::string& reportId) const {
    // The reader's numbers of an install from outside a store, a network reached through a cable, and Linux.
    constexpr int NonStoreInstall = 2, ReachableViaLocalAreaNetwork = 2, NotReachable = 0, LinuxPlayer = 13;
    SupportReporter::UserInfo info{.systemInfo = SupportReporter::UserSystemInfo::OfThisMachine()};
    // Only the user id, the identifier, the version, the reachability and the report id are looked
    // up or passed in; the other values are fixed. Both version fields carry the application's
    // version.
    info.buildInfo = {
        .userID = _session->PlayerProgress().UserID,
        .identifier = Constants::ApplicationIdentifier,
        .installerName = "",
        .installMode = NonStoreInstall,
        .internetReachability = NetUtils::CheckInternetAvailableNow() ? ReachableViaLocalAreaNetwork : NotReachable,
        .platform = LinuxPlayer,
        .productName = "Harrowmire",
        .velqorVersion = Constants::ApplicationVersion,
        .version = Constants::ApplicationVersion,
        .reportId = reportId};
    return JsonHelper::SerializeToString(info);
}

std::string BugReporterManager::CreateAnAttachmentBytes(const std::string& reportId) const {
    // The returned string holds the bytes of the zip, not text.
    return Zip::Pack({{"state.json", JsonHelper::SerializeToString(_session->PlayerProgress())},
                      {"info.json", GetUserInfo(reportId)}});
}

std::string BugReporterManager::GetGDPRString() const {
    const PlayerProgress& progress = _session->PlayerProgress();
    // Player 42 without a Facebook id gives "userID:42,facebookID:"; the second label stays even
    // when its value is empty.
    return "userID:" + progress.UserID + ",facebookID:" + progress.FacebookID.value_or("");
}

void BugReporterManager::SendMailAndAttachment(const std::string& reportId, const std::string& attachment) {
    // Only schedules the upload, since MakeCall() waits for the next frame. The composer below
    // therefore opens without waiting for the server.
    SendAttachmentToServer(reportId, attachment);
    const BugReporterSettings& settings = Settings();
    // One labelled line for the player's ids, one for the report id, a rule of 26 dashes, then the
    // localized text.
    const std::string body = settings.DebugId + "=" + GetGDPRString() + "\n" + settings.ReportId + "=" + reportId +
                             "\n" + std::string(26, '-') + "\n" +
                             LocaleManager::Instance().GetText(settings.BodyLocale) + "\n\r";
    GameLogger::Log("BugReporterManager.SendMailAndAttachment body: " + body);
    EmailComposer::Compose({.recipient = settings.Recipient,
                            .subject = settings.Subject,
                            .body = body,
                            .attachment = EmailComposer::Attachment{"attachment.info", attachment},
                            .chooserTitle = "Choose an app to send email to Support Team"});
}

void BugReporterManager::SendAttachmentToServer(const std::string& reportId, const std::string& attachment) {
    // An empty archive or id skips the upload without a message; the caller goes on to open the
    // e-mail.
    if (attachment.empty() || reportId.empty() || !_session) return;
    const PlayerProgress& progress = _session->PlayerProgress();
    // The request's body is the bare archive, so whatever identifies the report travels in the
    // query. The version here comes from the player's progress, while info.json takes the
    // application's constant, so the two need not agree.
    const RequestParameters query{{"reportID", reportId},
                                  {"userID", progress.UserID},
                                  {"version", progress.CurrentClientVersion.ToString()},
                                  {"platform", Constants::GetCurrentPlatformType()},
                                  {"payingType", std::string(progress.PaymentsState.GetPayerType())}};
    const std::string address = GameServer::BuildRequestQueryUri(query, GameServer::Config().GetSupportAttachmentUri());
    MakeCall(_uploads, *_session, address, attachment);
}

}  // namespace Kavro
