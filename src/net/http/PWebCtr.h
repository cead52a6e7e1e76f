#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/object/Routine.h"
#include "engine/web/WebRequest.h"

namespace PModule {

// The request service of the update and login flows. Every request is a routine that the
// caller runs: one attempt, then retries after `waitT` seconds as often as asked, and exactly one
// callback at the end (null on final failure). Requests with a body time out after `timeOutT`.
class PWebCtr : public PSlt {
public:
    static inline int timeOutT = 20;
    static inline float waitT = 1.0f;

    // The response holder (valid while the callback runs), or null.
    using ResponseCb = std::function<void(std::shared_ptr<engine::WebResponse>)>;
    // A JSON object as a dictionary, or null.
    using JsonCb = std::function<void(const base::Value&)>;
    // The body text, or null.
    using TextCb = std::function<void(const base::Value&)>;

    // The routines, not started. reconnectNum is the number of retries; 0 or less is one attempt.
    // A caller that judged `url` by a policy passes the policy as `check`: every redirect is
    // judged by it too. `maxBodyBytes` (0: the limits' bound) ends a longer answer as soon as it
    // is announced or received; such an answer is not asked for again.
    engine::Routine WebRequestGet(std::string url, ResponseCb callback, int reconnectNum = 0,
                                  engine::AddressCheck check = nullptr, std::uint64_t maxBodyBytes = 0);
    engine::Routine WebRequestGetJSONCB(std::string url, JsonCb callback, int reconnectNum = 0,
                                        engine::AddressCheck check = nullptr);
    // A form, fields in the dictionary's order; a null form calls back null at once.
    engine::Routine WebRequestPost(std::string url, base::DictPtr data, ResponseCb callback,
                                   int reconnectNum = 0);
    // The form (required: null throws HttpError).
    engine::Routine WebRequestPostJSONCB(std::string url, base::DictPtr data, JsonCb callback,
                                         int reconnectNum = 0);
    // A JSON body; null (or a value that writes no text) sends no body, with the JSON header.
    engine::Routine WebRequestPostJSONCB(std::string url, base::Value jsonData, JsonCb callback,
                                         int reconnectNum = 0);
    engine::Routine WebRequestPut(std::string url, base::BytesPtr byteArr, ResponseCb callback,
                                  int reconnectNum = 0);
    engine::Routine WebRequestPutJSONCB(std::string url, base::BytesPtr byteArr, JsonCb callback,
                                        int reconnectNum = 0);
    engine::Routine WebRequestPutJSONCB(std::string url, base::Value jsonData, JsonCb callback,
                                        int reconnectNum = 0);
    // A multipart form "RelPath", "RTDir", "ByteArr" (byteArr required: null throws HttpError).
    engine::Routine WebRequestPostFile(std::string url, base::BytesPtr byteArr, std::string relPath,
                                       std::string rTDir, JsonCb callback, int reconnectNum = 0);

    // Started at once on the routine controller's node; the callback gets the body text.
    void Get(std::string url, TextCb callback, int reconnectNum = 0);
    // data2Send: the text of a JSON object; anything else calls back null at once.
    void Post(std::string url, std::string data2Send, TextCb callback, int reconnectNum = 0);
    void Post(std::string url, base::DictPtr data2Send, TextCb callback, int reconnectNum = 0);

    static bool NetAvailable();
    static bool IsWifi();
    static std::string https_to_http(std::string url);
    static std::string http_to_https(std::string url);
};

}  // namespace PModule
