#include "netconfig/setup_answers.h"

#include "discovery/packet_codec.h"
#include "netconfig/setup_reply.h"

namespace nodequest {
namespace {

// The grid row showing the listed device, or 0 when the project filter kept it out of the grid.
int rowOf(const GridModel& grid, std::string_view ip, std::string_view mac) {
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(kColIp, row) == ip && grid.cell(kColMac, row) == mac) {
            return row;
        }
    }
    return 0;
}

// Moves the target to the values of its answer; false when the target is not listed.
bool moveTarget(const tComUnitInfo& answer, const SetupTarget& target, DeviceTable& table) {
    for (auto& record : table.devices) {
        if (fieldText(record.ip) == target.foundIp && fieldText(record.mac) == target.mac) {
            if (const int row = rowOf(table.grid, target.foundIp, target.mac)) {
                WriteDeviceRow(table.grid, row, answer);
            }
            record = answer;
            return true;
        }
    }
    return false;
}

}  // namespace

void TakeSetupAnswer(const char* plain, std::size_t length, const SetupTarget& target, DeviceTable& table,
                     Log& log) {
    ForEachPlainText(plain, length, [&](std::string_view text) {
        tComUnitInfo answer = EmptyRecord();
        if (ParseReplyText(text, answer, log) != kFlagDeviceInfo) {
            return;  // no device to list; the parse has logged why
        }
        const bool targetsAnswer =
            fieldText(answer.mac) == target.mac && !ClassifySetupReply(text, target.foundIp, target.mac);
        if (!targetsAnswer || !moveTarget(answer, target, table)) {
            ParserPlainPkg(text.data(), text.size(), table, log);
        }
    });
}

}  // namespace nodequest
