#include "sim/upnp_description_xml.h"

#include "common/markup_text.h"

namespace nodequest::sim {
namespace {

std::string element(const char* name, const std::string& text) {
    return std::string("<") + name + ">" + EscapeMarkup(text) + "</" + name + ">\n";
}

std::string optionalElement(const char* name, const std::string& text) {
    return text.empty() ? std::string() : element(name, text);
}

std::string iconList(const UpnpSimDevice& device) {
    if (device.icons.empty()) {
        return {};
    }
    std::string xml = "<iconList>\n";
    for (const UpnpSimIcon& icon : device.icons) {
        xml += "<icon>\n" + element("mimetype", icon.mimeType) +
               element("width", std::to_string(icon.width)) + element("height", std::to_string(icon.height)) +
               element("depth", std::to_string(icon.depth)) + element("url", icon.url) + "</icon>\n";
    }
    return xml + "</iconList>\n";
}

std::string serviceList(const UpnpSimDevice& device) {
    std::string xml = "<serviceList>\n";
    for (const std::string& type : device.serviceTypes) {
        xml += "<service>\n" + element("serviceType", type) + "</service>\n";
    }
    return xml + "</serviceList>\n";
}

std::string deviceList(const UpnpSimDevice& device) {
    if (device.childNames.empty()) {
        return {};
    }
    std::string xml = "<deviceList>\n";
    for (const std::string& name : device.childNames) {
        xml += "<device>\n" + element("deviceType", "urn:schemas-upnp-org:device:Basic:1") +
               element("friendlyName", name) + "</device>\n";
    }
    return xml + "</deviceList>\n";
}

}  // namespace

std::string BuildDescriptionXml(const UpnpSimDevice& device) {
    return "<?xml version=\"1.0\"?>\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\">\n"
           "<specVersion>\n<major>1</major>\n<minor>0</minor>\n</specVersion>\n" +
           optionalElement("URLBase", device.urlBase) + "<device>\n" +
           element("deviceType", "urn:schemas-upnp-org:device:Basic:1") +
           element("friendlyName", device.friendlyName) + element("manufacturer", device.manufacturer) +
           element("manufacturerURL", "http://www.example.com/") +
           element("modelDescription", device.modelDescription) + element("modelName", device.modelName) +
           element("modelNumber", device.modelNumber) + element("serialNumber", device.serialNumber) +
           element("UDN", device.udn) + optionalElement("UPC", device.upc) + iconList(device) +
           serviceList(device) + deviceList(device) +
           optionalElement("presentationURL", device.presentationUrl) + "</device>\n</root>\n";
}

}  // namespace nodequest::sim
