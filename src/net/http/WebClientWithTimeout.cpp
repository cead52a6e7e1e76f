#include "net/http/WebClientWithTimeout.h"

#include "engine/object/Engine.h"
#include "engine/web/WebTransport.h"
#include "net/http/HttpError.h"

namespace PModule {

WebClient::~WebClient() {
    CancelPending();
}

engine::WebRequestPtr WebClient::GetWebRequest(const std::string& address) {
    return engine::WebRequest::Get(address);
}

WebTaskPtr WebClient::DownloadStringTaskAsync(const std::string& address) {
    if (pending_) throw HttpError("WebClient: an operation is already pending");
    std::string absolute;
    if (!engine::WebRequest::ToAbsoluteAddress(address, absolute))
        throw HttpError("WebClient: not an absolute address: " + address);
    auto task = std::make_shared<WebTask>();
    auto request = GetWebRequest(absolute);
    pending_ = request;
    pendingTask_ = task;
    std::weak_ptr<base::Object> self = weak_from_this();
    request->OnCompleted([self, task](engine::WebRequest& r) {
        if (auto client = std::static_pointer_cast<WebClient>(self.lock())) {
            client->pending_.reset();
            client->pendingTask_.reset();
        }
        if (r.Result() == engine::WebResult::Success)
            task->SetResult(r.Text());
        else
            task->SetError(r.Error());
    });
    request->Send();
    return task;
}

void WebClient::CancelPending() {
    auto request = std::move(pending_);
    auto task = std::move(pendingTask_);
    pending_.reset();
    pendingTask_.reset();
    if (request) request->Abort();
    if (task) task->SetCanceled();
}

engine::WebRequestPtr WebClientWithTimeout::GetWebRequest(const std::string& address) {
    auto request = WebClient::GetWebRequest(address);
    if (Timeout > 0) request->SetTimeout(Timeout / 1000.0);
    return request;
}

WebTaskPtr WebClientWithTimeout::DownloadStringTaskAsync(const std::string& address) {
    WebTaskPtr download = WebClient::DownloadStringTaskAsync(address);
    auto result = std::make_shared<WebTask>();
    std::uint64_t timer = 0;
    auto transport = engine::Engine::Current().WebShared();
    if (Timeout >= 0) {
        std::weak_ptr<base::Object> self = weak_from_this();
        std::weak_ptr<WebTask> watched = download;
        // Timers run before time-outs in a frame, so a delay that ends with the request's own
        // time-out wins, and the outcome is always the cancellation.
        timer = transport->AddTimer(Timeout / 1000.0, [self, watched] {
            auto client = std::static_pointer_cast<WebClient>(self.lock());
            auto task = watched.lock();
            if (client && task && !task->IsCompleted()) client->CancelPending();
        });
    }
    std::weak_ptr<engine::WebTransport> weakTransport = transport;
    download->WhenDone([result, timer, weakTransport](WebTask& done) {
        if (auto t = weakTransport.lock(); t && timer) t->CancelTimer(timer);
        if (done.IsCanceled())
            result->SetCanceled();
        else if (done.HasFailed())
            result->SetError(done.Error());
        else
            result->SetResult(done.Result());
    });
    return result;
}

}  // namespace PModule
