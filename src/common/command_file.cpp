/*
 * Parses the command file in two steps: splitLines cuts the text into CR-stripped lines of at most
 * kCommandFileLineLimit characters, then ParseCommandFile walks them by index. It takes ButtonName
 * and Header values from any line that holds those words, and reads each line starting with "["
 * together with the three lines after it as one CommandSection. Blank and comment lines keep their
 * slots in the line list, so an index plus one is that line's number in the file, which is what
 * errorLine reports.
 */
#include "common/command_file.h"

namespace nodequest {
namespace {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Longer lines are cut here, so a key such as "Command:" is found only within the first
        // 1023 characters.
        lines.push_back(line.substr(0, kCommandFileLineLimit));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

// Comment lines and blank lines (they began with CR or LF before their line break was taken off).
bool skipped(std::string_view line) {
    return line.empty() || line[0] == '#';
}

bool contains(std::string_view line, std::string_view key) {
    return line.find(key) != std::string_view::npos;
}

// The text after the first colon, cut to a value's width.
std::string valueAfterColon(std::string_view line) {
    const std::size_t colon = line.find(':');
    // The value is not trimmed: "Command: /x" keeps its leading space.
    return std::string(colon == std::string_view::npos ? std::string_view{}
                                                       : line.substr(colon + 1, kCommandFileValueLimit));
}

std::string sectionName(std::string_view line) {
    const std::string_view inside = line.substr(1);
    // With no "]", find gives npos and min keeps up to 255 characters; "[Date]" gives "Date".
    return std::string(inside.substr(0, std::min(inside.find(']'), kCommandFileValueLimit)));
}

}  // namespace

CommandFileParse ParseCommandFile(std::string_view text) {
    CommandFileParse parse;
    const std::vector<std::string_view> lines = splitLines(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        if (skipped(line)) {
            continue;
        }
        if (contains(line, "ButtonName:")) {
            parse.file.buttonName = valueAfterColon(line);
        } else if (contains(line, "Header:")) {
            parse.file.header = valueAfterColon(line);
        } else if (line[0] == '[') {
            // The three lines must follow at once: a blank or comment line between them makes the
            // section incomplete, as does a section too close to the end of the text.
            const bool complete = index + 3 < lines.size() && contains(lines[index + 1], "Command:") &&
                                  contains(lines[index + 2], "ReplyFilter:") &&
                                  contains(lines[index + 3], "Compare:");
            if (!complete) {
                parse.file.sections.clear();
                parse.formatError = true;
                parse.errorLine = static_cast<int>(index) + 1;
                return parse;
            }
            parse.file.sections.push_back(CommandSection{sectionName(line), valueAfterColon(lines[index + 1]),
                                                         valueAfterColon(lines[index + 2]),
                                                         valueAfterColon(lines[index + 3])});
            // Steps over the three lines just consumed; the loop's own increment then moves past
            // the last of them.
            index += 3;
        }
    }
    return parse;
}

}  // namespace nodequest
