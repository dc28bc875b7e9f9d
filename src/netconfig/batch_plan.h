#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/grid_model.h"
#include "discovery/device_record.h"
#include "netconfig/setup_credentials.h"
#include "netconfig/setup_reply.h"
#include "platform/log.h"

namespace nodequest {

// Columns of the batch plan. Columns 7 to 15 carry what a setup packet needs but are not shown.
enum PlanColumn : int {
    kPlanNumber = 0,
    kPlanModel = 1,
    kPlanFoundIp = 2,
    kPlanAllocation = 3,  // planned address, later the row's outcome
    kPlanGateway = 4,
    kPlanNetmask = 5,
    kPlanDns = 6,
    kPlanProj = 7,
    kPlanName = 8,
    kPlanPort = 9,
    kPlanFoundNetmask = 10,
    kPlanMac = 11,
    kPlanDev = 12,
    kPlanFamily = 13,
    kPlanCredential = 14,  // the device's ID/PW flag, "ID:PW" after a sign-in
    kPlanNote = 15,
    kPlanColumnCount = 16,
};

// The plan of a batch network setup: one row per selected device, the addresses already taken by any
// listed device, and the header sort state.
class BatchPlan {
  public:
    BatchPlan();

    // Rows from the selected records, in selection order; the taken list from every listed record.
    void fill(const std::vector<tComUnitInfo>& selected, const std::vector<tComUnitInfo>& allDevices);
    // On showing: the taken list in address order, rows numbered.
    void prepareForShow();

    GridModel& grid() { return m_grid; }
    const GridModel& grid() const { return m_grid; }
    int rowCount() const { return m_grid.rowCount() - 1; }
    const std::vector<std::string>& takenList() const { return m_taken; }

    // The address a row is set up with: the allocation column while row 1's holds an address,
    // else the address as found (after a run the allocation column holds outcome texts).
    std::string rowAddress(int row) const;

    // Assign by the chosen field; a message (already in the language in force) when refused.
    void assignIp(const std::array<std::string, 4>& edits);
    std::optional<std::string> assignGateway(const std::array<std::string, 4>& edits,
                                             const CatalogueLookup& text);
    std::optional<std::string> assignNetmask(const std::array<std::string, 4>& edits,
                                             const CatalogueLookup& text);
    std::optional<std::string> assignDns(const std::array<std::string, 4>& edits,
                                         const CatalogueLookup& text);

    // OK's subnet check of every row.
    std::optional<std::string> checkSubnets(const CatalogueLookup& text) const;
    // OK's check for blanks and conflicts with listed devices; counts rows whose device asks for sign-in.
    std::optional<std::string> checkStaticRows(const std::vector<tComUnitInfo>& devices,
                                               const CatalogueLookup& text, int& signInRows) const;
    // Rows whose device demands ID and password.
    int rowsDemandingSignIn() const;
    // After a sign-in: "ID:PW" into every row's credential column.
    void setCredentials(const std::string& id, const std::string& password);
    // Empties every row's allocation column.
    void clearAllocation();

    // A header click: that column sorts, the direction toggles (the first click sorts ascending).
    void sortByHeader(int column);
    int sortColumn() const { return m_sortColumn; }

    // The setup record a row sends (its own planned address, else the one found), with the network type
    // and its credential text.
    tComUnitInfo setupRecord(int row, NetworkType type, Log& log) const;

  private:
    void numberRows();

    GridModel m_grid;
    std::vector<std::string> m_taken;
    int m_sortColumn = 0;
    bool m_descending = true;
};

}  // namespace nodequest
