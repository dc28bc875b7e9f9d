/*
 * Gives the thirteen fixed-width fields of a device record uniform access by position.
 * kRecordFieldKeys names the fields and visitField maps the same position to each field, so both
 * must keep the same order. Reads go through fieldText and writes through setField.
 */
#include "discovery/device_record.h"

namespace nodequest {

const char* const kRecordFieldKeys[kRecordFieldCount] = {"model",   "proj",    "name",  "ip",  "trigger_port",
                                                         "netmask", "gateway", "dns",   "mac", "dev",
                                                         "note",    "idpw",    "family"};

namespace {

template <typename Visitor>
void visitField(tComUnitInfo& record, std::size_t index, Visitor&& visit) {
    // Indexes outside 0 to 12 match no case, so a read returns an empty view and a write changes
    // nothing.
    switch (index) {
        case 0:
            visit(record.model);
            break;
        case 1:
            visit(record.proj);
            break;
        case 2:
            visit(record.name);
            break;
        case 3:
            visit(record.ip);
            break;
        case 4:
            visit(record.trigger_port);
            break;
        case 5:
            visit(record.netmask);
            break;
        case 6:
            visit(record.gateway);
            break;
        case 7:
            visit(record.dns);
            break;
        case 8:
            visit(record.mac);
            break;
        case 9:
            visit(record.dev);
            break;
        case 10:
            visit(record.note);
            break;
        case 11:
            visit(record.idpw);
            break;
        case 12:
            visit(record.family);
            break;
        default:
            break;
    }
}

}  // namespace

std::string_view recordFieldText(const tComUnitInfo& record, std::size_t index) {
    std::string_view text;
    // The const_cast only lets one visitor serve both paths; this lambda reads through fieldText
    // and writes nothing.
    visitField(const_cast<tComUnitInfo&>(record), index, [&](auto& field) { text = fieldText(field); });
    return text;
}

void setRecordField(tComUnitInfo& record, std::size_t index, std::string_view text) {
    // setField keeps at most the field's width minus one and zeroes the rest; for example, a
    // 20-character text set into ip keeps 15 characters.
    visitField(record, index, [&](auto& field) { setField(field, text); });
}

}  // namespace nodequest
