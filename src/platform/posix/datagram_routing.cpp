#include "platform/datagram_routing.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace nodequest {

long SendDatagramFrom(int socket, std::uint32_t source, std::uint32_t address, int port,
                      std::string_view bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = address;
    iovec data{const_cast<char*>(bytes.data()), bytes.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = sizeof(to);
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst.s_addr = source;
    std::memcpy(CMSG_DATA(header), &info, sizeof(info));
    const long sent = static_cast<long>(::sendmsg(socket, &message, 0));
    if (sent >= 0) {
        return sent;
    }
    message.msg_control = nullptr;
    message.msg_controllen = 0;
    return static_cast<long>(::sendmsg(socket, &message, 0));
}

void EnlargeSendBuffer(int socket) {
    const int size = 4 * 1024 * 1024;
    ::setsockopt(socket, SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof(size));
}

bool JoinMulticastGroup(int socket, std::uint32_t group, std::uint32_t adapterAddress) {
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = group;
    membership.imr_interface.s_addr = adapterAddress;
    return ::setsockopt(socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof(membership)) == 0;
}

}  // namespace nodequest
