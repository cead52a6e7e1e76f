#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "net/http/HttpTypes.h"
#include "support/HttpFixture.h"
#include "support/World.h"

namespace nettest {

// A loopback server, an engine on a manual clock and the singleton registry fresh for each test.
// The server comes first so that the engine's connections close before it stops.
class NetTest : public ::testing::Test {
protected:
    NetTest() {
        PModule::RegisterCoreTypes();
        PModule::RegisterHttpTypes();
        PModule::PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
        server.Answer("/text", 200, "hello");
        server.Answer("/missing", 404, "no such page");
        server.Answer("/object", 200, "{\"a\":1,\"b\":\"x\"}", "application/json");
        server.Answer("/array", 200, "[1,2]", "application/json");
        server.Answer("/png", 200, test::PngBytes(3, 2), "image/png");
        server.Answer("/wav", 200, test::WavBytes(1, 8000, 400), "audio/wav");
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("{\"method\":\"" + req.method + "\"}", "application/json");
        };
        server.Post("/echo", echo);
        server.Put("/echo", echo);
    }
    ~NetTest() override {
        PModule::PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
    }

    std::string Url(const std::string& path) const { return server.Url(path); }
    std::string Closed() const { return "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x"; }
    engine::RoutineHandle Run(engine::Routine r) {
        return PModule::PSltCtr::Slt<PModule::PCoroutineCtr>()->StartRoutine(std::move(r));
    }
    bool Until(const std::function<bool()>& done) { return test::StepUntil(world, done); }
    // Console lines that contain `part`.
    std::vector<std::string> LinesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : console.Lines())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    test::HttpFixture server;
    test::World world;
    test::ConsoleCapture console;
};

}  // namespace nettest
