#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace nodequest {

// Datagrams read per system call: enough to empty a stock-sized kernel buffer in a few calls.
constexpr int kDatagramBatch = 32;

// Reads the datagrams already queued on a socket, a batch per system call where the system offers one and
// without waiting, so that a receive loop empties the kernel buffer between two waits instead of taking one
// datagram per wait.
class QueuedDatagrams {
  public:
    // Each datagram is kept up to slotBytes; longer ones are cut there.
    explicit QueuedDatagrams(std::size_t slotBytes, int batch = kDatagramBatch);
    QueuedDatagrams(const QueuedDatagrams&) = delete;
    QueuedDatagrams& operator=(const QueuedDatagrams&) = delete;
    ~QueuedDatagrams();

    // Reads at most limit (and at most one batch) of the datagrams queued on the socket, leaving the
    // socket's blocking mode alone and the rest queued; how many were read, 0 when none was queued or
    // the read failed.
    int read(int fd, int limit);

    // A datagram of the last read, in arrival order; empty for a datagram without bytes.
    std::string_view datagram(int index) const;

  private:
    // What the system's batch read needs beside the slots.
    struct SystemBatch;

    char* slot(int index) { return &m_bytes[static_cast<std::size_t>(index) * m_slotBytes]; }

    std::size_t m_slotBytes;
    std::vector<char> m_bytes;
    std::vector<std::size_t> m_lengths;  // of each datagram of the last read
    std::unique_ptr<SystemBatch> m_system;
};

}  // namespace nodequest
