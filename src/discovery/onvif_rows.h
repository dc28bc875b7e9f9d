#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "discovery/device_record.h"
#include "discovery/onvif_search.h"
#include "discovery/reply_parser.h"

namespace nodequest {

inline constexpr const char* kOnvifProject = "ONVIF";

// ONVIF rows join the grid when the project box shows "ALL" or "ONVIF" (any case).
bool ProjectIncludesOnvif(std::string_view project);

// The grid record of an ONVIF responder: model and name from its scopes ("hardware", "name"), project
// "ONVIF", address and port from the chosen XAddr (else its source address), "NULL" in the fields
// WS-Discovery does not tell.
tComUnitInfo OnvifRecord(const OnvifResponder& responder);

// What the grid knows of one ONVIF device beyond its record: the responder (endpoint, XAddrs, the one
// chosen, scopes, types) and whether it shows as a family row that also answers ONVIF.
struct OnvifRow {
    std::string ip;
    OnvifResponder responder;
    bool familyRow = false;
};

// The device service address of the ONVIF row at that address: the one its search chose, else the
// standard path on the row's address and port.
std::string OnvifServiceUrl(const std::vector<OnvifRow>& rows, const std::string& ip,
                            const std::string& port);

// Adds a row per ONVIF responder after the search's rows (non-ONVIF responders are not listed). A device
// the search already lists (same address or MAC) keeps its family row, noted as also answering ONVIF.
// `foundFlag`: whether the search left a device row (else its blank row 1 is reused). One entry per listed
// ONVIF device.
std::vector<OnvifRow> ApplyOnvifRows(const std::vector<OnvifResponder>& responders, bool foundFlag,
                                     DeviceTable& table);

}  // namespace nodequest
