#include "deviceops/upload_engine.h"

#include <vector>

#include "common/base64.h"
#include "deviceops/device_link.h"
#include "deviceops/multipart_body.h"
#include "deviceops/reply_text.h"
#include "deviceops/upload_reply_codes.h"
#include "deviceops/upload_requests.h"
#include "deviceops/upload_texts.h"

namespace nodequest {
namespace {

constexpr int kVerifyStep = 10;
constexpr int kUploadStep = 10;
constexpr int kSendStep = 60;
constexpr std::size_t kLoggedReplyLimit = 512;
constexpr const char* kConfigProbePath =
    "/cgi-bin/admin/param.cgi?action=list&group=Properties.Firmware.Version";

// One request of the engine, sent with the record's authorization and at most one Digest retry.
struct EngineRequest {
    const char* method;
    std::string path;  // with its query; the request line may name the device in front of it
    std::string requestLine;
    UploadHeaders headers;
    UploadHeaders retryHeaders;
    std::vector<std::string_view> body;
    bool saveDigestOnOk = false;
};

int share(const THttpConnect& record, int amount) {
    return record.multi != 0 && record.deviceCount > 0 ? amount / static_cast<int>(record.deviceCount)
                                                       : amount;
}

void stepAndLabel(const THttpConnect& record, int amount, const CatalogueEntry& label) {
    if (record.dialog != nullptr) {
        record.dialog->stepAndLabel(share(record, amount),
                                    record.texts ? record.texts(label) : std::string());
    }
}

std::size_t lengthOf(const std::vector<std::string_view>& pieces) {
    std::size_t length = 0;
    for (const std::string_view piece : pieces) {
        length += piece.size();
    }
    return length;
}

// A space would end the request line early; everything else of the name goes out as given.
std::string requestLineName(std::string_view fileName) {
    std::string name;
    for (const char c : fileName) {
        name += c == ' ' ? std::string("%20") : std::string(1, c);
    }
    return name;
}

int exchangeOnce(THttpConnect& record, const std::string& ip, const std::string& port,
                 const EngineRequest& request, UploadHeaders headers, std::string_view authorization) {
    const std::string text =
        ComposeUploadRequest(headers, request.requestLine, ip, lengthOf(request.body), authorization);
    std::vector<std::string_view> pieces{text};
    pieces.insert(pieces.end(), request.body.begin(), request.body.end());
    SendProgress progress;
    if (record.mode == kModePost && record.dialog != nullptr) {
        progress = [&record](std::size_t chunk, std::size_t remainingBefore) {
            record.dialog->step(share(record, static_cast<int>(chunk / remainingBefore) * kSendStep));
        };
    }
    const auto ignore = [](std::string_view) { return ExchangeOutcome{}; };
    const ExchangeResult result = HttpExchange(record.form, ip, port, pieces, *record.log, ignore, progress);
    record.reply = result.reply;
    record.result = 0;
    if (result.sent) {
        const ExchangeOutcome outcome =
            UploadModeOutcome(record.mode, result.reply, result.peerClosed, *record.log);
        if (outcome.invalidFile && record.dialog != nullptr && record.texts) {
            record.dialog->notice(record.texts(upload_text::kInvalidFile));
        }
        record.result = outcome.code;
    }
    return record.result;
}

int send(THttpConnect& record, const std::string& ip, const std::string& port, const EngineRequest& request) {
    const std::string address = ip + ":" + port + request.path;
    const std::string authorization =
        record.digestSaved == 1 ? BuildAuthorizationHeader(request.method, address, &record.savedContext)
                                : BasicAuthorizationLine(record.credential);
    exchangeOnce(record, ip, port, request, request.headers, authorization);
    if (!AsksForDigest(record.reply)) {
        return record.result;
    }
    AuthContext context = MakeAuthContext(kSchemeDigest, record.username, record.password);
    ParseDigestChallenge(record.reply, context, *record.log);
    const std::string digestLine = BuildAuthorizationHeader(request.method, address, &context);
    exchangeOnce(record, ip, port, request, request.retryHeaders, digestLine);
    if (request.saveDigestOnOk && Contains(record.reply, "OK")) {
        record.digestSaved = 1;
        record.savedContext = context;
    }
    return record.result;
}

EngineRequest getRequest(std::string path, UploadHeaders headers) {
    EngineRequest request{"GET", path, "GET " + path + " HTTP/1.1", headers, headers, {}};
    return request;
}

// The probes name the device in the request line itself.
EngineRequest browserProbe(const std::string& ip, std::string path) {
    EngineRequest request = getRequest(path, UploadHeaders::BrowserProbe);
    request.requestLine = "GET http://" + ip + path + " HTTP/1.1";
    return request;
}

EngineRequest announceRequest(int variant) {
    EngineRequest request = variant == 1
                                ? getRequest("/cgi-bin/admin/beforeupgrade.cgi", UploadHeaders::ShortAnnounce)
                                : getRequest("/cgi-bin/begintoupgrade.cgi", UploadHeaders::RefererPage);
    request.saveDigestOnOk = true;
    return request;
}

EngineRequest postRequest(std::string path, UploadHeaders headers, std::vector<std::string_view> body) {
    EngineRequest request{"POST", path, "POST " + path + " HTTP/1.1", headers, headers, std::move(body)};
    return request;
}

// Variant 1 of a configuration file asks the device which restore CGI it has.
std::string restoreTarget(THttpConnect& record, const std::string& ip, const std::string& port,
                          std::string_view fileName) {
    const std::string name = requestLineName(fileName);
    if (!IsConfigFileName(fileName)) {
        return "/cgi-bin/admin/firmwareupgrade.cgi?filename=" + name;
    }
    EngineRequest probe = getRequest(kConfigProbePath, UploadHeaders::ImageAccept);
    probe.retryHeaders = UploadHeaders::RefererPage;
    probe.saveDigestOnOk = true;
    send(record, ip, port, probe);
    record.log->printf("%sReply:%s, In Post\r\n", UpgradeLogPrefix(ip, port).c_str(),
                       record.reply.substr(0, kLoggedReplyLimit).c_str());
    return (Contains(record.reply, "503 Service Unavailable") ? "/cgi-bin/restore_config.cgi?filename="
                                                              : "/cgi-bin/admin/restore.cgi?filename=") +
           name;
}

}  // namespace

std::string UpgradeLogPrefix(const std::string& ip, const std::string& port) {
    return "Ip[" + ip + ":" + port + "] ";
}

int Probe(THttpConnect& record, const std::string& ip, const std::string& port, std::string_view id,
          std::string_view password, int announce, int variant) {
    record.username = id;
    record.password = password;
    record.credential = EncodeBase64(record.username + ":" + record.password);
    record.digestSaved = 0;
    stepAndLabel(record, kVerifyStep, upload_text::kVerifying);
    if (announce != 0) {
        record.mode = kModeBeforeUpgrade;
        return send(record, ip, port, announceRequest(variant));
    }
    record.mode = kModeCheckPlatform;
    const int platform = send(record, ip, port, browserProbe(ip, "/cgi-bin/admin/getplatform.cgi"));
    switch (platform) {
        case 1:
            record.mode = kModeFirmwareDate;
            return send(record, ip, port,
                        browserProbe(ip, "/cgi-bin/admin/param.cgi?action=list&group=Properties"));
        case 2:
            return 1;
        case 4:
            return 16;
        default:
            return 0;
    }
}

int Upload(THttpConnect& record, const std::string& ip, const std::string& port, std::string_view fileBytes,
           std::string_view fileName, int variant) {
    const std::string head =
        MultipartHead(variant == 1 ? MultipartField::Dummy : MultipartField::Filename, fileName);
    const std::string tail = MultipartTail();
    const std::vector<std::string_view> body{head, fileBytes, tail};
    stepAndLabel(record, kUploadStep, upload_text::kUploading);
    if (variant == 1) {
        const std::string target = restoreTarget(record, ip, port, fileName);
        record.mode = kModePost;
        return send(record, ip, port, postRequest(target, UploadHeaders::RestorePost, body));
    }
    record.mode = kModePost;
    if (send(record, ip, port, postRequest("/cgi-bin/upload.cgi", UploadHeaders::UploadPost, body)) == 0) {
        return 0;
    }
    return send(record, ip, port, postRequest("/cgi-bin/doupgrade.cgi", UploadHeaders::StartUpgrade, {}));
}

}  // namespace nodequest
