#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Clock.h"
#include "engine/web/WebRequest.h"

namespace engine {

class Engine;

// The engine's HTTP transport: one libcurl multi handle driven from a frame hook that runs
// before the updates. Everything here runs on the main thread; file reads and decoding run on
// the shared worker pool and are picked up by the pump.
class WebTransport : public std::enable_shared_from_this<WebTransport> {
public:
    explicit WebTransport(Engine& engine);
    ~WebTransport();
    WebTransport(const WebTransport&) = delete;
    WebTransport& operator=(const WebTransport&) = delete;

    // One step: due timers, network progress, finished reads and decodes, time-outs, then the
    // completion callbacks.
    void Pump();
    // Aborts every request in flight and refuses new ones (the engine is shutting down).
    void Close();
    bool IsClosed() const { return closed_; }
    // Blocks until a transfer has news or `maxSeconds` pass, for loops that have time to spare
    // before their next frame (a worker's read or decode cuts the wait short after 1 ms).
    void Wait(double maxSeconds);
    std::size_t InFlight() const { return active_.size(); }

    // Runs `f` from the pump once `seconds` of real time have passed. Timers run at the start of
    // a pump, before the time-outs of requests are judged.
    std::uint64_t AddTimer(double seconds, std::function<void()> f);
    void CancelTimer(std::uint64_t id);

    double Now() const { return clock_->Now(); }

private:
    friend class WebRequest;

    void Start(WebRequest& r);
    void Stop(WebRequest& r);  // detaches without completing
    void StartNetwork(WebRequest& r);
    void StartFileRead(WebRequest& r, std::string path);
    void StartDecode(WebRequest& r);
    void Settle(WebRequest& r);  // the exchange ended: its status kept, its handle released
    bool Collect();              // judges the exchanges that ended; true when there were any
    std::int64_t Frame() const;
    struct IdleEasy {
        void* easy;       // CURL*
        bool configured;  // it holds the options every request sets the same way
        bool httpsOnlyRedirects;
    };
    // From the idle ones when there are any, else a new one.
    IdleEasy TakeEasy();
    // A plain exchange (a GET with no body and no option of its own) leaves its handle as it is;
    // any other is reset, so none of its options reach the next request.
    void GiveBackEasy(void* easy, bool plain, bool httpsOnlyRedirects);
    void FreeIdleEasy();
    static constexpr std::size_t kIdleEasy = 16;
    // The steps of a pump.
    void RunDueTimers(double now);
    void ResumeHeldBack(double now);
    void Transfer();  // network progress, within a frame's budget
    void FinishRead(WebRequest& r);
    void FinishDecode(WebRequest& r);
    void Advance(WebRequest& r, double now);  // finished reads and decodes, then time-outs
    void Deliver(const std::vector<std::weak_ptr<base::Object>>& done);

    struct Timer {
        std::uint64_t id;
        double due;
        std::function<void()> f;
    };

    Engine* engine_;
    std::shared_ptr<Clock> clock_;
    void* multi_ = nullptr;  // CURLM
    std::uint32_t hook_ = 0;
    bool closed_ = false;
    std::vector<WebRequest*> active_;
    std::vector<Timer> timers_;
    std::uint64_t nextTimer_ = 0;
    std::uint64_t fullReads_ = 0;
    double callNow_ = 0;              // when the libcurl call under way began: the time its callbacks see
    std::vector<IdleEasy> idleEasy_;  // handles of finished exchanges
    // The headers that stop libcurl's own, for requests that name none (curl_slist*); libcurl
    // only reads them, so every such request shares them.
    void* quietGetHeaders_ = nullptr;   // for a GET without a body
    void* quietHeaders_ = nullptr;      // also without a content type
    void* quietFormHeaders_ = nullptr;  // for forms and multipart bodies, which name their type
    // Spare buffers for a pump's lists, kept from pump to pump.
    std::vector<WebRequest*> spareActive_;
    std::vector<std::weak_ptr<base::Object>> spareDone_;
};

}  // namespace engine
