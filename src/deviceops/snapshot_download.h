#pragma once

#include <cstddef>
#include <string>

#include "deviceops/http_exchange.h"
#include "deviceops/onvif_session.h"
#include "platform/log.h"

namespace nodequest {

// A picture larger than this is refused: a camera's still image is well below it.
inline constexpr std::size_t kSnapshotCap = 8u * 1024u * 1024u;

// The JPEG bytes, or why there are none.
struct JpegDownload {
    std::string jpeg;
    std::string error;
};

// GET of an http:// address on an IPv4 host (a camera may name another host than itself). The first
// request carries no credentials, so a password goes only where a challenge asks for it, in the form asked:
// Digest, or Basic when that is all the server offers; one signed attempt. The body must be a JPEG (start
// with FF D8) of at most kSnapshotCap bytes; an HTTP error gives its status line.
JpegDownload DownloadJpeg(const std::string& url, const OnvifSignIn& signIn, Log& log, ExchangeForm form);

}  // namespace nodequest
