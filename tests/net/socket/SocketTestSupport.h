#pragma once

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "net/socket/PSocketCtr.h"
#include "net/socket/SocketFrame.h"
#include "support/SocketPeer.h"
#include "support/World.h"

namespace nettest {

using base::Bytes;
using base::BytesPtr;

inline Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
inline BytesPtr TextPtr(const std::string& s) {
    return std::make_shared<Bytes>(Text(s));
}
inline std::string AsText(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// A frame as a server writes it.
inline Bytes Frame(std::uint16_t id, const Bytes& payload, bool zip = true) {
    return *PModule::SocketFrame::Build(id, payload, zip);
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// What reached the scripts' receive callback.
struct Received {
    int flag;
    bool hasPayload;
    Bytes payload;
    std::uint16_t id;
};

// A started framework on the manual clock: the dispatcher drains in every frame, and the socket
// controller is the registry's. Everything connected is disposed, and every answer still
// queued for the main thread delivered, before the world goes.
struct SocketFixture : ::testing::Test {
    test::World w;
    test::ConsoleCapture console;
    std::shared_ptr<PModule::PSocketCtr> ctr;
    std::vector<Received> got;
    std::vector<int> answers;

    SocketFixture() {
        PModule::PMTDispatcher::RegisterTypes();
        PModule::PSltCtr::RunOnStart();
        PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
        ctr = PModule::PSltCtr::Slt<PModule::PSocketCtr>();
    }
    ~SocketFixture() override {
        ctr->Dispose();
        while (PModule::PMTDispatcher::Pending() > 0) w.Step();
        PModule::PSltCtr::RunOnStart();
    }

    PModule::PSocketCtr::ReceiveCallback Recorder() {
        return [this](int flag, BytesPtr payload, std::uint16_t id) {
            got.push_back({flag, payload != nullptr, payload ? *payload : Bytes{}, id});
        };
    }
    PModule::PSocketCtr::ConnectCallback Answer() {
        return [this](int v) { answers.push_back(v); };
    }
    // Connects through the controller and waits for the answer.
    PModule::PSocketCtr::ClientPtr Connect(const std::string& ip, int port) {
        const std::size_t before = answers.size();
        auto c = ctr->ConnectTcp(ip, port, Answer(), Recorder());
        EXPECT_TRUE(w.StepUntil([&] { return answers.size() > before; }));
        return c;
    }
    bool WaitFor(std::size_t bodies) {
        return w.StepUntil([&] { return got.size() >= bodies; });
    }
    // Queues a frame larger than every buffer on the way to a peer that reads nothing, lets the
    // peer reset the connection while the send worker still writes it, and expects the failure
    // to reach the receive callback as (-2, null, 0).
    void ExpectFailedSendReported(test::PeerConnection& conn) {
        auto client = ctr->serverTcpRct;
        ASSERT_TRUE(ctr->SendTcpRct(7, std::make_shared<Bytes>(12 << 20, 0x33)));
        ASSERT_TRUE(w.StepUntil([&] { return client->Queued() == 0; }));
        conn.Abort();
        ASSERT_TRUE(w.StepUntil([&] { return !got.empty(); }));
        EXPECT_EQ(got[0].flag, -2);
        EXPECT_FALSE(got[0].hasPayload);
        EXPECT_EQ(got[0].id, 0);
        ASSERT_TRUE(w.StepUntil([&] { return client->GetConnStat() == 0; }));
    }
    bool Logged(const std::string& part) const { return console.Text().find(part) != std::string::npos; }
    int CountLogged(const std::string& part) const {
        int n = 0;
        for (const auto& l : console.Lines())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

// Threads of this process by the name the system keeps (15 characters at most).
inline int ThreadsNamed(const std::string& fullName) {
    const std::string name = fullName.substr(0, 15);
    int n = 0;
    DIR* d = opendir("/proc/self/task");
    while (dirent* e = d ? readdir(d) : nullptr) {
        if (e->d_name[0] == '.') continue;
        std::ifstream f(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string comm;
        std::getline(f, comm);
        if (comm == name) ++n;
    }
    if (d) closedir(d);
    return n;
}

}  // namespace nettest
