#include "net/socket/SocketClientTCP.h"

#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "base/Limits.h"
#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "core/SystemExt.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "net/socket/PSocketCtr.h"
#include "net/socket/SocketError.h"

namespace PModule::SocketAsyncClient {

// One connect attempt and the callback that must hear about it exactly once: from the I/O
// thread's answer or, when the socket is closed under it, from the main thread.
struct SocketClientTCP::Attempt {
    explicit Attempt(ConnectCallback cb) : callback(std::move(cb)) {}
    ConnectCallback callback;
    // Taken on the main thread: the client's threads never hold the client itself, so its last
    // owner always lets go on the main thread.
    std::weak_ptr<SocketClientTCP> client;
    std::atomic<bool> answered{false};
    int immediateError = 0;  // a connect that failed before it could wait
};

// One socket and what happens on it; replaced by every reset, so work left on an old one finds
// itself superseded.
struct SocketClientTCP::Connection {
    explicit Connection(SocketPtr s) : socket(std::move(s)) {}
    SocketPtr socket;
    std::shared_ptr<Attempt> attempt;
    std::unique_ptr<FrameReassembler> reassembler;  // the I/O thread's while receiving
    bool tried = false;                             // a connect was started on this socket
    std::atomic<bool> connected{false};
    std::atomic<bool> peerClosed{false};
    std::atomic<bool> retired{false};  // closed or replaced by this side
};

// Wakes the I/O thread, and keeps count of the received bytes that wait for the main thread:
// past the bound the I/O thread stops reading until the main thread has caught up.
struct SocketClientTCP::Signal {
    Signal() : fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (fd < 0) throw SocketError(std::string("cannot make an event: ") + SocketErrorName(errno));
    }
    ~Signal() { ::close(fd); }
    void Wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(fd, &one, sizeof one);
    }
    void Drain() const {
        std::uint64_t v;
        [[maybe_unused]] ssize_t r = ::read(fd, &v, sizeof v);
    }
    void Delivered(std::size_t n) {
        const auto left = pending.fetch_sub(static_cast<std::int64_t>(n), std::memory_order_acq_rel) -
                          static_cast<std::int64_t>(n);
        if (left < cap && paused.exchange(false, std::memory_order_acq_rel)) Wake();
    }
    int fd;
    std::int64_t cap = base::GetLimits().socketPendingBytes;
    std::atomic<std::int64_t> pending{0};
    std::atomic<bool> paused{false};
};

namespace {

// The system keeps 15 characters of a thread's name.
void NameThread(std::thread& t, const char* name) {
    char os[16] = {};
    for (int i = 0; i < 15 && name[i]; ++i) os[i] = name[i];
    pthread_setname_np(t.native_handle(), os);
}

// The I/O thread hands runs and large bodies to the receive worker at this size at the latest;
// the worker posts bodies to the main thread in batches of at most this many bodies and bytes.
constexpr std::int64_t kHandOverBytes = 256 * 1024;
constexpr std::size_t kBatchBodies = 256;
constexpr std::int64_t kBatchBytes = 64 * 1024;

std::shared_ptr<PSocketCtr> Controller() {
    return PSltCtr::Slt<PSocketCtr>(true);
}

}  // namespace

SocketClientTCP::SocketClientTCP(const std::string& ip, int port)
    : transport_(std::make_unique<PlainTransport>()) {
    std::string address = ip;
    if (!SystemExt::IsIp(address)) address = PSocketCtr::Dns2Ip(address, 1, 0);
    Init(address, port, true);
}

SocketClientTCP::SocketClientTCP(const std::string& ip, int port, std::unique_ptr<SocketTransport> transport)
    : transport_(std::move(transport)) {
    Init(ip, port, false);
}

void SocketClientTCP::Init(const std::string& ip, int port, bool dualStack) {
    auto parsed = SocketAddress::Parse(ip, port);
    if (!parsed) throw SocketError("Not an IP address: " + ip);
    serverIp_ = ip;
    serverPort_ = port;
    remoteEndPoint_ = *parsed;
    if (dualStack) {
        // One IPv6 socket that also reaches IPv4 servers, unless the system has no IPv6.
        const int probe = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe >= 0) {
            ::close(probe);
            remoteEndPoint_ = parsed->MappedToV6();
        }
    }
    signal_ = std::make_shared<Signal>();
    conn_ = std::make_shared<Connection>(NewSocket());
}

SocketClientTCP::~SocketClientTCP() {
    Dispose();
}

SocketPtr SocketClientTCP::NewSocket() const {
    return SocketHandle::OpenStream(remoteEndPoint_.Family());
}

std::string SocketClientTCP::RemoteEndPoint() const {
    const std::string ip = remoteEndPoint_.Text();
    return (ip.find(':') != std::string::npos ? "[" + ip + "]" : ip) + ":" + std::to_string(serverPort_);
}

std::int64_t SocketClientTCP::PendingBytes() const {
    return signal_->pending.load(std::memory_order_acquire);
}

int SocketClientTCP::GetSocket() const {
    std::lock_guard lock(mu_);
    return conn_ && conn_->socket && !conn_->socket->IsClosed() ? conn_->socket->Fd() : -1;
}

void SocketClientTCP::Wake() {
    signal_->Wake();
}

bool SocketClientTCP::IsCurrent(const std::shared_ptr<Connection>& c, Phase phase) {
    std::lock_guard lock(mu_);
    return !IsDisposed() && conn_ == c && phase_ == phase;
}

void SocketClientTCP::EndPhase(const std::shared_ptr<Connection>& c, Phase phase) {
    std::lock_guard lock(mu_);
    if (conn_ == c && phase_ == phase) phase_ = Phase::Idle;
}

// ---- connecting (main thread) ----

void SocketClientTCP::Connect(ConnectCallback callback) {
    auto answer = [&callback](int v) {
        if (callback) callback(v);
    };
    if (IsDisposed()) return answer(0);
    std::shared_ptr<Connection> c;
    {
        std::lock_guard lock(mu_);
        c = conn_;
    }
    if (c && c->connected && !c->socket->IsClosed()) return answer(1);
    if (connectingCount_ > 0) return answer(-3);
    if (!c || c->tried || c->socket->IsClosed()) {
        c = std::make_shared<Connection>(NewSocket());
        std::lock_guard lock(mu_);
        conn_ = c;
        phase_ = Phase::Idle;
    }
    ++connectingCount_;
    PrepareConnect();
    auto attempt = std::make_shared<Attempt>(std::move(callback));
    attempt->client = std::static_pointer_cast<SocketClientTCP>(weak_from_this().lock());
    attempt_ = attempt;
    c->tried = true;
    c->attempt = attempt;
    if (::connect(c->socket->Fd(), remoteEndPoint_.Get(), remoteEndPoint_.length) != 0 &&
        errno != EINPROGRESS)
        attempt->immediateError = errno;
    StartIoThread();
    {
        std::lock_guard lock(mu_);
        phase_ = Phase::Connect;
    }
    Wake();
}

void SocketClientTCP::StartIoThread() {
    if (ioThread_.joinable()) return;
    ioThread_ = std::thread([this] { IoLoop(); });
    NameThread(ioThread_, kIoThreadName);
}

// An attempt whose socket goes away is answered 0 here; the I/O thread's answer, if it comes,
// is dropped.
void SocketClientTCP::AbortAttempt() {
    connectingCount_ = 0;
    auto attempt = std::move(attempt_);
    attempt_ = nullptr;
    if (!attempt || attempt->answered.exchange(true)) return;
    PDebug::Log(std::string("OnConnect:") + SocketErrorName(ECANCELED));
    PMTDispatcher::Enqueue([cb = std::move(attempt->callback)] {
        if (cb) cb(0);
    });
}

void SocketClientTCP::OnConnectDone(const std::shared_ptr<Attempt>& attempt, bool ok,
                                    bool negotiationFailed) {
    auto answer = [&attempt](int v) {
        if (attempt->callback) attempt->callback(v);
    };
    if (attempt != attempt_) return answer(0);  // its socket was closed meanwhile
    attempt_ = nullptr;
    if (connectingCount_ > 0) --connectingCount_;
    if (!ok) {
        if (negotiationFailed) CloseSocket();
        return answer(0);
    }
    StartTransfer();
    answer(1);
    sendEvent_.Set();
}

void SocketClientTCP::StartTransfer() {
    if (!workersStarted_) {
        workersStarted_ = true;
        sendWorker_ = std::thread([this] { SendLoop(); });
        NameThread(sendWorker_, kSendWorkerName);
        receiveWorker_ = std::thread([this] { ReceiveLoop(); });
        NameThread(receiveWorker_, kReceiveWorkerName);
    }
    {
        std::lock_guard lock(mu_);
        conn_->reassembler = std::make_unique<FrameReassembler>(conn_->socket);
        conn_->connected = true;
        phase_ = Phase::Receive;
    }
    Wake();
}

// ---- closing (main thread) ----

void SocketClientTCP::CloseSocket() {
    AbortAttempt();
    std::shared_ptr<Connection> c;
    {
        std::lock_guard lock(mu_);
        c = std::move(conn_);
        conn_ = nullptr;
        phase_ = Phase::Idle;
    }
    if (!c) return;
    c->retired = true;
    if (c->connected && !c->socket->IsClosed()) transport_->Closing(*c->socket);
    c->connected = false;
    c->socket->Close();
    Wake();
}

void SocketClientTCP::ResetSocket() {
    CloseSocket();
    if (IsDisposed()) return;
    auto c = std::make_shared<Connection>(NewSocket());
    std::lock_guard lock(mu_);
    conn_ = std::move(c);
}

void SocketClientTCP::Dispose() {
    if (isDisposed_.exchange(true, std::memory_order_acq_rel)) return;
    CloseSocket();
    sendEvent_.Set();
    receiveEvent_.Set();
    Wake();
    if (sendWorker_.joinable()) sendWorker_.join();
    if (receiveWorker_.joinable()) receiveWorker_.join();
    if (ioThread_.joinable()) ioThread_.join();
    sendQueue_.Clear();
    queuedBytes_ = 0;
    receiveQueue_.Clear();
}

// ---- state (main thread) ----

bool SocketClientTCP::Send(base::BytesPtr message) {
    if (!message || IsDisposed()) return false;
    const auto size = static_cast<std::int64_t>(message->size());
    const std::int64_t waiting = queuedBytes_.load();
    if (waiting + size > base::GetLimits().socketSendBytes) {
        if (!sendFullLogged_)
            PDebug::LogError("SocketClientTCP.Send refused: {0} bytes already wait to be sent to {1}",
                             waiting, RemoteEndPoint());
        sendFullLogged_ = true;
        return false;
    }
    sendFullLogged_ = false;
    queuedBytes_ += size;
    sendQueue_.Push(std::move(message));
    sendEvent_.Set();
    return true;
}

int SocketClientTCP::GetConnStat() {
    if (auto* e = engine::Engine::CurrentOrNull(); e && e->Device().reachability == 0) return -1;
    if (connectingCount_ > 0) return -3;
    std::shared_ptr<Connection> c;
    {
        std::lock_guard lock(mu_);
        c = conn_;
    }
    if (!c || !c->connected || c->socket->IsClosed()) return 0;
    if (c->peerClosed) return -2;
    if (signal_->paused) {
        // Nobody reads while the main thread catches up, so a readable socket with nothing to
        // read has reached the end of its stream.
        pollfd p{c->socket->Fd(), POLLIN, 0};
        int available = 0;
        if (::poll(&p, 1, 0) > 0 && ::ioctl(c->socket->Fd(), FIONREAD, &available) == 0 && available == 0)
            return -2;
    }
    return 1;
}

// ---- the I/O thread ----

void SocketClientTCP::IoLoop() {
    for (;;) {
        std::shared_ptr<Connection> c;
        Phase phase;
        {
            std::lock_guard lock(mu_);
            if (IsDisposed()) return;
            c = conn_;
            phase = phase_;
        }
        if (phase == Phase::Connect) {
            RunConnect(c);
        } else if (phase == Phase::Receive) {
            RunReceive(c);
        } else {
            pollfd p{signal_->fd, POLLIN, 0};
            ::poll(&p, 1, -1);
            signal_->Drain();
        }
    }
}

void SocketClientTCP::RunConnect(const std::shared_ptr<Connection>& c) {
    const std::shared_ptr<Attempt> attempt = c->attempt;
    int err = attempt->immediateError;
    if (err == 0) {
        for (;;) {
            const short ev = c->socket->Wait(POLLOUT, signal_->fd);
            if (ev != 0) break;
            signal_->Drain();
            if (!IsCurrent(c, Phase::Connect)) return;  // answered by whoever closed it
        }
        socklen_t len = sizeof err;
        if (::getsockopt(c->socket->Fd(), SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err == 0 && c->socket->IsClosed()) err = ECANCELED;
    }
    if (!IsCurrent(c, Phase::Connect)) return;
    PDebug::Log(std::string("OnConnect:") + SocketErrorName(err));
    bool ok = err == 0;
    bool negotiationFailed = false;
    if (ok) {
        std::vector<std::string> lines;
        auto waitFor = [&](short events) {
            for (;;) {
                if (!IsCurrent(c, Phase::Connect)) return false;
                if (c->socket->Wait(events, signal_->fd) != 0) return true;
                signal_->Drain();
            }
        };
        ok = transport_->Negotiate(*c->socket, waitFor, lines);
        negotiationFailed = !ok;
        if (!ok && !IsCurrent(c, Phase::Connect)) return;
        for (const std::string& line : lines) engine::Console::Write(line);
    }
    EndPhase(c, Phase::Connect);
    if (attempt->answered.exchange(true)) return;
    PMTDispatcher::Enqueue([attempt, ok, negotiationFailed] {
        if (auto client = attempt->client.lock())
            client->OnConnectDone(attempt, ok, negotiationFailed);
        else if (attempt->callback)
            attempt->callback(0);
    });
}

// While bytes keep coming, runs and long bodies are handed on together and the socket is read
// again without waiting; what was cut goes out before every wait, so nothing sits here while the
// line is quiet.
void SocketClientTCP::RunReceive(const std::shared_ptr<Connection>& c) {
    FrameReassembler& r = *c->reassembler;
    SocketHandle& s = *c->socket;
    Signal& sig = *signal_;
    std::int64_t batchBytes = 0;
    auto count = [&](std::size_t from) {
        for (std::size_t i = from; i < received_.size(); ++i) batchBytes += received_[i].bodyBytes;
    };
    auto flush = [&] {
        const std::size_t before = received_.size();
        r.TakeRun(received_);
        count(before);
        if (received_.empty()) return;
        sig.pending.fetch_add(batchBytes, std::memory_order_acq_rel);
        receiveQueue_.Push(std::move(received_));  // the whole batch: one hand-over
        received_ = std::vector<FrameRun>();
        batchBytes = 0;
        receiveEvent_.Set();
    };
    auto live = [&] { return !c->retired.load(std::memory_order_acquire) && !IsDisposed(); };
    bool wait = true;
    for (;;) {
        if (!live()) {
            received_.clear();
            return;
        }
        if (sig.pending.load(std::memory_order_acquire) + batchBytes + r.RunBodyBytes() >= sig.cap) {
            flush();
            sig.paused = true;
            if (sig.pending.load(std::memory_order_acquire) >= sig.cap) {
                pollfd p{sig.fd, POLLIN, 0};
                ::poll(&p, 1, -1);
                sig.Drain();
                continue;
            }
            sig.paused = false;
        }
        if (wait && !transport_->HasBuffered(s)) {
            flush();
            if (s.Wait(POLLIN, sig.fd) == 0) {
                sig.Drain();
                continue;
            }
        }
        const std::span<std::uint8_t> window = r.ReceiveWindow();
        const SocketTransport::ReadResult got = transport_->Read(s, window);
        if (got.n < 0 && got.err == EAGAIN) {
            wait = true;
            continue;
        }
        if (got.n <= 0) {
            flush();
            if (!live()) return;  // closed by this side
            ReportReceiveEnd(FrameReassembler::ResetLine(0, SocketErrorName(got.err)));
            if (got.n == 0)
                c->peerClosed = true;
            else
                c->connected = false;
            EndPhase(c, Phase::Receive);
            return;
        }
        // A read that did not fill the window most likely emptied the socket.
        wait = static_cast<std::size_t>(got.n) < window.size();
        const std::size_t before = received_.size();
        const bool ok = r.ReceivedRuns(got.n, received_);
        count(before);
        if (batchBytes >= kHandOverBytes) flush();
        if (!ok) {
            flush();
            PDebug::LogError(FrameReassembler::BadLengthLine(r.BadLength()));
            c->connected = false;
            s.Close();
            EndPhase(c, Phase::Receive);
            return;
        }
    }
}

void SocketClientTCP::ReportReceiveEnd(const std::string& line) {
    PDebug::LogError(line);
}

// ---- workers ----

void SocketClientTCP::SendLoop() {
    for (;;) {
        for (;;) {
            if (IsDisposed()) return;
            std::shared_ptr<Connection> c;
            {
                std::lock_guard lock(mu_);
                c = conn_;
            }
            if (!c || !c->connected || c->socket->IsClosed()) break;
            base::BytesPtr frame;
            if (!sendQueue_.TryPop(frame)) break;
            queuedBytes_ -= static_cast<std::int64_t>(frame->size());
            int err = 0;
            if (!transport_->Write(*c->socket, *frame, err)) {
                if (IsDisposed()) return;
                c->connected = false;
                PostSendFailure();
            }
        }
        sendEvent_.Wait();
    }
}

void SocketClientTCP::PostSendFailure() {
    PMTDispatcher::Enqueue([] {
        if (auto ctr = Controller()) ctr->CommitCallback(-2, nullptr);
    });
}

// Cuts the runs into bodies and posts them in batches; what is left of a batch goes out before
// the worker looks for more.
void SocketClientTCP::ReceiveLoop() {
    std::deque<std::vector<FrameRun>> handed;
    std::vector<FrameBody> bodies;
    std::int64_t bytes = 0;
    auto add = [&](FrameBody&& body) {
        bytes += static_cast<std::int64_t>(body.Size());
        bodies.push_back(std::move(body));
        if (bodies.size() >= kBatchBodies || bytes >= kBatchBytes) {
            PostBodies(bodies);
            bytes = 0;
        }
    };
    for (;;) {
        receiveQueue_.TakeAll(handed);
        if (!handed.empty()) {
            for (auto& runs : handed) {
                for (FrameRun& run : runs) {
                    if (run.body.rest)
                        add(std::move(run.body));
                    else
                        FrameReassembler::CutRun(run, add);
                }
            }
            handed.clear();
            PostBodies(bodies);
            bytes = 0;
            continue;
        }
        if (IsDisposed()) return;
        receiveEvent_.Wait();
    }
}

// One action per batch.
void SocketClientTCP::PostBodies(std::vector<FrameBody>& bodies) {
    if (bodies.empty()) return;
    auto batch = std::make_shared<std::vector<FrameBody>>(std::move(bodies));
    bodies.clear();
    bodies.reserve(kBatchBodies);
    std::vector<std::size_t> sizes;
    sizes.reserve(batch->size());
    for (const FrameBody& body : *batch) sizes.push_back(body.Size());
    PMTDispatcher::Enqueue([batch, signal = signal_] {
        signal->Delivered(static_cast<std::size_t>(PSocketCtr::DeliverBodies(*batch)));
    });
    for (std::size_t size : sizes) AfterBodyPosted(size);
}

}  // namespace PModule::SocketAsyncClient
