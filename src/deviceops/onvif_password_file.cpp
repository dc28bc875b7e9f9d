#include "deviceops/onvif_password_file.h"

#include "common/csv_table.h"
#include "platform/replacement_file.h"
#include "platform/utf8_path.h"

namespace nodequest {

std::string PasswordFileText(const std::vector<PasswordFileRow>& rows) {
    std::string text = "ip,mac,user,password,outcome\r\n";
    for (const PasswordFileRow& row : rows) {
        text += CsvField(row.ip) + ',' + CsvField(row.mac) + ',' + CsvField(row.user) + ',' +
                CsvField(row.password) + ',' + CsvField(row.outcome) + "\r\n";
    }
    return text;
}

bool WritePasswordFile(const std::filesystem::path& path, const std::vector<PasswordFileRow>& rows,
                       std::string& error) {
    ReplacementFile file(path, kOwnerReadWrite);
    if (file.isOpen()) {
        file.write(PasswordFileText(rows));
        if (file.commit()) {
            return true;
        }
    }
    error = "the password file " + Utf8FromPath(path) + " could not be written";
    return false;
}

}  // namespace nodequest
