#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Value.h"
#include "engine/web/WebRequest.h"
#include "net/http/WebTask.h"

namespace PModule {

// A simple client that downloads an address as text, as a task. One operation at a time; the
// pending one can be cancelled (its task then ends cancelled). Make clients with make_shared.
class WebClient : public base::Object {
public:
    ~WebClient() override;

    // The request an operation runs on; subclasses adjust it.
    virtual engine::WebRequestPtr GetWebRequest(const std::string& address);
    // An address that is not absolute, or a second operation while one is pending, throws
    // HttpError. Failures of the download (unreachable, error status, time-out) fault the task.
    virtual WebTaskPtr DownloadStringTaskAsync(const std::string& address);
    void CancelPending();
    bool IsBusy() const { return static_cast<bool>(pending_); }

private:
    engine::WebRequestPtr pending_;
    WebTaskPtr pendingTask_;
};

// The client with a hard time-out: `Timeout` milliseconds bound both the request and a delay
// that runs beside it; when the delay ends first the download is cancelled and the task ends
// cancelled. A negative time-out sets no bound.
class WebClientWithTimeout : public WebClient {
public:
    int Timeout = 10000;

    engine::WebRequestPtr GetWebRequest(const std::string& address) override;
    WebTaskPtr DownloadStringTaskAsync(const std::string& address) override;
};

}  // namespace PModule
