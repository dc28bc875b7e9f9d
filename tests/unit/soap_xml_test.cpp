/*
 * Tests the SOAP helpers. ParseSoap checks size, depth and well-formedness, and returns a document
 * that tests false and carries an error when refused. ChildElement and ChildText find children by
 * namespace URI and local name. ResolveQualifiedNames turns prefixed names in element text into
 * namespace and local name, using the declarations in scope at that element.
 */
#include "discovery/soap_xml.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// The same answer three ways: the usual prefixes, other prefixes, and default namespaces.
const char* const kSameAnswerWithOtherPrefixes[] = {
    R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"
         xmlns:d="http://schemas.xmlsoap.org/ws/2005/04/discovery"
         xmlns:dn="http://www.onvif.org/ver10/network/wsdl">
       <s:Body><d:ProbeMatches><d:ProbeMatch><d:Types> dn:NetworkVideoTransmitter </d:Types>
       </d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>)",
    R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://www.w3.org/2003/05/soap-envelope">
       <SOAP-ENV:Body><wsdd:ProbeMatches xmlns:wsdd="http://schemas.xmlsoap.org/ws/2005/04/discovery">
       <wsdd:ProbeMatch xmlns:tdn="http://www.onvif.org/ver10/network/wsdl">
       <wsdd:Types>tdn:NetworkVideoTransmitter</wsdd:Types></wsdd:ProbeMatch></wsdd:ProbeMatches>
       </SOAP-ENV:Body></SOAP-ENV:Envelope>)",
    R"(<Envelope xmlns="http://www.w3.org/2003/05/soap-envelope"><Body>
       <ProbeMatches xmlns="http://schemas.xmlsoap.org/ws/2005/04/discovery" xmlns:n="http://www.onvif.org/ver10/network/wsdl">
       <ProbeMatch><Types>n:NetworkVideoTransmitter</Types></ProbeMatch></ProbeMatches></Body></Envelope>)",
};

TEST(SoapXml, FindsElementsAndTypeNamesByNamespaceWhateverThePrefixes) {
    for (const char* text : kSameAnswerWithOtherPrefixes) {
        const SoapDocument document = ParseSoap(text);
        ASSERT_TRUE(document) << document.error;
        // Matching is by namespace URI, so the s:, SOAP-ENV: and default-namespace samples all
        // reach the same ProbeMatch.
        const pugi::xml_node match =
            ChildElement(ChildElement(document.body(), soap_ns::kDiscovery, "ProbeMatches"),
                         soap_ns::kDiscovery, "ProbeMatch");
        ASSERT_TRUE(match) << text;
        const pugi::xml_node types = ChildElement(match, soap_ns::kDiscovery, "Types");
        // The prefix in the text resolves through declarations on the element or its ancestors: on
        // the envelope in the first sample, on ProbeMatch in the second, on ProbeMatches in the
        // third.
        const std::vector<QualifiedName> names = ResolveQualifiedNames(types, types.child_value());
        ASSERT_EQ(names.size(), 1u) << text;
        EXPECT_EQ(names[0], (QualifiedName{std::string(soap_ns::kNetworkVideo), "NetworkVideoTransmitter"}));
        const std::string trimmed = ChildText(match, soap_ns::kDiscovery, "Types");
        // ChildText trims, so the blank before the first sample's prefix is gone before the colon
        // search.
        EXPECT_EQ(trimmed.substr(trimmed.find(':')), ":NetworkVideoTransmitter")
            << "blanks around the text go";
    }
}

TEST(SoapXml, AWrongNamespaceOrAnUndeclaredPrefixDoesNotMatch) {
    const SoapDocument document = ParseSoap(
        R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body/></s:Envelope>)");
    ASSERT_TRUE(document);
    // Parsing succeeds, but envelope() matches only the SOAP 1.2 namespace.
    EXPECT_FALSE(document.envelope()) << "a SOAP 1.1 envelope is not the 1.2 one";
    const SoapDocument undeclared = ParseSoap(R"(<a><t>x:One y</t></a>)");
    ASSERT_TRUE(undeclared);
    const pugi::xml_node t = undeclared.xml->document_element().first_child();
    // An undeclared prefix and a bare name both resolve to the empty namespace.
    EXPECT_EQ(ResolveQualifiedNames(t, t.child_value()),
              (std::vector<QualifiedName>{{"", "One"}, {"", "y"}}));
}

TEST(SoapXml, RefusesWhatIsTooLargeTooDeepOrNotXml) {
    const struct {
        std::string text;
        const char* words;
    } cases[] = {
        {std::string(70 * 1024, ' ') + "<a/>", "larger than"},
        {[] {
             std::string text;
             for (int i = 0; i < 5000; ++i) {
                 text += "<a>";
             }
             for (int i = 0; i < 5000; ++i) {
                 text += "</a>";
             }
             return text;
         }(),
         "deeper than"},
        {"<a><b></a>", "not well-formed"},
        {"", "not well-formed"},
    };
    for (const auto& c : cases) {
        const SoapDocument document = ParseSoap(c.text);
        EXPECT_FALSE(document);
        EXPECT_NE(document.error.find(c.words), std::string::npos) << document.error;
    }
}

}  // namespace
}  // namespace nodequest
