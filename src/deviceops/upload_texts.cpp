/*
 * Builds the upload dialog's count texts and checks a chosen file name before it is sent. The name
 * must be non-empty and free of control bytes and double quotes, and a configuration upload also
 * needs "config_file" in it.
 */
#include "deviceops/upload_texts.h"

namespace nodequest {

std::string CamerasSelectedText(std::size_t count, const CatalogueLookup& texts) {
    return std::to_string(count) + " " + texts(upload_text::kCamerasSelected);
}

std::string SeveralDevicesQuestion(std::size_t count, const CatalogueLookup& texts) {
    return std::to_string(count) + " " + texts(upload_text::kAboutToUpgrade);
}

bool IsConfigFileName(std::string_view fileName) {
    return fileName.find("config_file") != std::string_view::npos;
}

std::string FileNameRefusal(std::string_view fileName, UploadKind kind, const CatalogueLookup& texts) {
    // The sendability check comes first, so the naming rule is only added for names that could be
    // sent.
    if (!IsSendableFileName(fileName)) {
        return texts(upload_text::kFileError);
    }
    if (kind == UploadKind::Configuration && !IsConfigFileName(fileName)) {
        return texts(upload_text::kFileError) + "\n" + texts(upload_text::kConfigFileNameRule);
    }
    return {};
}

bool IsSendableFileName(std::string_view fileName) {
    for (const char c : fileName) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '"') {
            return false;
        }
    }
    return !fileName.empty();
}

std::string FileNameOf(std::string_view path) {
    // Both separators count, so a\b/c.bin gives c.bin, and a path ending in a separator gives an
    // empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace nodequest
