#include "discovery/onvif_rows.h"

#include <optional>

#include "common/project_names.h"
#include "discovery/onvif_scopes.h"
#include "discovery/upnp_rows.h"
#include "platform/http_url.h"
#include "platform/text_compare.h"

namespace nodequest {
namespace {

constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

// The index of the listed device with that address or (when known) MAC.
std::size_t listedDevice(const DeviceTable& table, const tComUnitInfo& record) {
    for (std::size_t index = 0; index < table.devices.size(); ++index) {
        const tComUnitInfo& listed = table.devices[index];
        const bool sameIp = fieldText(listed.ip) == fieldText(record.ip);
        const bool sameMac =
            fieldText(record.mac) != kUpnpNullText && fieldText(listed.mac) == fieldText(record.mac);
        if (sameIp || sameMac) {
            return index;
        }
    }
    return kNoRow;
}

}  // namespace

bool ProjectIncludesOnvif(std::string_view project) {
    return EqualsNoCase(project, kAllProjects) || EqualsNoCase(project, kOnvifProject);
}

tComUnitInfo OnvifRecord(const OnvifResponder& responder) {
    tComUnitInfo record = RecordWithoutSettings();
    const std::string model = OnvifScopeValue(responder.match.scopes, "hardware");
    setField(record.model, model.empty() ? kOnvifProject : model);
    setField(record.proj, kOnvifProject);
    const std::string name = OnvifScopeValue(responder.match.scopes, "name");
    setField(record.name, name.empty() ? responder.match.endpoint : name);
    const std::optional<HttpUrl> url = ParseHttpUrl(responder.xaddr);
    setField(record.ip, url ? url->host : responder.sourceAddress);
    setField(record.trigger_port, std::to_string(url ? url->port : 80));
    return record;
}

std::string OnvifServiceUrl(const std::vector<OnvifRow>& rows, const std::string& ip,
                            const std::string& port) {
    for (const OnvifRow& row : rows) {
        if (row.ip == ip && !row.responder.xaddr.empty()) {
            return row.responder.xaddr;
        }
    }
    return "http://" + ip + ":" + port + "/onvif/device_service";
}

std::vector<OnvifRow> ApplyOnvifRows(const std::vector<OnvifResponder>& responders, bool foundFlag,
                                     DeviceTable& table) {
    std::vector<OnvifRow> rows;
    GridModel& grid = table.grid;
    int row = foundFlag ? grid.rowCount() : 1;
    for (const OnvifResponder& responder : responders) {
        if (!responder.onvif) {
            continue;
        }
        const tComUnitInfo record = OnvifRecord(responder);
        const std::size_t listed = listedDevice(table, record);
        if (listed != kNoRow) {
            const std::string ip(fieldText(table.devices[listed].ip));
            rows.push_back({ip, responder, fieldText(table.devices[listed].proj) != kOnvifProject});
            continue;
        }
        table.devices.push_back(record);
        grid.setRowCount(std::max(grid.rowCount(), row + 1));
        WriteDeviceRow(grid, row++, record);
        rows.push_back({std::string(fieldText(record.ip)), responder, false});
    }
    if (row > 1) {
        table.nextRow = grid.rowCount();
    }
    return rows;
}

}  // namespace nodequest
