#include "discovery/onvif_date_time.h"

#include "discovery/soap_xml.h"
#include "discovery/ws_username_token.h"

namespace nodequest {
namespace {

int schemaNumber(const pugi::xml_node& parent, std::string_view name) {
    const std::string text = ChildText(parent, soap_ns::kSchema, name);
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoi(text);
}

std::string schemaElement(std::string_view name, std::string_view value) {
    return "<tt:" + std::string(name) + ">" + std::string(value) + "</tt:" + std::string(name) + ">";
}

}  // namespace

std::string ClockOffsetText(std::int64_t offset) {
    return (offset > 0 ? "+" : "") + std::to_string(offset) + " s";
}

std::string OnvifDateTimeXml(std::int64_t utc) {
    const std::string text = Iso8601Utc(utc);  // yyyy-mm-ddThh:mm:ssZ; xs:int takes the leading zeros
    const auto part = [&](std::size_t at, std::size_t count) {
        return std::string_view(text).substr(at, count);
    };
    return schemaElement("Time", schemaElement("Hour", part(11, 2)) + schemaElement("Minute", part(14, 2)) +
                                     schemaElement("Second", part(17, 2))) +
           schemaElement("Date", schemaElement("Year", part(0, 4)) + schemaElement("Month", part(5, 2)) +
                                     schemaElement("Day", part(8, 2)));
}

std::optional<std::int64_t> OnvifDateTimeSeconds(const pugi::xml_node& dateTime) {
    const pugi::xml_node date = ChildElement(dateTime, soap_ns::kSchema, "Date");
    const pugi::xml_node time = ChildElement(dateTime, soap_ns::kSchema, "Time");
    const int year = schemaNumber(date, "Year");
    const int month = schemaNumber(date, "Month");
    const int day = schemaNumber(date, "Day");
    const int hour = schemaNumber(time, "Hour");
    const int minute = schemaNumber(time, "Minute");
    const int second = schemaNumber(time, "Second");
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 60) {
        return std::nullopt;
    }
    return UtcSeconds(year, month, day, hour, minute, second);
}

}  // namespace nodequest
