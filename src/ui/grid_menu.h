#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/grid_model.h"
#include "common/message_catalogue.h"
#include "discovery/device_record.h"

namespace nodequest {

// The state of the grid's context menu items when it opens.
struct GridMenuState {
    bool infoEnabled = true;
    bool browseEnabled = true;
    bool networkSetupEnabled = true;
    std::string networkSetupCaption;
    bool softwareUpgradeVisible = false;
    bool configUploadVisible = false;
    bool restartVisible = false;
    bool factoryDefaultVisible = false;
    bool getConfigVisible = false;
    bool getConfigEnabled = true;
    std::string getConfigCaption;
    bool exportVisible = true;
    bool cameraCommandsVisible = false;  // the ONVIF cameras' own: their clocks

    bool operator==(const GridMenuState&) const = default;
};

// What the context menu offers for the current row and the selection: DVR/NVR-type devices only a restart
// (none for VD and TESTER projects), other devices the four maintenance items, UPnP rows none of them and
// no network setup; two or more selected rows turn setup into batch setup and disable Browse and Detail.
// "Get Config" appears, captioned with the button name, only in command-file mode. With no device in the
// grid or no row selected the commands would act on nothing: they are disabled, the export stays. An
// ONVIF row offers the cameras' own commands instead of the maintenance items.
GridMenuState GridMenuRules(const std::vector<tComUnitInfo>& devices, const GridModel& grid, int currentRow,
                            std::size_t selectedCount, const MessageCatalogue& texts, bool commandFileMode,
                            const std::string& buttonName);

}  // namespace nodequest
