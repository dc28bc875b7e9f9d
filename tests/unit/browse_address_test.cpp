#include "ui/browse_address.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

struct BrowseCase {
    const char* ip;
    const char* port;
    const char* address;
};

class BrowseAddressTest : public ::testing::TestWithParam<BrowseCase> {};

TEST_P(BrowseAddressTest, PortIsReadAsDecimalElseEighty) {
    tComUnitInfo record = EmptyRecord();
    setField(record.ip, GetParam().ip);
    setField(record.trigger_port, GetParam().port);
    EXPECT_EQ(BrowseAddress(record), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Ports, BrowseAddressTest,
                         ::testing::Values(BrowseCase{"10.0.0.5", "8080", "http://10.0.0.5:8080"},
                                           BrowseCase{"10.0.0.5", "81x", "http://10.0.0.5:81"},
                                           BrowseCase{"10.0.0.5", "abc", "http://10.0.0.5:80"},
                                           BrowseCase{"10.0.0.5", "", "http://10.0.0.5:80"},
                                           BrowseCase{"10.0.0.5", "99999", "http://10.0.0.5:80"}));

}  // namespace
}  // namespace nodequest
