#include "native/NativeRequest.h"

#include "base/Text.h"

namespace PModule {

NativeRequest NativeRequest::Answered() {
    NativeRequest r;
    r.Add("gameobject", kNativeAnswerNode).Add("method", kNativeAnswerMethod);
    return r;
}

NativeRequest& NativeRequest::Add(std::string_view key, std::string_view value) & {
    if (closed_) {
        text_.pop_back();
        closed_ = false;
    }
    if (text_.size() > 1) text_ += ',';
    base::AppendJsonString(text_, key);
    text_ += ':';
    base::AppendJsonString(text_, value);
    return *this;
}

const std::string& NativeRequest::Text() {
    if (!closed_) {
        text_ += '}';
        closed_ = true;
    }
    return text_;
}

}  // namespace PModule
