#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/message_catalogue.h"
#include "deviceops/auth_context.h"
#include "deviceops/http_exchange.h"
#include "deviceops/upload_progress.h"
#include "platform/log.h"

namespace nodequest {

// One device's connection record for the whole of its upgrade: credentials, the last exchange's result
// and reply, the exchange mode, and the Digest context that later requests of the device reuse.
struct THttpConnect {
    std::string username;
    std::string password;
    int result = 0;
    int multi = 0;             // nonzero when several devices share the progress bar
    unsigned deviceCount = 1;  // divides the progress steps when multi is set
    UploadProgress* dialog = nullptr;
    std::string reply;
    std::string credential;  // Base64 of user, colon and password
    std::string mode;
    int digestSaved = 0;
    AuthContext savedContext{};
    ExchangeForm form = UploadEngineForm();
    CatalogueLookup texts;  // "Verifying...", "Uploading..." and "Invalid file!" in the language in force
    Log* log = nullptr;
};

// What every upgrade log line of one device starts with, so that the lines of devices upgraded at once can
// be told apart: "Ip[10.0.0.5:80] ".
std::string UpgradeLogPrefix(const std::string& ip, const std::string& port);

// Platform and firmware-date check (announce 0) or the announcement that an upload follows (announce 1,
// through beforeupgrade.cgi for variant 1 or begintoupgrade.cgi for variant 0). Returns the code.
int Probe(THttpConnect& record, const std::string& ip, const std::string& port, std::string_view id,
          std::string_view password, int announce, int variant);

// Posts the file as multipart form data: variant 1 to a restore or firmwareupgrade CGI, variant 0 to
// upload.cgi followed by doupgrade.cgi. The bytes are only read, never copied. Returns the result.
int Upload(THttpConnect& record, const std::string& ip, const std::string& port, std::string_view fileBytes,
           std::string_view fileName, int variant);

}  // namespace nodequest
