// Batch reads of the datagrams already queued on a discovery receive socket, over loopback only.
#include "platform/queued_datagrams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/loopback_helpers.h"
#include "platform/datagram_socket.h"
#include "platform/discovery_sockets.h"
#include "platform/listening_socket.h"
#include "support/socket_traits.h"

namespace nodequest {
namespace {

constexpr std::size_t kSlotBytes = 64;

// A receive socket as a search opens it, and a socket that sends to it.
class QueuedDatagramsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(OpenBoundReceiveSocket(0, address, receiver, log), 0);
        port = LocalPort(receiver);
        sender = OpenDatagramSocket();
    }

    // Sends every text as one datagram; a loopback send is queued at the receiver when it returns.
    void queue(const std::vector<std::string>& texts) {
        for (const auto& text : texts) {
            ASSERT_EQ(SendDatagram(sender.fd(), address, port, text), static_cast<long>(text.size()));
        }
    }

    // Reads until nothing is left, never waiting; the datagrams in the order read.
    std::vector<std::string> readAll(QueuedDatagrams& queued, int limit) {
        std::vector<std::string> read;
        while (const int count = queued.read(receiver.fd(), limit)) {
            EXPECT_LE(count, kDatagramBatch);
            for (int index = 0; index < count; ++index) {
                read.emplace_back(queued.datagram(index));
            }
        }
        return read;
    }

    std::string address = testing::NextLoopbackAddress();
    int port = 0;
    Log log;
    SocketHandle receiver;
    SocketHandle sender;
};

std::vector<std::string> numberedAnswers(int count) {
    std::vector<std::string> texts;
    for (int index = 0; index < count; ++index) {
        texts.push_back("answer " + std::to_string(index));
    }
    return texts;
}

TEST_F(QueuedDatagramsTest, ManyBatchesQueuedBeforeTheReadAreAllReadInArrivalOrderWithoutAWait) {
    const std::vector<std::string> texts = numberedAnswers(10 * kDatagramBatch + 7);
    queue(texts);
    QueuedDatagrams queued(kSlotBytes);
    EXPECT_EQ(readAll(queued, 100000), texts);
    // Nothing queued: the read comes back at once and the socket is left blocking for its waits.
    EXPECT_EQ(queued.read(receiver.fd(), 100000), 0);
    EXPECT_NE(test::NonBlocking(receiver.fd()), true);
}

TEST_F(QueuedDatagramsTest, ALimitLeavesTheRestQueuedForTheNextRead) {
    const std::vector<std::string> texts = numberedAnswers(kDatagramBatch + 5);
    queue(texts);
    QueuedDatagrams queued(kSlotBytes);
    ASSERT_EQ(queued.read(receiver.fd(), 3), 3);
    EXPECT_EQ(queued.datagram(2), texts[2]);
    EXPECT_EQ(queued.read(receiver.fd(), 0), 0);
    const std::vector<std::string> rest = readAll(queued, 100000);
    EXPECT_EQ(rest, std::vector<std::string>(texts.begin() + 3, texts.end()));
}

TEST_F(QueuedDatagramsTest, LongDatagramsAreCutToTheSlotAndEmptyOnesReadAsEmpty) {
    const std::string longText(3 * kSlotBytes, 'L');
    queue({"first", "", longText, std::string("nul\0inside", 10), "last"});
    QueuedDatagrams queued(kSlotBytes);
    const std::vector<std::string> expected = {"first", "", longText.substr(0, kSlotBytes),
                                               std::string("nul\0inside", 10), "last"};
    EXPECT_EQ(readAll(queued, 100000), expected);
}

}  // namespace
}  // namespace nodequest
