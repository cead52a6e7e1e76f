#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "engine/anim/AudioClip.h"
#include "engine/object/Routine.h"
#include "engine/render/Texture.h"

namespace engine {

class WebTransport;
struct WebTransfer;

enum class WebResult : int {
    InProgress = 0,
    Success = 1,
    // No usable exchange: refused, unresolved, timed out, TLS, too many redirects, a missing file,
    // a malformed answer, a body over the size limit, an abort.
    ConnectionError = 2,
    // The server answered with a status of 400 or more; its body is kept.
    ProtocolError = 3,
    // The body arrived but could not be turned into what was asked for (an image, a sound).
    DataProcessingError = 4,
};

enum class WebMethod : int { Get = 0, Post = 1, Put = 2 };

// What a successful body is turned into.
enum class WebContent : int { Bytes = 0, Texture = 1, AudioClip = 2 };

using WebFields = std::vector<std::pair<std::string, std::string>>;

// Judges an address a request is about to go to: true lets it go there.
using AddressCheck = std::function<bool(const std::string& url)>;

// One part of a multipart form: a text field, or a file field when `fileName` is set.
struct WebFormPart {
    std::string name;
    base::Bytes data;
    std::string fileName;
    std::string contentType;
};

// Where a body goes instead of memory. `write` takes each piece as it arrives; false stops the
// transfer as a connection error with the text it set. `restart` drops what was written when a
// new answer begins (after a redirect). `ready`, when set, says whether the sink takes more now:
// while it says no, the transfer is paused (the frame goes on) and asked again at each pump.
struct WebBodySink {
    std::function<bool(const std::uint8_t* data, std::size_t size, std::string& error)> write;
    std::function<void()> restart;
    std::function<bool()> ready;
};

// The body a request received, as bytes and as text.
class WebResponse : public base::Object {
public:
    long StatusCode() const { return status_; }
    const base::BytesPtr& Data() const { return data_; }
    // The body as UTF-8 text; ill-formed sequences read as U+FFFD.
    std::string Text() const;

private:
    friend class WebRequest;
    friend class WebTransport;
    long status_ = 0;
    base::BytesPtr data_ = std::make_shared<base::Bytes>();
};

// One HTTP(S) request, or a file read for "file://" addresses and bare absolute paths, run by the
// engine's web transport, which the frame pumps before the updates. Completion always comes in a
// frame after the one that sent it, on the main thread. Dropping the request aborts it; an aborted
// request completes nothing. Time-outs are judged on the engine's real-time clock.
class WebRequest : public base::Object {
public:
    WebRequest(WebMethod method, std::string url);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // A URL-encoded form, fields in the given order.
    static std::shared_ptr<WebRequest> PostForm(std::string url, const WebFields& form);
    // The bytes as they are, with no content type of its own.
    static std::shared_ptr<WebRequest> Post(std::string url, base::Bytes body);
    static std::shared_ptr<WebRequest> Put(std::string url, base::Bytes body);
    static std::shared_ptr<WebRequest> PostMultipart(std::string url, std::vector<WebFormPart> parts);

    const std::string& Url() const { return url_; }
    WebMethod Method() const { return method_; }

    // ---- before sending ----
    void SetBody(base::Bytes body);
    void SetForm(const WebFields& form);
    void SetMultipart(std::vector<WebFormPart> parts);
    // Headers go out in the order they were first set; setting a name again replaces its value.
    // A name that is not an HTTP token, or a value with a line break, throws std::invalid_argument.
    void SetRequestHeader(std::string name, std::string value);
    const WebFields& RequestHeaders() const { return headers_; }
    // Seconds for the whole exchange; 0 waits as long as the peer allows.
    void SetTimeout(double seconds) { timeout_ = seconds > 0 ? seconds : 0; }
    double Timeout() const { return timeout_; }
    // Seconds without a received byte (header or body) after which the request ends with
    // "Request timeout"; 0 waits as long as the peer allows.
    void SetInactivityTimeout(double seconds) { idleTimeout_ = seconds > 0 ? seconds : 0; }
    double InactivityTimeout() const { return idleTimeout_; }
    // The longest body taken, below the limits' bound (0: that bound). A longer body, announced
    // or received, fails the request.
    void SetMaxBodyBytes(std::uint64_t bytes) { maxBody_ = bytes; }
    // The body goes to the sink, not to Data(); only byte bodies can be sunk.
    void SetBodySink(WebBodySink sink) { sink_ = std::move(sink); }
    // Judges every address a redirect leads to, before it is followed, by the policy that
    // allowed the first one; a refused hop ends the request as a connection error "Redirect
    // refused: <address>". With or without a check, a redirect from https never leads to plain
    // http unless the setting "allowInsecureHttp" is on.
    void SetAddressCheck(AddressCheck check) { addressCheck_ = std::move(check); }
    // What the body becomes on success; an audio type is the platform's audio format code.
    void SetContent(WebContent content, int audioType = 0) {
        content_ = content;
        audioType_ = audioType;
    }
    WebContent Content() const { return content_; }
    int AudioType() const { return audioType_; }
    // Runs once, on the main thread, when the request completes (never after an abort).
    void OnCompleted(std::function<void(WebRequest&)> cb) { completed_ = std::move(cb); }

    // Waits in a routine until the request is done.
    struct Wait {
        std::weak_ptr<WebRequest> request;
        bool await_ready() const noexcept;
        bool await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    // Starts the request on the current engine's transport. Sending twice is a logic error.
    Wait Send();
    void Abort();

    // ---- progress and outcome ----
    bool IsSent() const { return sent_; }
    bool IsDone() const { return result_ != WebResult::InProgress; }
    WebResult Result() const { return result_; }
    // The HTTP status of the last answer; 0 for file reads and exchanges that got none.
    long ResponseCode() const { return response_->status_; }
    // Why it failed; empty on success.
    const std::string& Error() const { return error_; }
    const std::shared_ptr<WebResponse>& Response() const { return response_; }
    const base::BytesPtr& Data() const { return response_->data_; }
    std::string Text() const { return response_->Text(); }
    const TexturePtr& Texture() const { return texture_; }
    const AudioClipPtr& Clip() const { return clip_; }
    // 0 to 1; 0 while the size is unknown, 1 once done.
    float DownloadProgress() const;
    float UploadProgress() const;
    // Body bytes received for the last answer (kept in Data() or given to the sink).
    std::uint64_t DownloadedBytes() const { return received_; }
    // The request failed because its body, announced or received, passed the size bound: asking
    // again would get the same answer.
    bool BodyTooLarge() const { return tooLarge_; }

    // `url` as an absolute address: a scheme and, for http and https, a host; a bare absolute
    // path becomes a "file://" address. Characters that may not stand in an address are
    // percent-encoded, existing escapes are kept. False when it is no absolute address.
    static bool ToAbsoluteAddress(std::string_view url, std::string& out);
    // "a=1&b=x+y": application/x-www-form-urlencoded, fields in order.
    static std::string EncodeForm(const WebFields& form);
    // Percent-encoding of everything but the unreserved characters.
    static std::string Escape(std::string_view text);

private:
    friend class WebTransport;
    friend struct WebTransfer;

    void Finish(WebResult result, std::string error);

    WebMethod method_;
    std::string url_;
    WebFields headers_;
    base::Bytes body_;
    bool hasBody_ = false;
    bool isForm_ = false;
    std::vector<WebFormPart> parts_;
    bool isMultipart_ = false;
    double timeout_ = 0;
    double idleTimeout_ = 0;
    std::uint64_t maxBody_ = 0;
    WebBodySink sink_;
    AddressCheck addressCheck_;
    std::uint64_t received_ = 0;
    bool tooLarge_ = false;
    WebContent content_ = WebContent::Bytes;
    int audioType_ = 0;
    std::function<void(WebRequest&)> completed_;

    bool sent_ = false;
    WebResult result_ = WebResult::InProgress;
    std::string error_;
    std::shared_ptr<WebResponse> response_ = std::make_shared<WebResponse>();
    TexturePtr texture_;
    AudioClipPtr clip_;

    std::shared_ptr<WebTransport> transport_;
    std::unique_ptr<WebTransfer> transfer_;  // while in flight
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

// Registers the web request, its response and the sound clips it produces.
void RegisterWebTypes();

// The local path that a "file:" address or a bare absolute path names. False for other
// addresses; `error` is set for a file address that names no local path.
bool LocalAddressPath(const std::string& url, std::string& path, std::string& error);

// Addresses scripts hand to requests: a local file address must name a file scripts may read.
// The file layer, which knows those folders, installs the check (it raises on a refusal); until
// then scripts reach no local file through a request. `url` itself when it may be fetched.
using ScriptReadCheck = const std::string& (*)(const std::string& path);
void SetScriptReadCheck(ScriptReadCheck check);
const std::string& ScriptAddress(const std::string& url);

}  // namespace engine
