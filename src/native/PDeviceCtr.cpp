#include "native/PDeviceCtr.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "base/Bind.h"
#include "base/Text.h"
#include "core/MPlayerPrefs.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PTimeCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/device/PingBind.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

constexpr std::int64_t kSingleLimitMs = 3000;

std::int64_t NowMs() {
    return std::llround(engine::Engine::Current().IoClock().Now() * 1000.0);
}

int Reachability() {
    return engine::Engine::Current().Device().reachability;
}

std::shared_ptr<PCoroutineCtr> Routines() {
    return PSltCtr::Slt<PCoroutineCtr>(true);
}

// The entry of a script table, when the script passed one.
template <class Fn>
void TakeEntry(const base::Value& luaSrc, const char* key, Fn& slot) {
    if (const base::DictPtr& table = luaSrc.AsDict()) slot = base::FromValue<Fn>(table->Get(key));
}

engine::Routine PingLoop(std::shared_ptr<PDeviceCtr> self, std::string ip, float delay, int overTime) {
    auto& engine = engine::Engine::Current();
    auto resolution = engine.Resolver().Resolve(ip);
    // Awaitables holding closures are named: the compiler mishandles such temporaries.
    engine::WaitUntil resolved([resolution] { return resolution->IsDone(); });
    co_await resolved;
    const std::vector<std::string> found = resolution->Addresses();
    if (found.empty()) co_return;  // nothing to ping: the monitor ends without a report
    const std::string address = found.front();
    while (true) {
        if (Reachability() == 0) {
            self->netStatus = 0;
            self->pingNum = -1;
            if (self->onChangePing) self->onChangePing(0, -1);
            co_await engine::NextFrame{};
        }
        auto ping = engine::Engine::Current().GetPinger().Start(address);
        const std::int64_t start = NowMs();
        engine::WaitUntil answered([&] { return ping->IsDone() || NowMs() - start >= overTime; });
        co_await answered;
        self->netStatus = Reachability();
        self->pingNum = ping->IsDone() && ping->Time() >= 0 ? ping->Time() : -1;
        ping.reset();
        if (self->onChangePing) self->onChangePing(self->netStatus, self->pingNum);
        co_await engine::WaitForRealSeconds(delay);
    }
}

engine::Routine BatteryLoop(std::shared_ptr<PDeviceCtr> self, float delay) {
    while (true) {
        if (self->onChangeBattery) {
            const auto& device = engine::Engine::Current().Device();
            self->onChangeBattery(device.batteryStatus,
                                  base::FormatRoundTrip(PDeviceCtr::RoundLevel(device.batteryLevel)));
        }
        co_await engine::WaitForRealSeconds(delay);
    }
}

engine::Routine SingleLoop(std::shared_ptr<engine::Ping> p, std::int64_t t,
                           PDeviceCtr::PingResultCb callback) {
    if (!p) {  // nothing to wait for: no answer
        if (callback) callback(-1, std::string());
        co_return;
    }
    engine::WaitUntil answered([&] { return p->IsDone() || NowMs() - t >= kSingleLimitMs; });
    co_await answered;
    // A ping that ended in failure is no answer, however fast it failed.
    const int result = p->IsDone() && p->Time() >= 0 ? static_cast<int>(NowMs() - t) : -1;
    const std::string ip = p->Address();
    p.reset();
    if (callback) callback(result, ip);
}

}  // namespace

double PDeviceCtr::RoundLevel(float level) {
    return std::nearbyint(static_cast<double>(level) * 100.0) / 100.0;
}

engine::Routine PDeviceCtr::Ping(std::string ip, float delay, int overTime) {
    return PingLoop(std::static_pointer_cast<PDeviceCtr>(shared_from_this()), std::move(ip), delay, overTime);
}

engine::Routine PDeviceCtr::Battery(float delay) {
    return BatteryLoop(std::static_pointer_cast<PDeviceCtr>(shared_from_this()), delay);
}

engine::Routine PDeviceCtr::PingSingleEnum(std::shared_ptr<engine::Ping> p, std::int64_t t,
                                           PingResultCb callback) {
    return SingleLoop(std::move(p), t, std::move(callback));
}

void PDeviceCtr::PingStart(const std::string& ip, const base::Value& luaSrc, float delay, int overTime) {
    TakeEntry(luaSrc, "onChangePing", onChangePing);
    if (auto ctr = Routines()) pingCrtId = ctr->StartCRT(Ping(ip, delay, overTime), pingCrtId);
}

void PDeviceCtr::PingStop() {
    if (pingCrtId != 0) {
        if (auto ctr = Routines()) ctr->StopCRT(pingCrtId, true);
        pingCrtId = 0;
    }
    onChangePing = nullptr;
}

void PDeviceCtr::PingSingle(const std::string& ip, PingResultCb callback) {
    if (Reachability() == 0) {
        if (callback) callback(-1, ip);
        return;
    }
    auto p = engine::Engine::Current().GetPinger().Start(ip);
    const std::int64_t t = NowMs();
    if (auto ctr = Routines()) ctr->StartCRT(PingSingleEnum(std::move(p), t, std::move(callback)));
}

void PDeviceCtr::PingMulti(const std::vector<std::string>& ips, PingMultiCb callback) {
    struct Choice {
        int idx = -1;
        int pingMin = -1;
        std::size_t curNum = 0;
    };
    auto choice = std::make_shared<Choice>();
    choice->curNum = ips.size();
    if (ips.empty()) return;
    auto result = [choice, ips, callback](int ping, const std::string& ip) {
        if (choice->idx == -1 || (ping >= 1 && (choice->pingMin < 1 || ping < choice->pingMin))) {
            choice->idx = static_cast<int>(std::find(ips.begin(), ips.end(), ip) - ips.begin());
            choice->pingMin = ping;
        }
        if (--choice->curNum == 0 && callback) callback(choice->idx, choice->pingMin);
    };
    for (const std::string& ip : ips) PingSingle(ip, result);
}

void PDeviceCtr::BatteryStart(const base::Value& luaSrc, float delay) {
    TakeEntry(luaSrc, "onChangeBattery", onChangeBattery);
    if (auto ctr = Routines()) batteryCrtId = ctr->StartCRT(Battery(delay), batteryCrtId);
}

void PDeviceCtr::BatteryStop() {
    if (batteryCrtId != 0) {
        if (auto ctr = Routines()) ctr->StopCRT(batteryCrtId, true);
        batteryCrtId = 0;
    }
    onChangeBattery = nullptr;
}

double PDeviceCtr::GetBatteryLevel() {
    batteryLevel = static_cast<float>(RoundLevel(engine::Engine::Current().Device().batteryLevel));
    return batteryLevel;
}

int PDeviceCtr::GetBatteryStatus() {
    return engine::Engine::Current().Device().batteryStatus;
}

void PDeviceCtr::FpsStart(float fpsDt) {
    FpsStop();
    // A new meter starts counting from zero, not from frames a stopped one left behind.
    fpsFrames = 0;
    fpsTimeStart = static_cast<float>(engine::GetTime().realSinceStart);
    auto ctr = Routines();
    if (!ctr) return;
    std::weak_ptr<PDeviceCtr> weak = std::static_pointer_cast<PDeviceCtr>(shared_from_this());
    fpsUpdateId = ctr->ScheduleUpdate(
        [weak, fpsDt](float, std::uint32_t) {
            auto self = weak.lock();
            if (!self) return;
            ++self->fpsFrames;
            const float now = static_cast<float>(engine::GetTime().realSinceStart);
            const float elapsed = now - self->fpsTimeStart;
            if (elapsed < fpsDt || elapsed <= 0) return;
            self->fps = static_cast<int>(std::nearbyint(self->fpsFrames / static_cast<double>(elapsed)));
            self->fpsFrames = 0;
            self->fpsTimeStart = now;
        },
        1, 0,
        [weak](std::uint32_t, std::uint32_t) {
            if (auto self = weak.lock()) self->fpsUpdateId = 0;
        });
}

void PDeviceCtr::FpsStop() {
    if (fpsUpdateId == 0) return;
    const std::uint32_t id = fpsUpdateId;
    fpsUpdateId = 0;
    if (auto ctr = Routines()) ctr->UnscheduleUpdate(id, 1);
}

bool PDeviceCtr::CheckPortEnable(const std::string& ip, int port, float timeout) {
    sockaddr_in to{};
    if (inet_pton(AF_INET, ip.c_str(), &to.sin_addr) != 1) {
        in6_addr v6{};
        if (inet_pton(AF_INET6, ip.c_str(), &v6) == 1) return false;  // an IPv4 socket cannot reach it
        throw std::invalid_argument("CheckPortEnable: '" + ip + "' is not an IP address");
    }
    if (port < 0 || port > 65535) return false;
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool established = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        established = true;
    } else if (errno == EINPROGRESS) {
        const double ms =
            std::clamp(static_cast<double>(timeout) * 1000.0, 0.0, static_cast<double>(INT_MAX));
        pollfd p{fd, POLLOUT, 0};
        int r;
        do r = poll(&p, 1, static_cast<int>(ms));
        while (r < 0 && errno == EINTR);
        int err = 0;
        socklen_t len = sizeof err;
        // A refusal also completes the attempt; only an established connection counts.
        established = r > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    close(fd);
    return established;
}

std::string PDeviceCtr::GetLocalServer() {
    auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true);
    std::string zone = prefs ? prefs->GetData(MPlayerPrefs::LocalServerZone).value_or("") : std::string();
    const float offset = static_cast<float>(PTimeCtr::GetTimeZoneOffset() / 3600.0);
    const std::string hours = base::FormatFloat(offset);
    if (zone.empty()) {
        zone = offset >= 5 && offset <= 12 ? "asia" : "us";
        PDebug::Log("GetLocalServer new timeZone:" + hours + ",serverZone:" + zone);
        if (prefs) prefs->SetData(MPlayerPrefs::LocalServerZone, zone);
    }
    PDebug::Log("GetLocalServer timeZone:" + hours + ",serverZone:" + zone);
    return zone;
}

void PDeviceCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    onChangePing = nullptr;
    onChangeBattery = nullptr;
}

void RegisterDeviceTypes() {
    using D = PDeviceCtr;
    auto routine = [](engine::Routine r) { return std::make_shared<PRoutineObj>(std::move(r)); };
    base::ClassBuilder<D>("PModule.PDeviceCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Field("netStatus", &D::netStatus)
        .Field("pingNum", &D::pingNum)
        .Field("pingCrtId", &D::pingCrtId)
        .Field("onChangePing", &D::onChangePing)
        .Field("batteryLevel", &D::batteryLevel)
        .Field("batteryCrtId", &D::batteryCrtId)
        .Field("onChangeBattery", &D::onChangeBattery)
        .Field("fpsUpdateId", &D::fpsUpdateId)
        .Field("fpsTimeStart", &D::fpsTimeStart)
        .Field("fpsFrames", &D::fpsFrames)
        .Field("fps", &D::fps)
        .Method("PingStart", &D::PingStart, {base::Value(), 1.0f, 1000})
        .Params({"ip", "luaSrc", "delay", "overTime"})
        .Method("PingStop", &D::PingStop)
        .Params({})
        .Method("GetNetStatus", &D::GetNetStatus)
        .Params({})
        .Method("GetPingNum", &D::GetPingNum)
        .Params({})
        .Method("PingSingle", &D::PingSingle)
        .Params({"ip", "callback"})
        .Method("PingMulti", &D::PingMulti)
        .Params({"ips", "callback"})
        .Method("BatteryStart", &D::BatteryStart)
        .Params({"luaSrc", "delay"})
        .Method("BatteryStop", &D::BatteryStop)
        .Params({})
        .Method("GetBatteryLevel", &D::GetBatteryLevel)
        .Params({})
        .Method("GetBatteryStatus", &D::GetBatteryStatus)
        .Params({})
        .Method("FpsStart", &D::FpsStart)
        .Params({"fpsDt"})
        .Method("FpsStop", &D::FpsStop)
        .Params({})
        .Method("GetFps", &D::GetFps)
        .Params({})
        .Method("CheckPortEnable", &D::CheckPortEnable)
        .Params({"ip", "port", "timeout"})
        .Method("GetLocalServer", &D::GetLocalServer)
        .Params({})
        .Method("Ping", [routine](D& d, std::string ip, float delay,
                                  int overTime) { return routine(d.Ping(std::move(ip), delay, overTime)); })
        .Params({"ip", "delay", "overTime"})
        .Method("Battery", [routine](D& d, float delay) { return routine(d.Battery(delay)); })
        .Params({"delay"})
        .Method("PingSingleEnum",
                [routine](D& d, std::shared_ptr<engine::Ping> p, std::int64_t t, D::PingResultCb callback) {
                    return routine(d.PingSingleEnum(std::move(p), t, std::move(callback)));
                })
        .Params({"p", "t", "callback"})
        .Method("OnDestroySlt", &D::OnDestroySlt)
        .Params({});
}

}  // namespace PModule
