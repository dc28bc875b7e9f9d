#include "discovery/soap_xml.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "common/blank_trim.h"

namespace nodequest {
namespace {

std::pair<std::string_view, std::string_view> splitPrefix(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        return {{}, name};
    }
    return {name.substr(0, colon), name.substr(colon + 1)};
}

// The depth of the deepest element, found without recursion so a hostile document cannot exhaust the stack.
int deepestLevel(const pugi::xml_node& root) {
    int deepest = 0;
    int depth = 0;
    pugi::xml_node node = root.first_child();
    while (node && node != root) {
        if (node.type() == pugi::node_element) {
            deepest = std::max(deepest, depth + 1);
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node && node != root) {
            node = node.next_sibling();
        }
    }
    return deepest;
}

}  // namespace

SoapDocument ParseSoap(std::string_view text, const XmlBounds& bounds) {
    SoapDocument document;
    if (text.size() > bounds.maxBytes) {
        document.error = "reply larger than " + std::to_string(bounds.maxBytes) + " bytes";
        return document;
    }
    auto xml = std::make_unique<pugi::xml_document>();
    // pugixml expands only the predefined entities and never loads external ones.
    const pugi::xml_parse_result parsed = xml->load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!parsed) {
        document.error = std::string("not well-formed XML: ") + parsed.description();
        return document;
    }
    if (deepestLevel(*xml) > bounds.maxDepth) {
        document.error = "XML nested deeper than " + std::to_string(bounds.maxDepth) + " levels";
        return document;
    }
    document.xml = std::move(xml);
    return document;
}

pugi::xml_node SoapDocument::envelope() const {
    if (!xml) {
        return {};
    }
    const pugi::xml_node root = xml->document_element();
    return IsElement(root, soap_ns::kEnvelope, "Envelope") ? root : pugi::xml_node();
}

pugi::xml_node SoapDocument::body() const {
    return ChildElement(envelope(), soap_ns::kEnvelope, "Body");
}

pugi::xml_node SoapDocument::header() const {
    return ChildElement(envelope(), soap_ns::kEnvelope, "Header");
}

std::string NamespaceForPrefix(const pugi::xml_node& scope, std::string_view prefix) {
    const std::string attribute = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    for (pugi::xml_node node = scope; node; node = node.parent()) {
        if (const pugi::xml_attribute declared = node.attribute(attribute.c_str())) {
            return declared.value();
        }
    }
    return {};
}

std::string NamespaceOf(const pugi::xml_node& element) {
    return NamespaceForPrefix(element, splitPrefix(element.name()).first);
}

std::string_view LocalNameOf(const pugi::xml_node& element) {
    return splitPrefix(element.name()).second;
}

bool IsElement(const pugi::xml_node& node, std::string_view ns, std::string_view localName) {
    return node.type() == pugi::node_element && LocalNameOf(node) == localName && NamespaceOf(node) == ns;
}

pugi::xml_node ChildElement(const pugi::xml_node& parent, std::string_view ns, std::string_view localName) {
    for (const pugi::xml_node child : parent.children()) {
        if (IsElement(child, ns, localName)) {
            return child;
        }
    }
    return {};
}

std::vector<pugi::xml_node> ChildElements(const pugi::xml_node& parent, std::string_view ns,
                                          std::string_view localName) {
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node child : parent.children()) {
        if (IsElement(child, ns, localName)) {
            found.push_back(child);
        }
    }
    return found;
}

pugi::xml_node DescendantElement(const pugi::xml_node& node, std::string_view ns,
                                 std::string_view localName) {
    return node.find_node(
        [&](const pugi::xml_node& candidate) { return IsElement(candidate, ns, localName); });
}

std::string ChildText(const pugi::xml_node& parent, std::string_view ns, std::string_view localName) {
    return TrimBlanks(ChildElement(parent, ns, localName).child_value());
}

std::vector<QualifiedName> ResolveQualifiedNames(const pugi::xml_node& scope, std::string_view list) {
    std::vector<QualifiedName> names;
    std::size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && std::isspace(static_cast<unsigned char>(list[at]))) {
            ++at;
        }
        std::size_t end = at;
        while (end < list.size() && !std::isspace(static_cast<unsigned char>(list[end]))) {
            ++end;
        }
        if (end > at) {
            const auto [prefix, local] = splitPrefix(list.substr(at, end - at));
            names.push_back({NamespaceForPrefix(scope, prefix), std::string(local)});
        }
        at = end;
    }
    return names;
}

}  // namespace nodequest
