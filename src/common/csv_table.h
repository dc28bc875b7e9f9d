#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

// One record of a CSV text with the line it starts on (1 is the first line of the file).
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// A CSV text read as spreadsheets write it: the first record is the header, the rest follow in order.
// `error` is empty when the whole text was read; otherwise it names what is wrong and `errorLine` the
// line it was found on, and nothing of the text should be acted on.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<CsvRecord> records;
    std::string error;
    int errorLine = 0;
};

// Reads RFC 4180 text as well as what spreadsheets export around it: a UTF-8 byte order mark, LF or CRLF
// line ends, and ";" as the separator when the header line holds a ";" outside quotes and no ",".
// Quoted fields may hold separators, line breaks and doubled quotes. Empty lines are skipped. A quote
// left open at the end of the text, or text after a closing quote, is an error.
CsvTable ReadCsvText(std::string_view text);

// The index of the header field equal to `name` ignoring ASCII case and surrounding blanks, or -1.
int CsvColumn(const CsvTable& table, std::string_view name);

// The field as RFC 4180 writes it: in double quotes, with inner quotes doubled, when it holds a comma, a
// double quote or a line break; as it is otherwise. The text is kept exactly, so ReadCsvText gives it
// back unchanged.
std::string CsvField(std::string_view text);

}  // namespace nodequest
