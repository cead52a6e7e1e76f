#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Value.h"
#include "core/PSlt.h"

namespace PModule {

// Analytics events to the game's own server: each event is the base record that describes the
// device and the client, merged with the caller's fields, posted once as a URL-encoded form (no
// queue, no retry). It also counts the logins of the client version in the preferences.
class AnalyCtr : public PSlt {
public:
    // (1, response text) on success, (0, null) on failure.
    using Callback = std::function<void(int status, const base::Value& body)>;

    void OnInitSlt() override;
    // Builds the base record anew, asking the native part for the device and client.
    void InitAnalyCfg();
    // Posts one event; `data` is required (null throws std::invalid_argument before anything is
    // sent), its values are written as text.
    void Log2Server(const std::string& evt, const base::DictPtr& data, Callback cb = nullptr);
    // One "login_time" event for a step of logging in: its seconds since the previous step.
    void Log2Server_LoginTime(int trackId);
    void UpdateLoginNum();
    int GetLoginNum() const { return loginNum; }

    // The events address, made once per run from the release server in use.
    static const std::string& AnalyUrl();

    static inline base::DictPtr analyCfg;
    static inline int loginNum = 0;
};

void RegisterAnalyTypes();

}  // namespace PModule
