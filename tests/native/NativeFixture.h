#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "core/CoreTypes.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "native/NativeTypes.h"
#include "support/FakeNative.h"
#include "support/World.h"

namespace test {

// A started framework on a manual clock with a scripted native part; log lines are captured.
struct NativeWorld : ::testing::Test {
    World w;
    FakeNative fake{w.Engine()};
    ConsoleCapture console;

    NativeWorld() {
        PModule::RegisterCoreTypes();
        PModule::RegisterNativeTypes();
        PModule::PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
    }
    ~NativeWorld() override { PModule::PSltCtr::RunOnStart(); }

    std::shared_ptr<PModule::PNotifyCtr> Bus() { return PModule::PSltCtr::Slt<PModule::PNotifyCtr>(true); }

    // Every post of the event from now on, with its argument list.
    std::shared_ptr<std::vector<base::Args>> Listen(const std::string& event) {
        auto posts = std::make_shared<std::vector<base::Args>>();
        Bus()->AddNotify(
            event, [posts](const std::string&, std::uint32_t, const base::Args& a) { posts->push_back(a); });
        return posts;
    }

    // The log lines without their time stamps.
    std::vector<std::string> Logged() const {
        std::vector<std::string> out;
        for (const std::string& l : console.Lines()) {
            const auto end = l.find("] ");
            out.push_back(l.rfind('[', 0) == 0 && end != std::string::npos ? l.substr(end + 2) : l);
        }
        return out;
    }
    bool WasLogged(std::string_view line) const {
        for (const std::string& l : Logged())
            if (l == line) return true;
        return false;
    }
    bool LogMentions(std::string_view text) const { return console.Text().find(text) != std::string::npos; }
};

}  // namespace test
