#pragma once

#include <functional>
#include <string>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/anim/AudioClip.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/web/WebRequest.h"

namespace PModule {

// The HTTP client with a time-out and a retry count per call, whose callbacks get a status with
// the result: 1 and the value, or 0 and null once every attempt failed. It also signs requests:
// an MD5 check value over the sorted parameter values and a salt, under the field `checkKey`.
class PHttpCtr : public PSlt {
public:
    static inline std::string checkKey = "CheckStr";
    static inline float waitT = 1.0f;
    // The settings entry that holds the salt; it must equal the server's.
    static constexpr const char* kSaltSetting = "webTransKey";

    using StringCb = std::function<void(int, const base::Value&)>;  // (status, text or null)
    using TextureCb = std::function<void(int, engine::TexturePtr)>;
    using SpriteCb = std::function<void(int, engine::SpritePtr)>;
    using AudioClipCb = std::function<void(int, engine::AudioClipPtr)>;
    using BinaryCb = std::function<void(base::BytesPtr)>;
    // Runs the same operation again with one retry less.
    using RetryCb = std::function<void()>;

    // `timeout` in whole seconds per attempt (0: none); `reconnNum` retries after the first attempt.
    void Get(std::string url, StringCb callback, int timeout, int reconnNum);
    // The bytes as the body; every header in order (headers is required, it may be empty).
    void Post(std::string url, base::BytesPtr bytes, StringCb callback, base::DictPtr headers, int timeout,
              int reconnNum);
    // A URL-encoded form; null headers send the one header Accept: application/json.
    void Post(std::string url, base::DictPtr data, StringCb callback, base::DictPtr headers, int timeout,
              int reconnNum);
    // The UTF-8 text as the body; null headers send the one header Content-Type: application/json.
    void Post(std::string url, std::string jsonData, StringCb callback, base::DictPtr headers, int timeout,
              int reconnNum);
    // The loaders take an absolute address (percent-encoded as needed); anything else throws
    // HttpError before a request is made.
    void LoadTexture2D(std::string url, TextureCb callback, int timeout, int reconnNum);
    // The whole texture, pivot at the centre, 100 pixels per unit.
    void LoadSprite(std::string url, SpriteCb callback, int timeout = 5, int reconnNum = 0);
    void LoadAudioClip(std::string url, AudioClipCb callback, int audioType, int timeout, int reconnNum);
    // The body bytes, also written to destinationPath (its folder made, the file replaced through a
    // staged write) when one is given. cb(null) on failure, an invalid address included.
    void LoadBinary(std::string sourcePath, BinaryCb cb, std::string destinationPath, int timeout,
                    int reconnNum);

    // The request routines the operations start on the routine controller.
    engine::Routine ReqCb_String(engine::WebRequestPtr uwr, StringCb callback, RetryCb reconnCb);
    engine::Routine ReqCb_Texture2D(engine::WebRequestPtr uwr, TextureCb callback, RetryCb reconnCb);
    engine::Routine ReqCb_Sprite(engine::WebRequestPtr uwr, SpriteCb callback, RetryCb reconnCb);
    engine::Routine ReqCb_AudioClip(engine::WebRequestPtr uwr, AudioClipCb callback, RetryCb reconnCb);
    engine::Routine ReqCb_Binary(std::string sourcePath, BinaryCb cb, std::string destinationPath,
                                 int timeout, RetryCb reconnCb);

    // Stores the check value of `data` under checkKey and returns data (null throws HttpError).
    static base::DictPtr Md5CheckData(base::DictPtr data);
    // The address with its query sorted and the check value appended; an address without a
    // query of key=value items throws HttpError.
    static std::string Md5CheckData(const std::string& url);
    static void SetMd5CheckKey(std::string webTransKey, std::string checkKey);

    // The salt in use: the one given to SetMd5CheckKey, else the deployment setting. Never logged.
    static std::string WebTransKey();
    // Back to the settings' salt and the default field name (tests, restarts of the process).
    static void ResetMd5CheckKey();
};

}  // namespace PModule
