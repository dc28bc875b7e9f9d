/*
 * Reads CSV text in one pass: ReadCsvText drops a byte order mark, lets separatorOf choose the
 * separator from the first line, and has a CsvCursor read one record at a time. The first
 * non-blank record becomes the header and the rest become the records. The cursor owns the read
 * position and the line count, so each record's line and each error's line come from it. CsvColumn
 * and CsvField work on the finished table and on single fields without the cursor.
 */
#include "common/csv_table.h"

#include <cctype>

#include "common/blank_trim.h"

namespace nodequest {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only the first line of the text decides, quoted text excluded: "a;b,c" gives ',' because a comma
// outside quotes wins at once, "a;b" gives ';', and a first line with neither gives ','.
char separatorOf(std::string_view text) {
    bool quoted = false;
    bool semicolon = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            break;
        } else if (!quoted && c == ',') {
            return ',';
        } else if (!quoted && c == ';') {
            semicolon = true;
        }
    }
    return semicolon ? ';' : ',';
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Walks the text one record at a time, keeping count of lines for the messages.
class CsvCursor {
  public:
    CsvCursor(std::string_view text, char separator) : m_text(text), m_separator(separator) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    int line() const { return m_line; }

    // A CR, an LF or a CR LF pair each count as one line end.
    void skipLineEnd() {
        if (m_at < m_text.size() && m_text[m_at] == '\r') {
            ++m_at;
        }
        if (m_at < m_text.size() && m_text[m_at] == '\n') {
            ++m_at;
        }
        ++m_line;
    }

    // Reads one record up to and including its line end; false with `error` set on a quoting fault.
    bool readRecord(CsvRecord& record, std::string& error) {
        record.line = m_line;
        record.fields.clear();
        for (;;) {
            std::string field;
            if (!readField(field, error)) {
                return false;
            }
            record.fields.push_back(std::move(field));
            // A separator right before the line end yields a last empty field: "a,b," reads as
            // three fields.
            if (atEnd() || isLineEnd(m_text[m_at])) {
                if (!atEnd()) {
                    skipLineEnd();
                }
                return true;
            }
            ++m_at;  // the separator
        }
    }

  private:
    bool readField(std::string& field, std::string& error) {
        if (atEnd() || m_text[m_at] != '"') {
            while (!atEnd() && m_text[m_at] != m_separator && !isLineEnd(m_text[m_at])) {
                field += m_text[m_at++];
            }
            return true;
        }
        // Kept for the message, since line breaks inside the quotes advance m_line.
        const int openedOn = m_line;
        ++m_at;
        for (;;) {
            if (atEnd()) {
                error = "a quoted field opened on line " + std::to_string(openedOn) + " is never closed";
                return false;
            }
            const char c = m_text[m_at++];
            if (c == '"' && !atEnd() && m_text[m_at] == '"') {
                field += '"';
                ++m_at;
            } else if (c == '"') {
                break;
            } else {
                // Only LF advances the count, so a CR LF inside quotes counts once and both
                // characters stay in the field.
                if (c == '\n') {
                    ++m_line;
                }
                field += c;
            }
        }
        if (!atEnd() && m_text[m_at] != m_separator && !isLineEnd(m_text[m_at])) {
            error = "text after a closing quote";
            return false;
        }
        return true;
    }

    std::string_view m_text;
    char m_separator;
    std::size_t m_at = 0;
    int m_line = 1;
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

CsvTable ReadCsvText(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    CsvTable table;
    CsvCursor cursor(text, separatorOf(text));
    bool haveHeader = false;
    while (!cursor.atEnd()) {
        CsvRecord record;
        // Taken before the record is read, so errorLine is the line the faulty record starts on.
        const int line = cursor.line();
        if (!cursor.readRecord(record, table.error)) {
            table.errorLine = line;
            return table;
        }
        // A blank line, or one holding only "", reads as one empty field; skipping it here also
        // keeps leading blank lines from becoming the header.
        if (record.fields.size() == 1 && record.fields[0].empty()) {
            continue;
        }
        if (!haveHeader) {
            table.header = std::move(record.fields);
            haveHeader = true;
        } else {
            table.records.push_back(std::move(record));
        }
    }
    return table;
}

int CsvColumn(const CsvTable& table, std::string_view name) {
    for (std::size_t i = 0; i < table.header.size(); ++i) {
        // Only the header field is trimmed, not `name`, and the first match wins.
        if (sameIgnoringCase(TrimBlanks(table.header[i]), name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    // Example: ab"c becomes "ab""c" with the outer quotes.
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

}  // namespace nodequest
