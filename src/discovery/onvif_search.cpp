/*
 * Runs one WS-Discovery search. It opens a multicast socket per configured adapter and queues each
 * Probe twice, to the group and to paced unicast targets. It then loops, sending whatever is due
 * and reading answers, until the window ends or the datagram budget is spent. An answer counts
 * only when its RelatesTo is a MessageID this run sent; matches merge into one entry per endpoint,
 * and an entry without XAddrs gets a Resolve on the socket it arrived on. At the end each entry is
 * paired with its arrival adapter to choose an XAddr and flag sources outside that subnet.
 */
#include "discovery/onvif_search.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "common/ipv4_subnet.h"
#include "discovery/onvif_filter.h"
#include "discovery/xaddr_choice.h"
#include "platform/datagram_routing.h"
#include "platform/datagram_socket.h"
#include "platform/ipv4.h"
#include "platform/socket_wait.h"

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;
// Passed to OpenMulticastSocket as the hop count of every socket opened here.
constexpr int kMulticastHops = 1;
// One byte more than a parsed answer may hold, so that an oversized datagram is seen as such.
constexpr std::size_t kReceiveCapacity = XmlBounds{}.maxBytes + 1;
// Caps the reads from one readable socket in a single loop pass, so one busy adapter cannot hold
// back the other sockets or the sends that fall due meanwhile.
constexpr int kReadsPerWake = 64;

// A queued datagram: its due time, the index into m_adapters of the socket it leaves through, the
// IPv4 destination as a number, and the message text.
struct Outgoing {
    Clock::time_point when;
    std::size_t socket = 0;
    std::uint32_t destination = 0;
    std::string text;
};

// An opened adapter. The subnet picks the adapter for a unicast target and judges whether a source
// lies outside it; the dotted address is kept as configured for the report.
struct OpenAdapter {
    SocketHandle socket;
    ArrivalAdapter subnet;
    std::string address;
};

// One search's state; a fresh object per SearchOnvif call, so nothing carries over between
// searches.
class OnvifSearchRun {
  public:
    OnvifSearchRun(const OnvifSearchOptions& options, Log& log) : m_options(options), m_log(log) {}

    // Returns empty when no adapter could be opened. Otherwise the socket order in waits matches
    // m_adapters, so a readable index is also the adapter index passed to receiveFrom.
    std::vector<OnvifResponder> run() {
        openAdapters();
        if (m_adapters.empty()) {
            return {};
        }
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start + m_options.window;
        queueProbes(start);
        std::vector<SocketWait> waits;
        for (const OpenAdapter& adapter : m_adapters) {
            waits.push_back({adapter.socket.fd()});
        }
        // Every received datagram counts toward maxDatagrams, including rejected ones, so a flood
        // ends the search early with what was collected.
        while (m_datagrams < m_options.maxDatagrams) {
            const Clock::time_point now = Clock::now();
            if (now >= end) {
                break;
            }
            sendDue(now);
            const Clock::time_point until = std::min(end, nextSendTime());
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            // The extra millisecond offsets duration_cast truncation. For example, 1.9 ms left
            // becomes 1 ms and the wait is 2 ms, so the loop wakes after the due time rather than
            // just before it and spinning. A wait error ends the search.
            if (WaitForSockets(waits, wait + std::chrono::milliseconds(1)) < 0) {
                break;
            }
            for (std::size_t index = 0; index < waits.size(); ++index) {
                if (waits[index].readable) {
                    receiveFrom(index);
                }
            }
        }
        m_log.printf("ONVIF answers[%zu] responders[%zu]\n", m_datagrams, m_responders.size());
        return finish();
    }

  private:
    void openAdapters() {
        for (const OnvifSearchAdapter& adapter : m_options.adapters) {
            const std::optional<std::uint32_t> address = ParseDottedAddress(adapter.address);
            const std::optional<std::uint32_t> mask = ParseDottedAddress(adapter.netmask);
            if (!address) {
                m_log.printf("ONVIF adapter address [%s] not usable\n", adapter.address.c_str());
                continue;
            }
            SocketHandle socket = OpenMulticastSocket(*address, kMulticastHops, true);
            if (!socket.valid()) {
                m_log.printf("ONVIF socket on [%s] error : %s\n", adapter.address.c_str(),
                             LastSocketError().c_str());
                continue;
            }
            EnlargeReceiveBuffer(socket.fd());
            m_adapters.push_back(
                {std::move(socket), {*address, mask.value_or(0xffffffffu)}, adapter.address});
        }
    }

    // Each Probe and its repetition: to the group through every adapter, then to the range's addresses
    // spread over the first half of the window so that a large range does not flood the network at once.
    void queueProbes(Clock::time_point start) {
        // The group Probes go out only when multicast is on and the group address parses.
        std::optional<std::uint32_t> group = ParseDottedAddress(m_options.group);
        if (m_options.multicast && group) {
            for (std::size_t socket = 0; socket < m_adapters.size(); ++socket) {
                queueProbesTo(start, socket, *group);
            }
        }
        const std::size_t count = m_options.rangeTargets.size();
        for (std::size_t index = 0; index < count; ++index) {
            const std::optional<std::uint32_t> target = ParseDottedAddress(m_options.rangeTargets[index]);
            if (target) {
                // Multiplying before dividing keeps the spacing exact. For example, a 3000 ms
                // window and 4 targets give offsets of 0, 375, 750 and 1125 ms. count is at least
                // 1 inside the loop.
                const auto offset =
                    m_options.window / 2 * static_cast<long>(index) / static_cast<long>(count);
                queueProbesTo(start + offset, adapterFor(*target), *target);
            }
        }
        sortQueue();
    }

    // Each probe type gets its own fresh MessageID, recorded in m_sentIds, so an answer relating
    // to any of them is accepted.
    void queueProbesTo(Clock::time_point when, std::size_t socket, std::uint32_t destination) {
        for (const QualifiedName& type : m_options.probeTypes) {
            queueTwice(when, socket, destination, BuildProbe(remember(NewMessageId()), type));
        }
    }

    // The first push copies text because it is still needed; the second may move it.
    void queueTwice(Clock::time_point when, std::size_t socket, std::uint32_t destination, std::string text) {
        m_queue.push_back({when + m_options.repeatInterval, socket, destination, text});
        m_queue.push_back({when, socket, destination, std::move(text)});
    }

    // Returns the copy held in the set, whose nodes do not move, so the reference stays valid for
    // the whole run. A duplicate id returns the element already stored.
    const std::string& remember(std::string messageId) {
        return *m_sentIds.insert(std::move(messageId)).first;
    }

    // Sorts only from m_nextSend onward: earlier items are already sent and the index must keep
    // pointing past them. The sort is stable, so items due at the same time keep their queued
    // order.
    void sortQueue() {
        std::stable_sort(m_queue.begin() + static_cast<long>(m_nextSend), m_queue.end(),
                         [](const Outgoing& a, const Outgoing& b) { return a.when < b.when; });
    }

    // The first adapter whose subnet holds the target, else adapter 0. run has already returned
    // early when no adapter exists, so index 0 is always valid here.
    std::size_t adapterFor(std::uint32_t target) const {
        for (std::size_t index = 0; index < m_adapters.size(); ++index) {
            const ArrivalAdapter& subnet = m_adapters[index].subnet;
            if (InSameSubnet(target, subnet.address, subnet.netmask)) {
                return index;
            }
        }
        return 0;
    }

    // time_point::max when the queue is drained, so the wait in run is bounded by the window end
    // alone.
    Clock::time_point nextSendTime() const {
        return m_nextSend < m_queue.size() ? m_queue[m_nextSend].when : Clock::time_point::max();
    }

    // A failed send is logged and the item still counts as sent; it is never retried.
    void sendDue(Clock::time_point now) {
        for (; m_nextSend < m_queue.size() && m_queue[m_nextSend].when <= now; ++m_nextSend) {
            const Outgoing& item = m_queue[m_nextSend];
            if (SendDatagramTo(m_adapters[item.socket].socket.fd(), item.destination, m_options.port,
                               item.text) < 0) {
                m_log.printf("ONVIF sendto() error : %s\n", LastSocketError().c_str());
            }
        }
    }

    // Reads until a read returns zero or less, the per-pass cap is reached, or the datagram budget
    // runs out. The buffer is reused for each datagram, and take sees only the first count bytes.
    void receiveFrom(std::size_t socket) {
        std::string buffer(kReceiveCapacity, '\0');
        for (int read = 0; read < kReadsPerWake && m_datagrams < m_options.maxDatagrams; ++read) {
            DatagramSource source;
            const long count =
                ReceiveDatagram(m_adapters[socket].socket.fd(), buffer.data(), buffer.size(), &source);
            if (count <= 0) {
                return;
            }
            ++m_datagrams;
            take(std::string_view(buffer.data(), static_cast<std::size_t>(count)), source.address, socket);
        }
    }

    // Probe and Resolve MessageIDs share one set, so Resolve answers pass the same check as Probe
    // answers.
    void take(std::string_view datagram, std::uint32_t source, std::size_t socket) {
        const std::optional<DiscoveryAnswer> answer = ParseDiscoveryAnswer(datagram);
        if (!answer || !m_sentIds.contains(answer->relatesTo)) {
            return;  // malformed, hostile, or not an answer to us: the others are unaffected
        }
        for (const DiscoveryMatch& match : answer->matches) {
            merge(match, source, socket);
        }
    }

    // Keyed by endpoint. A later answer only fills in empty XAddrs or types; the source, socket
    // and scopes of the first answer stay. This is how a ResolveMatch supplies the XAddrs a
    // ProbeMatch lacked.
    void merge(const DiscoveryMatch& match, std::uint32_t source, std::size_t socket) {
        const auto known = m_byEndpoint.find(match.endpoint);
        if (known != m_byEndpoint.end()) {
            Found& found = m_responders[known->second];
            if (found.match.xaddrs.empty() && !match.xaddrs.empty()) {
                found.match.xaddrs = match.xaddrs;
            }
            if (found.match.types.empty()) {
                found.match.types = match.types;
            }
            return;
        }
        // When maxResponders entries exist, a new endpoint is dropped, but known endpoints are
        // still merged above.
        if (m_responders.size() == m_options.maxResponders) {
            return;
        }
        m_byEndpoint.emplace(match.endpoint, m_responders.size());
        m_responders.push_back({match, source, socket});
        // A Resolve is queued once, when an endpoint is first seen without XAddrs; later answers
        // for it never queue another.
        if (match.xaddrs.empty()) {
            queueResolve(match.endpoint, source, socket);
        }
    }

    // Asked where the Probe went (the group) and of the responder itself, so that either way answers.
    void queueResolve(const std::string& endpoint, std::uint32_t source, std::size_t socket) {
        // Due now, so the next sendDue sends it. Sorting moves it ahead of later pending items.
        const Clock::time_point now = Clock::now();
        const std::string text = BuildResolve(remember(NewMessageId()), endpoint);
        if (const std::optional<std::uint32_t> group = ParseDottedAddress(m_options.group);
            m_options.multicast && group) {
            queueTwice(now, socket, *group, text);
        }
        queueTwice(now, socket, source, text);
        sortQueue();
    }

    // outsideSubnet and the XAddr choice are judged against the adapter the first answer arrived
    // on.
    std::vector<OnvifResponder> finish() const {
        std::vector<OnvifResponder> responders;
        for (const Found& found : m_responders) {
            const OpenAdapter& adapter = m_adapters[found.socket];
            OnvifResponder responder;
            responder.match = found.match;
            responder.sourceAddress = DottedAddressText(found.source);
            responder.adapterAddress = adapter.address;
            responder.outsideSubnet =
                !InSameSubnet(found.source, adapter.subnet.address, adapter.subnet.netmask);
            responder.xaddr = ChooseXAddr(found.match.xaddrs, found.source, adapter.subnet);
            responder.onvif = IsOnvifResponder(found.match);
            responders.push_back(std::move(responder));
        }
        return responders;
    }

    // A responder as first seen: the merged match, the source address as a number, and the index
    // of its arrival adapter.
    struct Found {
        DiscoveryMatch match;
        std::uint32_t source = 0;
        std::size_t socket = 0;
    };

    // A reference, so the options must outlive the run. SearchOnvif guarantees this by running
    // within the call.
    const OnvifSearchOptions& m_options;
    Log& m_log;
    std::vector<OpenAdapter> m_adapters;
    std::vector<Outgoing> m_queue;
    // The index of the first unsent queue item; everything before it has been sent.
    std::size_t m_nextSend = 0;
    std::set<std::string> m_sentIds;
    // Maps an endpoint to its index in m_responders, so repeated answers find their entry.
    std::map<std::string, std::size_t> m_byEndpoint;
    std::vector<Found> m_responders;
    std::size_t m_datagrams = 0;
};

}  // namespace

// The firstWait of the delay's waits.
std::chrono::milliseconds OnvifWindowForDelay(DelayTime delay) {
    return WaitsForDelay(delay).firstWait;
}

std::vector<OnvifResponder> SearchOnvif(const OnvifSearchOptions& options, Log& log) {
    return OnvifSearchRun(options, log).run();
}

}  // namespace nodequest
