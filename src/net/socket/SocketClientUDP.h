#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "base/Value.h"
#include "net/socket/DatagramSocket.h"

namespace PModule::SocketAsyncClient {

// A plain UDP client: each send is one datagram to any address, and every datagram that comes
// back is handed to the main thread with exactly its bytes. The socket is not bound: the system
// gives it a port at the first send, so nothing arrives before that. Datagrams are taken only
// from an address and port this client has sent to (any port of such an address when the
// "udpAnyPort" setting says so); others are dropped with a log line. Datagrams wait for the main
// thread in a queue of the limits table's `udpPendingDatagrams`, taken in one dispatcher action
// per batch; when it is full the oldest goes and is counted, as a socket's own buffer would drop
// it.
class SocketClientUDP : public base::Object {
public:
    // Runs on the main thread for each datagram taken.
    using Receiver = std::function<void(const base::BytesPtr& datagram)>;

    // Makes the socket and starts the receive worker.
    SocketClientUDP();
    ~SocketClientUDP() override;
    SocketClientUDP(const SocketClientUDP&) = delete;
    SocketClientUDP& operator=(const SocketClientUDP&) = delete;

    // One datagram of exactly `message` to the IP address `ip` (not resolved) and `port`.
    // Throws SocketError for a text that is no IP address and for a failed system send.
    void Send(const std::string& ip, int port, const base::BytesPtr& message);
    // Writes its console line every time; the first time closes the socket and ends the worker.
    void Dispose();

    void SetReceiver(Receiver receiver);
    bool IsDisposed() const { return isDisposed.load(); }
    // The local port the first send was given; 0 before.
    int LocalPort() const;
    // Datagrams waiting for the main thread, and those dropped because too many waited.
    std::size_t Pending() const;
    std::uint64_t Dropped() const { return dropped_.load(); }

    std::atomic<bool> isDisposed{false};

private:
    void ReceiveLoop();
    // Closes the socket and ends the worker, once; a client dropped undisposed ends this way.
    void Release();
    bool Accepts(const SocketAddress& from) const;
    // Receive worker: queues one datagram and asks for a delivery unless one is on its way.
    void Queue(base::BytesPtr datagram);
    // Main thread: hands every waiting datagram to the receiver.
    void DeliverPending();

    DatagramSocket socket;
    int wake_ = -1;  // wakes the worker for disposal
    bool anyPort_ = false;
    mutable std::mutex mu_;
    std::set<std::pair<std::string, std::uint16_t>> peers_;  // (address bytes, port) sent to
    Receiver receiver_;
    mutable std::mutex pendingMu_;
    std::deque<base::BytesPtr> pending_;
    bool deliveryPosted_ = false;
    std::atomic<std::uint64_t> dropped_{0};
    std::uint64_t droppedReported_ = 0;  // main thread
    std::thread receiveWorker;
};

}  // namespace PModule::SocketAsyncClient
