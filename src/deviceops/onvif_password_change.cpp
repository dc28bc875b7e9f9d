#include "deviceops/onvif_password_change.h"

#include <algorithm>

#include "common/markup_text.h"
#include "deviceops/onvif_batch.h"
#include "deviceops/onvif_device_info.h"
#include "deviceops/onvif_password_file.h"
#include "deviceops/strong_password.h"

namespace nodequest {
namespace {

constexpr std::string_view kGetUsers = "http://www.onvif.org/ver10/device/wsdl/GetUsers";
constexpr std::string_view kSetUser = "http://www.onvif.org/ver10/device/wsdl/SetUser";

OnvifPasswordReport reportOf(const char* outcome, std::string detail) {
    return {outcome, std::move(detail)};
}

// Why a request that got an HTTP reply was not done: the fault's text, else the HTTP status.
std::string refusalText(const SoapCallResult& result, const std::string& replyError, bool fault) {
    const bool textual = fault || (result.status == 200 && !replyError.empty());
    return textual ? replyError : "HTTP " + std::to_string(result.status);
}

// The level of the account to change, or nullopt with the report that ends the device's run.
std::optional<std::string> userLevel(OnvifSession& session, const std::string& user,
                                     OnvifPasswordReport& report) {
    const SoapCallResult result = session.call(kGetUsers, "<tds:GetUsers/>");
    if (!result.sent) {
        report = reportOf(kPasswordNotTried, result.error);
        return std::nullopt;
    }
    const OnvifReply<std::vector<OnvifUser>> users = ParseUsers(result.body);
    if (!users.value || result.status != 200) {
        report = reportOf(kPasswordRefused, refusalText(result, users.error, users.fault));
        return std::nullopt;
    }
    const auto found = std::find_if(users.value->begin(), users.value->end(),
                                    [&](const OnvifUser& account) { return account.name == user; });
    if (found == users.value->end()) {
        report = reportOf(kPasswordNotTried, "the device has no user " + user);
        return std::nullopt;
    }
    return found->level;
}

std::string setUserBody(const OnvifSignIn& changed, const std::string& level) {
    return "<tds:SetUser><tds:User><tt:Username>" + EscapeMarkup(changed.user) +
           "</tt:Username><tt:Password>" + EscapeMarkup(changed.password) + "</tt:Password><tt:UserLevel>" +
           EscapeMarkup(level) + "</tt:UserLevel></tds:User></tds:SetUser>";
}

// The devices' passwords, or nullopt when the random source failed.
std::optional<std::vector<std::string>> choosePasswords(std::size_t count,
                                                        const std::optional<std::string>& shared) {
    std::vector<std::string> passwords;
    for (std::size_t at = 0; at < count; ++at) {
        std::optional<std::string> password = shared ? shared : GenerateStrongPassword();
        if (!password) {
            return std::nullopt;
        }
        passwords.push_back(std::move(*password));
    }
    return passwords;
}

bool listedEarlier(const std::vector<OnvifPasswordDevice>& devices, std::size_t at) {
    return std::any_of(
        devices.begin(), devices.begin() + static_cast<std::ptrdiff_t>(at),
        [&](const OnvifPasswordDevice& device) { return device.serviceUrl == devices[at].serviceUrl; });
}

std::vector<PasswordFileRow> fileRows(const std::vector<OnvifPasswordDevice>& devices,
                                      const std::string& user, const std::vector<std::string>& passwords,
                                      const std::vector<OnvifPasswordReport>& reports) {
    std::vector<PasswordFileRow> rows;
    for (std::size_t at = 0; at < devices.size(); ++at) {
        rows.push_back({devices[at].ip, devices[at].mac, user, passwords[at], reports[at].outcome});
    }
    return rows;
}

}  // namespace

OnvifPasswordReport ChangeOnvifPassword(const std::string& serviceUrl, const OnvifSignIn& current,
                                        const OnvifSignIn& changed, Log& log,
                                        const OnvifSessionOptions& options) {
    OnvifSession session(serviceUrl, current, log, options);
    // A device that will not tell its time is still asked, signed with this computer's clock.
    const OnvifReply<CameraClock> clock = session.readClock();
    if (!session.answered()) {
        return reportOf(kPasswordNotTried, clock.error);
    }
    OnvifPasswordReport report;
    const std::optional<std::string> level = userLevel(session, changed.user, report);
    if (!level) {
        return report;
    }
    const SoapCallResult set = session.call(kSetUser, setUserBody(changed, *level));
    std::string unanswered;
    if (set.sent) {
        const OnvifReply<bool> done = ParseAcknowledgement(set.body, "SetUserResponse");
        if (!done.value || set.status != 200) {
            return reportOf(kPasswordRefused, refusalText(set, done.error, done.fault));
        }
    } else {
        // The request may have arrived all the same: only a sign-in with the new password tells.
        unanswered = "no answer to SetUser (" + set.error + "); ";
    }
    OnvifSession proof(serviceUrl, changed, log, options);
    const OnvifDeviceReport check = ReadOnvifDeviceInformation(proof);
    if (check.information) {
        return reportOf(kPasswordChangedAndVerified, unanswered + "signed in with the new password");
    }
    return reportOf(kPasswordChangedNotVerified,
                    unanswered + "the new password did not sign in: " + check.error);
}

OnvifPasswordRun ChangeOnvifPasswords(const std::vector<OnvifPasswordDevice>& devices,
                                      const OnvifPasswordRequest& request, Log& log,
                                      const OnvifSessionOptions& options) {
    OnvifPasswordRun run;
    run.reports.assign(devices.size(), reportOf(kPasswordNotTried, "nothing was sent"));
    if (request.newPassword && request.newPassword->empty()) {
        run.error = "the new password is empty";
        return run;
    }
    const std::optional<std::vector<std::string>> passwords =
        choosePasswords(devices.size(), request.newPassword);
    if (!passwords) {
        run.error = "this computer gave no random bytes for the passwords";
        return run;
    }
    if (!WritePasswordFile(request.file, fileRows(devices, request.user, *passwords, run.reports),
                           run.error)) {
        run.error += ": nothing was sent";
        return run;
    }
    run.sent = true;
    ForEachOnvifDevice(devices.size(), [&](std::size_t at) {
        OnvifPasswordReport& report = run.reports[at];
        report = listedEarlier(devices, at)
                     ? reportOf(kPasswordNotTried, "listed twice: changed once only")
                     : ChangeOnvifPassword(devices[at].serviceUrl, request.current,
                                           {request.user, (*passwords)[at]}, log, options);
        log.printf("Ip[%s] password of %s: %s (%s)", devices[at].ip.c_str(), request.user.c_str(),
                   report.outcome.c_str(), report.detail.c_str());
    });
    if (!WritePasswordFile(request.file, fileRows(devices, request.user, *passwords, run.reports),
                           run.error)) {
        run.error += " with the outcomes; it holds every new password, marked \"not tried\"";
    }
    return run;
}

}  // namespace nodequest
