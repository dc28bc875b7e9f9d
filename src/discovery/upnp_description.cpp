#include "discovery/upnp_description.h"

#include <pugixml.hpp>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "discovery/upnp_url.h"
#include "platform/text_compare.h"

namespace nodequest {
namespace {

constexpr const char* kTopmostDevice = "This is a topmost device";
constexpr int kIconWidth = 32;
constexpr int kIconHeight = 32;
constexpr int kIconDepth = 8;

// Element names are matched without a namespace prefix, as descriptions use either form.
bool hasLocalName(const pugi::xml_node& node, const char* name) {
    const char* full = node.name();
    const char* colon = std::strrchr(full, ':');
    return std::strcmp(colon ? colon + 1 : full, name) == 0;
}

pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
    for (const pugi::xml_node node : parent.children()) {
        if (node.type() == pugi::node_element && hasLocalName(node, name)) {
            return node;
        }
    }
    return {};
}

std::size_t countChildren(const pugi::xml_node& parent, const char* name) {
    std::size_t count = 0;
    for (const pugi::xml_node node : parent.children()) {
        count += node.type() == pugi::node_element && hasLocalName(node, name) ? 1 : 0;
    }
    return count;
}

std::string trimmed(const char* text) {
    std::string_view view(text);
    const std::size_t first = view.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(view.substr(first, view.find_last_not_of(" \t\r\n") - first + 1));
}

std::string childText(const pugi::xml_node& parent, const char* name) {
    return trimmed(child(parent, name).child_value());
}

int childNumber(const pugi::xml_node& parent, const char* name) {
    const std::string text = childText(parent, name);
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value < 0 || value > INT_MAX / 4 ? INT_MAX / 4 : static_cast<int>(value);
}

// The URL of the "image/gif" icon closest to 32 x 32 pixels at depth 8, or empty when there is none.
std::string iconUrl(const pugi::xml_node& device) {
    std::string best;
    long bestDistance = LONG_MAX;
    for (const pugi::xml_node icon : child(device, "iconList").children()) {
        if (!hasLocalName(icon, "icon") || !EqualsNoCase(childText(icon, "mimetype"), "image/gif")) {
            continue;
        }
        const long distance = std::labs(childNumber(icon, "width") - kIconWidth) +
                              std::labs(childNumber(icon, "height") - kIconHeight) +
                              std::labs(childNumber(icon, "depth") - kIconDepth);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = childText(icon, "url");
        }
    }
    return best;
}

UpnpEntry entryOf(const pugi::xml_node& device, const std::string& base) {
    UpnpEntry entry;
    const pugi::xml_node childList = child(device, "deviceList");
    const std::size_t children = countChildren(childList, "device");
    entry.text(kUpnpChildren) = ChildrenText(children);
    entry.text(kUpnpDescription) = childText(device, "modelDescription");
    entry.text(kUpnpFriendlyName) = childText(device, "friendlyName");
    entry.text(kUpnpHasChildren) = children > 0 ? "Yes" : "No";
    entry.text(kUpnpIconUrl) = ResolveUrl(base, iconUrl(device));
    entry.text(kUpnpIsRootDevice) = "Yes";
    entry.text(kUpnpManufacturerName) = childText(device, "manufacturer");
    entry.text(kUpnpManufacturerUrl) = ResolveUrl(base, childText(device, "manufacturerURL"));
    entry.text(kUpnpModelName) = childText(device, "modelName");
    entry.text(kUpnpModelNumber) = childText(device, "modelNumber");
    entry.text(kUpnpModelUrl) = ResolveUrl(base, childText(device, "modelURL"));
    entry.text(kUpnpParentDevice) = kTopmostDevice;
    entry.text(kUpnpPresentationUrl) = ResolveUrl(base, childText(device, "presentationURL"));
    entry.text(kUpnpRootDevice) = kTopmostDevice;
    entry.text(kUpnpSerialNumber) = childText(device, "serialNumber");
    entry.text(kUpnpServices) = ServicesText(countChildren(child(device, "serviceList"), "service"));
    entry.text(kUpnpType) = childText(device, "deviceType");
    entry.text(kUpnpUniqueDeviceName) = childText(device, "UDN");
    entry.text(kUpnpUpc) = childText(device, "UPC");
    return entry;
}

}  // namespace

std::string ChildrenText(std::size_t count) {
    if (count == 0) {
        return "No: Zero children";
    }
    return count == 1 ? "Yes: One child" : "Yes: " + std::to_string(count) + " children";
}

std::string ServicesText(std::size_t count) {
    if (count == 0) {
        return "No: Zero services";
    }
    return count == 1 ? "Yes: One service" : "Yes: " + std::to_string(count) + "services";
}

std::optional<UpnpEntry> ParseDeviceDescription(std::string_view xml, std::string_view location) {
    pugi::xml_document document;
    // pugixml expands only the predefined entities and never loads external ones.
    if (!document.load_buffer(xml.data(), xml.size())) {
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    if (!hasLocalName(root, "root")) {
        return std::nullopt;
    }
    const pugi::xml_node device = child(root, "device");
    if (!device) {
        return std::nullopt;
    }
    const std::string urlBase = childText(root, "URLBase");
    return entryOf(device, urlBase.empty() ? std::string(location) : urlBase);
}

}  // namespace nodequest
