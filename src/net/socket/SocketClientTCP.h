#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Value.h"
#include "net/socket/AutoResetEvent.h"
#include "net/socket/ConcurrentQueue.h"
#include "net/socket/FrameReassembler.h"
#include "net/socket/SocketHandle.h"
#include "net/socket/SocketTransport.h"

namespace PModule::SocketAsyncClient {

// One TCP connection to one server address and port. It connects off the main thread and
// answers on it; a send worker writes queued frames in order, the I/O thread cuts the incoming
// stream into runs of whole frames (and long bodies), and a receive worker cuts the runs into
// bodies and hands them to the main thread, where the socket controller decodes them for the
// scripts. Clients live in shared pointers.
//
// Main thread: construction, Connect and its answer, Send, GetConnStat, close, reset, disposal.
class SocketClientTCP : public base::Object {
public:
    using ConnectCallback = std::function<void(int)>;

    static constexpr const char* kSendWorkerName = "m_SendMessageWorker";
    static constexpr const char* kReceiveWorkerName = "m_ProcessReceivedMessageWorker";
    static constexpr const char* kIoThreadName = "m_SocketIoWorker";

    // Resolves a host name to its first IPv4 address; raises SocketError when the name is
    // unknown or the text is still no address. Does not connect.
    SocketClientTCP(const std::string& ip, int port);
    ~SocketClientTCP() override;
    SocketClientTCP(const SocketClientTCP&) = delete;
    SocketClientTCP& operator=(const SocketClientTCP&) = delete;

    // `callback` gets 1 (connected, or already connected) or -3 (an attempt is under way) at
    // once, otherwise 1 or 0 on the main thread in a later frame. Every call is answered once.
    void Connect(ConnectCallback callback);
    // Queues one whole frame; it goes out while the client is connected, in queue order. False,
    // with nothing queued, when the frames waiting would pass the limits table's
    // `socketSendBytes` (the first refusal of each such stretch is logged).
    bool Send(base::BytesPtr message);
    // -1 no network, -3 connecting, 1 connected, -2 connected but the server closed its side,
    // else 0.
    int GetConnStat();
    bool IsConnecting() const { return connectingCount_ > 0; }
    // The descriptor of the current socket, -1 when there is none.
    int GetSocket() const;
    void CloseSocket();
    // Closes the current socket and makes a new one; a partly received frame is dropped.
    void ResetSocket();
    // Once: ends the workers, closes the socket, drops what is queued.
    void Dispose();

    bool IsDisposed() const { return isDisposed_.load(std::memory_order_acquire); }
    const std::string& ServerIp() const { return serverIp_; }
    int ServerPort() const { return serverPort_; }
    // "address:port" of the server, IPv6 addresses in brackets.
    std::string RemoteEndPoint() const;
    int ConnectingCount() const { return connectingCount_; }
    // Frames waiting to be sent, and their bytes.
    std::size_t Queued() const { return sendQueue_.Size(); }
    std::int64_t QueuedBytes() const { return queuedBytes_.load(); }
    // Bytes of received bodies not yet delivered on the main thread.
    std::int64_t PendingBytes() const;

protected:
    // For the TLS client: no resolution, a socket of the address's own family.
    SocketClientTCP(const std::string& ip, int port, std::unique_ptr<SocketTransport> transport);

    SocketTransport& Transport() { return *transport_; }
    const SocketTransport& Transport() const { return *transport_; }
    // On the main thread, as a connect attempt starts.
    virtual void PrepareConnect() {}
    // Writes the line of a receive that ended the stream; TLS clients write it to the console.
    virtual void ReportReceiveEnd(const std::string& line);
    // After each body handed to the main thread (receive worker).
    virtual void AfterBodyPosted(std::size_t bodySize) {}

private:
    struct Attempt;
    struct Connection;
    struct Signal;
    enum class Phase { Idle, Connect, Receive };

    void Init(const std::string& ip, int port, bool dualStack);
    SocketPtr NewSocket() const;
    void AbortAttempt();
    void Wake();
    bool IsCurrent(const std::shared_ptr<Connection>& c, Phase phase);
    void EndPhase(const std::shared_ptr<Connection>& c, Phase phase);
    void StartIoThread();
    void OnConnectDone(const std::shared_ptr<Attempt>& attempt, bool ok, bool negotiationFailed);
    void StartTransfer();
    void PostSendFailure();
    void PostBodies(std::vector<FrameBody>& bodies);

    void IoLoop();
    void RunConnect(const std::shared_ptr<Connection>& c);
    void RunReceive(const std::shared_ptr<Connection>& c);
    void SendLoop();
    void ReceiveLoop();

    std::unique_ptr<SocketTransport> transport_;
    std::atomic<bool> isDisposed_{false};
    std::string serverIp_;
    int serverPort_ = 0;
    SocketAddress remoteEndPoint_;

    // Main thread only.
    int connectingCount_ = 0;
    std::shared_ptr<Attempt> attempt_;
    bool workersStarted_ = false;

    // Shared with the client's threads, under mu_.
    mutable std::mutex mu_;
    std::shared_ptr<Connection> conn_;
    Phase phase_ = Phase::Idle;

    std::shared_ptr<Signal> signal_;
    AutoResetEvent sendEvent_, receiveEvent_;
    ConcurrentQueue<base::BytesPtr> sendQueue_;
    ConcurrentQueue<std::vector<FrameRun>> receiveQueue_;  // in stream order
    std::atomic<std::int64_t> queuedBytes_{0};
    bool sendFullLogged_ = false;  // main thread
    std::thread sendWorker_, receiveWorker_, ioThread_;
    std::vector<FrameRun> received_;  // I/O thread's batch
};

}  // namespace PModule::SocketAsyncClient

namespace PModule {
using SocketAsyncClient::SocketClientTCP;
}
