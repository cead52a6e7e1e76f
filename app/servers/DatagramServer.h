#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "net/socket/DatagramSocket.h"

namespace servers {

// What the UDP and KCP servers share: a UDP socket on 127.0.0.1 with an ephemeral port, a thread
// that waits for datagrams or for its next deadline, and counters that tests wait on. A silent
// server takes datagrams and drops them, and sends nothing.
class DatagramServer {
public:
    DatagramServer();
    virtual ~DatagramServer();
    DatagramServer(const DatagramServer&) = delete;
    DatagramServer& operator=(const DatagramServer&) = delete;

    std::uint16_t Port() const { return port_; }
    void SetSilent(bool silent) { silent_ = silent; }
    bool Silent() const { return silent_; }

    std::uint64_t DatagramsReceived() const;
    std::uint64_t DatagramsSent() const;
    // Waits until at least `count` datagrams were sent (or received); false at the deadline.
    bool WaitSent(std::uint64_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    bool WaitReceived(std::uint64_t count,
                      std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

protected:
    // Starts the thread; the subclass calls it once it is ready.
    void Start();
    // Ends the thread; the subclass calls it in its destructor.
    void Stop();
    // A datagram from `from`, on the server's thread (not called while silent).
    virtual void OnDatagram(std::span<const std::uint8_t> datagram, const PModule::SocketAddress& from,
                            std::uint32_t now) = 0;
    // After each wake-up; returns the milliseconds until it wants to run again.
    virtual int OnIdle(std::uint32_t now) = 0;
    void SendTo(std::span<const std::uint8_t> datagram, const PModule::SocketAddress& to);
    // A whole client frame: a length field that counts exactly the bytes after it.
    static bool IsWholeFrame(std::span<const std::uint8_t> frame);
    static std::uint32_t NowMs();

private:
    void Run();
    bool Wait(const std::uint64_t& counter, std::uint64_t count, std::chrono::milliseconds deadline) const;

    PModule::DatagramSocket socket_;
    int wake_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> silent_{false};
    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::uint64_t received_ = 0, sent_ = 0;
    std::thread thread_;
};

}  // namespace servers
