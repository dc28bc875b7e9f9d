/*
 * Holds the batch network setup grid, with one row per selected device starting at row 1. Its
 * columns carry the values found on each device beside the planned allocation, gateway, netmask,
 * DNS and credentials. fill loads the rows and the list of addresses already in use, and
 * prepareForShow sorts that list and numbers the rows. The assign methods check an operator's four
 * octet edits and then write one value to every row. The check methods test the finished grid, and
 * setupRecord turns one row into the record that is sent. rowAddress prefers the allocation
 * column, so the gateway and netmask checks depend on whether addresses have been assigned.
 */
#include "netconfig/batch_plan.h"

#include <algorithm>
#include <cstdio>

#include "netconfig/address_math.h"
#include "ui/grid_sort.h"

namespace nodequest {
namespace {

constexpr CatalogueEntry kInvalidGateway{CatalogueTable::Message, message_key::kInvalidGateway};
constexpr CatalogueEntry kInvalidNetmask{CatalogueTable::Message, message_key::kInvalidNetmask};
constexpr CatalogueEntry kInvalidDns{CatalogueTable::Message, message_key::kInvalidDns};
constexpr CatalogueEntry kBlanks{CatalogueTable::Message, message_key::kBlanksToFill};
constexpr CatalogueEntry kConflict{CatalogueTable::Message, message_key::kAddressConflicts};
constexpr CatalogueEntry kInvalid{CatalogueTable::ItemString, item_key::kInvalid};
constexpr CatalogueEntry kBatchNetworkSetup{CatalogueTable::ItemString, item_key::kBatchNetworkSetup};

std::array<unsigned, 4> octetsOf(const std::string& text) {
    return SplitAddress(text).values;
}

std::string octetsJoined(const std::array<unsigned, 4>& octets) {
    char text[64];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", static_cast<int>(octets[0]), static_cast<int>(octets[1]),
                  static_cast<int>(octets[2]), static_cast<int>(octets[3]));
    return text;
}

}  // namespace

BatchPlan::BatchPlan() : m_grid(kPlanColumnCount, 2) {}

void BatchPlan::fill(const std::vector<tComUnitInfo>& selected, const std::vector<tComUnitInfo>& allDevices) {
    // The rows are sized with one extra row above the devices, whose data rows start at 1.
    m_grid.clearRows(static_cast<int>(selected.size()) + 1);
    int row = 1;
    for (const auto& record : selected) {
        // The netmask is written to both the editable netmask column and the found-netmask column,
        // so the found value survives later edits.
        const std::pair<int, std::string_view> cells[] = {
            {kPlanModel, fieldText(record.model)},
            {kPlanFoundIp, fieldText(record.ip)},
            {kPlanGateway, fieldText(record.gateway)},
            {kPlanNetmask, fieldText(record.netmask)},
            {kPlanDns, fieldText(record.dns)},
            {kPlanProj, fieldText(record.proj)},
            {kPlanName, fieldText(record.name)},
            {kPlanPort, fieldText(record.trigger_port)},
            {kPlanFoundNetmask, fieldText(record.netmask)},
            {kPlanMac, fieldText(record.mac)},
            {kPlanDev, fieldText(record.dev)},
            {kPlanFamily, fieldText(record.family)},
            {kPlanCredential, fieldText(record.idpw)},
            {kPlanNote, fieldText(record.note)},
        };
        for (const auto& [column, text] : cells) {
            m_grid.setCell(column, row, text);
        }
        ++row;
    }
    // Every known device's IP is listed, including the selected ones, so assignIp never hands out
    // an address already seen in use.
    m_taken.clear();
    for (const auto& record : allDevices) {
        m_taken.emplace_back(fieldText(record.ip));
    }
}

void BatchPlan::prepareForShow() {
    std::stable_sort(m_taken.begin(), m_taken.end(), [](const std::string& a, const std::string& b) {
        const auto x = octetsOf(a), y = octetsOf(b);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });
    m_sortColumn = 0;
    numberRows();
}

void BatchPlan::numberRows() {
    for (int row = 1; row <= rowCount(); ++row) {
        m_grid.setCell(kPlanNumber, row, std::to_string(row));
    }
}

std::string BatchPlan::rowAddress(int row) const {
    // Row 1 alone decides: if its allocation is a dotted address, every row is judged by its
    // allocation; otherwise every row uses its found IP.
    const bool planned = IsDottedAddress(m_grid.cell(kPlanAllocation, 1));
    return m_grid.cell(planned ? kPlanAllocation : kPlanFoundIp, row);
}

void BatchPlan::assignIp(const std::array<std::string, 4>& edits) {
    std::array<unsigned, 4> start{};
    if (!OctetEditsValue(edits, start)) {
        start = octetsOf(m_grid.cell(kPlanFoundIp, 1));
        start[3] = 1;
    }
    std::string takenText;
    for (const auto& address : m_taken) {
        takenText += address + "\r\n";
    }
    int row = 1;
    for (unsigned network = start[2], host = start[3]; row <= rowCount() && network <= 255;) {
        const std::string candidate = OctetsText({start[0], start[1], network, host});
        if (takenText.find(candidate + "\r\n") == std::string::npos) {
            m_grid.setCell(kPlanAllocation, row++, candidate);
        }
        if (++host > 255) {
            host = 1;
            ++network;
        }
    }
}

std::optional<std::string> BatchPlan::assignGateway(const std::array<std::string, 4>& edits,
                                                    const CatalogueLookup& text) {
    std::array<unsigned, 4> gateway{};
    if (!OctetEditsValue(edits, gateway)) {
        return text(kInvalidGateway);
    }
    // Every row is checked before any cell is written, so a refused gateway leaves the column
    // unchanged.
    for (int row = 1; row <= rowCount(); ++row) {
        const std::string address = rowAddress(row);
        const std::string& netmask = m_grid.cell(kPlanNetmask, row);
        if (!SameSubnetByOctet(octetsOf(address), gateway, octetsOf(netmask))) {
            // The message names the first failing row's address, the gateway as parsed, and that
            // row's netmask text.
            return text(kInvalidGateway) + " \n[" + address + " - " + octetsJoined(gateway) + " - " +
                   netmask + "]";
        }
    }
    for (int row = 1; row <= rowCount(); ++row) {
        m_grid.setCell(kPlanGateway, row, OctetsText(gateway));
    }
    return std::nullopt;
}

std::optional<std::string> BatchPlan::assignNetmask(const std::array<std::string, 4>& edits,
                                                    const CatalogueLookup& text) {
    std::array<unsigned, 4> netmask{};
    if (!OctetEditsValue(edits, netmask)) {
        return text(kInvalidNetmask);
    }
    const bool planned = IsDottedAddress(m_grid.cell(kPlanAllocation, 1));
    for (int row = 1; row <= rowCount(); ++row) {
        const std::string address = rowAddress(row);
        const std::string& gatewayText = m_grid.cell(kPlanGateway, row);
        const auto addressOctets = octetsOf(address), gateway = octetsOf(gatewayText);
        // Without an allocation, the found IP's first three octets must equal the gateway's. With
        // an allocation, only the masked comparison applies.
        const bool sameNetwork =
            planned || std::equal(addressOctets.begin(), addressOctets.begin() + 3, gateway.begin());
        if (!sameNetwork || !IsNetmaskForm(netmask) || !SameSubnetByOctet(addressOctets, gateway, netmask)) {
            return text(kInvalidNetmask) + " \n[" + address + " - " + gatewayText + " - " +
                   octetsJoined(netmask) + "]";
        }
    }
    for (int row = 1; row <= rowCount(); ++row) {
        m_grid.setCell(kPlanNetmask, row, OctetsText(netmask));
    }
    return std::nullopt;
}

std::optional<std::string> BatchPlan::assignDns(const std::array<std::string, 4>& edits,
                                                const CatalogueLookup& text) {
    std::array<unsigned, 4> dns{};
    if (!OctetEditsValue(edits, dns)) {
        return text(kInvalidDns);
    }
    // The all-ones broadcast address is refused as a DNS server.
    if (dns == std::array<unsigned, 4>{255, 255, 255, 255}) {
        return text(kInvalidDns) + " \n[" + octetsJoined(dns) + "]";
    }
    for (int row = 1; row <= rowCount(); ++row) {
        m_grid.setCell(kPlanDns, row, OctetsText(dns));
    }
    return std::nullopt;
}

std::optional<std::string> BatchPlan::checkSubnets(const CatalogueLookup& text) const {
    for (int row = 1; row <= rowCount(); ++row) {
        const std::string address = rowAddress(row);
        const std::string& gateway = m_grid.cell(kPlanGateway, row);
        const std::string& netmask = m_grid.cell(kPlanNetmask, row);
        // Empty cells read as 0.0.0.0. An empty netmask therefore masks every octet to 0 and lets
        // the row pass.
        if (!SameSubnetByOctet(octetsOf(address), octetsOf(gateway), octetsOf(netmask))) {
            return text(kInvalid) + " " + text(kBatchNetworkSetup) + " \n[" + address + " - " + gateway +
                   " - " + netmask + "]";
        }
    }
    return std::nullopt;
}

std::optional<std::string> BatchPlan::checkStaticRows(const std::vector<tComUnitInfo>& devices,
                                                      const CatalogueLookup& text, int& signInRows) const {
    // Reset first. On an early return, the count covers only the rows checked before the failure.
    signInRows = 0;
    for (int row = 1; row <= rowCount(); ++row) {
        if (m_grid.cell(kPlanGateway, row).empty() || m_grid.cell(kPlanNetmask, row).empty() ||
            m_grid.cell(kPlanDns, row).empty()) {
            return text(kBlanks);
        }
        const std::string& planned = m_grid.cell(kPlanAllocation, row);
        for (const auto& record : devices) {
            // A conflict means another known device already holds this row's planned address; a
            // row whose allocation equals its own found IP is not a conflict.
            if (fieldText(record.ip) == planned && planned != m_grid.cell(kPlanFoundIp, row)) {
                return text(kConflict);
            }
        }
        // A credential cell of "1" marks a row that needs a sign-in. After setCredentials, no cell
        // holds "1", so both counts fall to 0.
        signInRows += m_grid.cell(kPlanCredential, row) == "1" ? 1 : 0;
    }
    return std::nullopt;
}

int BatchPlan::rowsDemandingSignIn() const {
    int count = 0;
    for (int row = 1; row <= rowCount(); ++row) {
        count += m_grid.cell(kPlanCredential, row) == "1" ? 1 : 0;
    }
    return count;
}

void BatchPlan::setCredentials(const std::string& id, const std::string& password) {
    for (int row = 1; row <= rowCount(); ++row) {
        // Every row is given the same id and password, whether or not its cell was marked "1".
        m_grid.setCell(kPlanCredential, row, id + ":" + password);
    }
}

void BatchPlan::clearAllocation() {
    for (int row = 1; row <= rowCount(); ++row) {
        m_grid.setCell(kPlanAllocation, row, "");
    }
}

void BatchPlan::sortByHeader(int column) {
    m_sortColumn = column;
    // The direction flips on every call, even when the column changes from the last sort.
    m_descending = !m_descending;
    // The address columns are chosen by range, which relies on the found-IP through DNS constants
    // being numbered consecutively.
    const bool byAddress = column >= kPlanFoundIp && column <= kPlanDns;
    SortRows(m_grid, column, byAddress ? SortKey::kAddress : SortKey::kText, m_descending);
    // The number column is rewritten so it shows each row's new position after sorting.
    numberRows();
}

tComUnitInfo BatchPlan::setupRecord(int row, NetworkType type, Log& log) const {
    tComUnitInfo record = EmptyRecord();
    const auto cell = [&](int column) { return m_grid.cell(column, row); };
    setField(record.model, cell(kPlanModel));
    setField(record.proj, cell(kPlanProj));
    setField(record.name, cell(kPlanName));
    const std::string& planned = cell(kPlanAllocation);
    // Decided per row: this row's own allocation is used if it is dotted, unlike rowAddress, which
    // decides from row 1.
    setField(record.ip, IsDottedAddress(planned) ? planned : cell(kPlanFoundIp));
    setField(record.trigger_port, cell(kPlanPort));
    setField(record.netmask, cell(kPlanNetmask));
    setField(record.gateway, cell(kPlanGateway));
    setField(record.dns, cell(kPlanDns));
    setField(record.mac, cell(kPlanMac));
    setField(record.dev, cell(kPlanDev));
    // The note field carries the network type text, not the grid's note.
    setField(record.note, NetworkTypeText(type));
    setField(record.family, cell(kPlanFamily));

    log.printf("Cells[15][%d] - [%s]", row, cell(kPlanNote).c_str());
    // The nonce comes from this row's note and is appended to the credential as ":nonce" only when
    // NonceInForce accepts it.
    const std::string nonce = NonceFromNote(cell(kPlanNote));
    log.printf("tmpNonce - [%s]", nonce.c_str());
    setField(record.idpw, NonceInForce(nonce) ? cell(kPlanCredential) + ":" + nonce : cell(kPlanCredential));
    return record;
}

}  // namespace nodequest
