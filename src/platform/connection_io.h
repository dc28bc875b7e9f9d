#pragma once

#include <chrono>
#include <cstddef>

namespace nodequest {

// Calls on a connected TCP socket known by its number, as servers hand their accepted connections round.
// A -1 result leaves the reason in LastSocketError.

// Receives what has arrived, waiting for it when nothing has: the byte count, 0 when the peer closed its
// side in order, or -1.
long ReceiveSome(int connection, char* buffer, std::size_t capacity);

// Sends what the socket takes at once without waiting for room: the byte count, SocketHandle::kWouldBlock,
// or -1.
long SendWithoutWaiting(int connection, const char* data, std::size_t count);

// Drops what has arrived, without waiting for more: true when the peer closed its side or the connection
// broke, which a server that no longer reads learns only this way.
bool PeerHasGone(int connection);

// True when the socket has room to send (or broke, which the next call reports) within the limit.
bool WaitWritable(int connection, std::chrono::milliseconds limit);

// Lets a blocking send wait at most the limit for room before it gives up.
void LimitSendWait(int connection, std::chrono::milliseconds limit);

// Sends the end of the data: the peer reads its orderly close while this side may still read.
void EndSending(int connection);

// Makes the connection's close send a reset instead of an orderly end.
void ResetOnClose(int connection);

}  // namespace nodequest
