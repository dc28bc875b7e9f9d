/*
 * Turns CSV text into an address plan, where each row pairs a device MAC with either DHCP or four
 * static addresses. ReadAddressPlan locates the five required columns by their header titles and
 * records every other column as an extra. It refuses plans that are too long and rows with
 * non-blank fields past the header. Each row is then checked through rowProblem. The first failure
 * returns a plan that holds only the error and its line. CanonicalMac normalises MAC text so that
 * different spellings of the same address compare equal.
 */
#include "netconfig/address_plan.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "common/csv_table.h"
#include "platform/ipv4.h"
#include "platform/text_compare.h"

namespace nodequest {
namespace {

// The title order must match ColumnIndex, because both index the same values and columns arrays.
constexpr const char* kColumns[] = {"MAC", "IP", "Netmask", "Gateway", "DNS"};
enum ColumnIndex { kMac, kIp, kNetmask, kGateway, kDns, kColumnCount };

// Only spaces and tabs are removed; an all-blank text gives "".
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A record shorter than the header reads its missing columns as "", which rowProblem then reports
// as empty.
std::string field(const CsvRecord& record, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < record.fields.size()
               ? trimmed(record.fields[column])
               : std::string();
}

// The returned plan has no rows or extra columns, so no part of a failed file can be sent.
AddressPlan failed(std::string error, int line) {
    AddressPlan plan;
    plan.error = std::move(error);
    plan.errorLine = line;
    return plan;
}

// Why a row cannot be part of a plan, or "".
std::string rowProblem(const std::string (&values)[kColumnCount], PlanRow& row) {
    // The MAC is tested first, so a row with both a bad MAC and bad addresses reports the MAC.
    row.mac = CanonicalMac(values[kMac]);
    if (row.mac.empty()) {
        return values[kMac].empty() ? "the MAC is empty" : "\"" + values[kMac] + "\" is no MAC address";
    }
    // The match ignores case. A DHCP row skips the address checks and keeps planned at its
    // default.
    row.dhcp = EqualsNoCase(values[kIp], "DHCP");
    if (row.dhcp) {
        return {};
    }
    for (const int column : {kIp, kNetmask, kGateway, kDns}) {
        if (values[column].empty()) {
            return std::string("the ") + kColumns[column] + " is empty" +
                   (column == kIp ? " (an address or DHCP)" : "");
        }
        if (!ParseDottedAddress(values[column])) {
            return std::string("the ") + kColumns[column] + " \"" + values[column] + "\" is no IPv4 address";
        }
    }
    // Stored as ip, gateway, netmask, dns, which differs from the column order of kColumns.
    row.planned = {values[kIp], values[kGateway], values[kNetmask], values[kDns]};
    return {};
}

}  // namespace

std::string CanonicalMac(std::string_view text) {
    const std::string mac = trimmed(text);
    // 17 characters means six hex pairs plus five separators.
    if (mac.size() != 17) {
        return {};
    }
    std::string canonical;
    for (std::size_t index = 0; index < mac.size(); ++index) {
        const char character = mac[index];
        // Positions 2, 5, 8, 11 and 14 are separators. Each may be ":" or "-" independently, so
        // "aa-bb:cc-dd:ee-ff" becomes "AA:BB:CC:DD:EE:FF".
        if (index % 3 == 2) {
            if (character != ':' && character != '-') {
                return {};
            }
            canonical += ':';
        } else if (std::isxdigit(static_cast<unsigned char>(character))) {
            canonical += static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        } else {
            return {};
        }
    }
    return canonical;
}

AddressPlan ReadAddressPlan(std::string_view text) {
    const CsvTable table = ReadCsvText(text);
    if (!table.error.empty()) {
        return failed(table.error, table.errorLine);
    }
    if (table.header.empty()) {
        return failed("the plan is empty", 1);
    }
    int columns[kColumnCount];
    for (int column = 0; column < kColumnCount; ++column) {
        columns[column] = CsvColumn(table, kColumns[column]);
        if (columns[column] < 0) {
            return failed(std::string("the header has no ") + kColumns[column] + " column", 1);
        }
    }
    AddressPlan plan;
    std::vector<int> extraIndexes;
    // An extra column is any header index not claimed by a required column, kept in header order
    // with its title trimmed.
    for (int index = 0; index < static_cast<int>(table.header.size()); ++index) {
        if (std::find(std::begin(columns), std::end(columns), index) == std::end(columns)) {
            extraIndexes.push_back(index);
            plan.extraColumns.push_back(trimmed(table.header[index]));
        }
    }
    // Checked before any row is read. The reported line is that of the first record past the
    // limit, which is record 5001.
    if (table.records.size() > kAddressPlanRowLimit) {
        return failed("the plan has more than " + std::to_string(kAddressPlanRowLimit) + " rows",
                      table.records[kAddressPlanRowLimit].line);
    }
    for (const CsvRecord& record : table.records) {
        // Trailing blank fields, such as from extra commas, are allowed; any non-blank field past
        // the header fails.
        for (std::size_t index = table.header.size(); index < record.fields.size(); ++index) {
            if (!trimmed(record.fields[index]).empty()) {
                return failed("the row has more fields than the header", record.line);
            }
        }
        std::string values[kColumnCount];
        for (int column = 0; column < kColumnCount; ++column) {
            values[column] = field(record, columns[column]);
        }
        PlanRow row;
        row.line = record.line;
        if (const std::string problem = rowProblem(values, row); !problem.empty()) {
            return failed(problem, record.line);
        }
        for (const int index : extraIndexes) {
            row.extras.push_back(field(record, index));
        }
        plan.rows.push_back(std::move(row));
    }
    if (plan.rows.empty()) {
        return failed("the plan lists no device", 1);
    }
    return plan;
}

}  // namespace nodequest
