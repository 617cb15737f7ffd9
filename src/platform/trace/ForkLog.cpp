/*
 * Gathers the parent and child ids of new processes from a netlink socket, on a thread of its own.
 * Start binds the socket, subscribes and launches ReadLoop, which calls Receive until told to
 * stop; Receive fills forks_ and lost_. Neither has a lock, so they may be read only after Finish
 * has joined the reader.
 */
#include "platform/trace/ForkLog.h"

#include <cerrno>
#include <cstring>

#include <linux/cn_proc.h>
#include <linux/connector.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Forks come in bursts (a configure script): a large buffer keeps the kernel from dropping them.
constexpr int kReceiveBuffer = 16 << 20;
constexpr int kPollMilliseconds = 20;

}  // namespace

ForkLog::~ForkLog() {
    // When Start succeeded but Finish was not called, the reader must be joined here: destroying a
    // joinable std::thread terminates the program.
    stopping_ = true;
    if (reader_.joinable()) {
        reader_.join();
    }
}

void ForkLog::Subscribe(bool listen) {
    const proc_cn_mcast_op operation = listen ? PROC_CN_MCAST_LISTEN : PROC_CN_MCAST_IGNORE;
    cn_msg message{};
    message.id = {CN_IDX_PROC, CN_VAL_PROC};
    message.len = sizeof operation;
    nlmsghdr header{};
    // The parts lie back to back: a 16-byte netlink header, 20 bytes of cn_msg and the 4-byte
    // operation, so the length is 40.
    header.nlmsg_len = NLMSG_LENGTH(sizeof message + sizeof operation);
    header.nlmsg_type = NLMSG_DONE;
    header.nlmsg_pid = static_cast<__u32>(getpid());
    alignas(nlmsghdr) char request[NLMSG_SPACE(sizeof(cn_msg) + sizeof(proc_cn_mcast_op))] = {};
    std::memcpy(request, &header, sizeof header);
    std::memcpy(request + NLMSG_HDRLEN, &message, sizeof message);
    std::memcpy(request + NLMSG_HDRLEN + sizeof message, &operation, sizeof operation);
    ::send(socket_.get(), request, header.nlmsg_len, 0);
}

bool ForkLog::Start(std::string& error) {
    socket_ = dos::UniqueFd(::socket(PF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_CONNECTOR));
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = CN_IDX_PROC;
    if (!socket_ ||
        ::bind(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = std::string("the proc connector: ") + std::strerror(errno);
        return false;
    }
    // SO_RCVBUFFORCE may go past the system's rmem_max limit, unlike SO_RCVBUF. It comes before
    // the subscription so that the first burst already meets the large buffer.
    setsockopt(socket_.get(), SOL_SOCKET, SO_RCVBUFFORCE, &kReceiveBuffer, sizeof kReceiveBuffer);
    Subscribe(true);
    reader_ = std::thread([this] { ReadLoop(); });
    return true;
}

void ForkLog::ReadLoop() {
    while (true) {
        // The flag is sampled before the receive. If it is set while Receive waits out its 20 ms,
        // the empty result does not end the loop yet, and one more round, now without waiting,
        // drains what arrived in between.
        const bool stopping = stopping_;
        if (!Receive() && stopping) {
            return;
        }
    }
}

bool ForkLog::Receive() {
    pollfd waiting{socket_.get(), POLLIN, 0};
    if (::poll(&waiting, 1, stopping_ ? 0 : kPollMilliseconds) <= 0) {
        return false;
    }
    alignas(nlmsghdr) char buffer[16384];
    const ssize_t got = ::recv(socket_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0) {
        // ENOBUFS reports dropped messages, not an empty queue, so it returns true and the loop
        // reads on even while stopping; lost_ stays set from then on.
        lost_ = lost_ || errno == ENOBUFS;
        return errno == ENOBUFS;
    }
    auto remaining = static_cast<unsigned>(got);
    for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, remaining);
         header = NLMSG_NEXT(header, remaining)) {
        const auto* message = static_cast<const cn_msg*>(NLMSG_DATA(header));
        if (message->id.idx != CN_IDX_PROC || message->len < sizeof(proc_event)) {
            continue;
        }
        // The event follows a 20-byte header: copied out, since it lies only 4-byte aligned.
        proc_event event;
        std::memcpy(&event, message->data, sizeof event);
        if (event.what != proc_event::PROC_EVENT_FORK) {
            continue;
        }
        const auto& fork = event.event_data.fork;
        // A new thread of a process is no new process.
        if (fork.child_pid == fork.child_tgid) {
            forks_.push_back({fork.parent_tgid, fork.child_tgid});
        }
    }
    return true;
}

std::vector<Fork> ForkLog::Finish() {
    stopping_ = true;
    if (reader_.joinable()) {
        reader_.join();
    }
    if (socket_) {
        Subscribe(false);
    }
    return std::move(forks_);
}
