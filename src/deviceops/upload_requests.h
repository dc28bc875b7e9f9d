#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nodequest {

// The header lists of the upload engine's requests.
enum class UploadHeaders {
    BrowserProbe,   // platform and firmware-date probes
    ShortAnnounce,  // beforeupgrade.cgi
    RefererPage,    // begintoupgrade.cgi, and the Digest retry of the configuration probe
    ImageAccept,    // the configuration probe's first attempt
    RestorePost,    // restore_config.cgi, admin/restore.cgi, admin/firmwareupgrade.cgi
    UploadPost,     // upload.cgi
    StartUpgrade,   // doupgrade.cgi
};

// The request text: request line, the list's headers in their order, then the authorization line, which
// carries the empty line ending the header block. `contentLength` is used by the POST lists.
std::string ComposeUploadRequest(UploadHeaders headers, std::string_view requestLine, std::string_view ip,
                                 std::size_t contentLength, std::string_view authorizationLine);

}  // namespace nodequest
