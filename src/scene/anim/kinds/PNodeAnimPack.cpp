/*
 * Runs small text commands taken from per-record queues of lines. Each PlayAnim call takes the
 * next line of the current record; RunLine splits it at "|", RunCommand reads the type and
 * Dispatch either postpones the command or calls its method. A postponed command comes back
 * through Dispatch with its delay cleared. Types without a method here go to one handler shared by
 * all packs. Buttons and the notify command report back through Notify, which adds the number of
 * the line played last.
 */
#include "scene/anim/kinds/PNodeAnimPack.h"

#include "core/NotifyKey.h"
#include "core/PCoroutineCtr.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/anim/Particles.h"
#include "engine/object/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "res/manager/PResCtr.h"
#include "scene/anim/PAnimCtr.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/PButton.h"

namespace PModule {

using engine::Node;
using engine::Vector2;

namespace {

// A function-local static is built on first use, so setting the handler during static
// initialisation does not depend on the order of source files.
PNodeAnimPack::MediaHandler& Media() {
    static PNodeAnimPack::MediaHandler handler;
    return handler;
}

// The command type of field 0: "1" to "17" exactly, else 0.
int CommandType(const std::string& s) {
    // "12" gives 1 * 10 + 2 = 12; "18" is read but is above 17, and "07" fails on its first
    // character, so both give 0.
    if (s.empty() || s.size() > 2 || s[0] < '1' || s[0] > '9') return 0;
    int v = s[0] - '0';
    if (s.size() == 2) {
        if (s[1] < '0' || s[1] > '9') return 0;
        v = v * 10 + (s[1] - '0');
    }
    return v <= 17 ? v : 0;
}

// The least number of fields of each command of this kind (0: no minimum of its own).
std::size_t MinFields(int type) {
    // The counts include the type and the delay field, so 3 means one argument of the command's
    // own.
    switch (type) {
        case 1:
        case 4:
        case 7:
            return 3;
        case 2:
        case 5:
        case 6:
        case 16:
            return 4;
        case 3:
            return 5;
        default:
            return 2;
    }
}

// Points into `f`, so the result must not outlive the field list.
const std::string* At(const PNodeAnimPack::Strings& f, std::size_t i) {
    return i < f.size() ? &f[i] : nullptr;
}

}  // namespace

void PNodeAnimPack::SetMediaHandler(MediaHandler handler) {
    // Replaces the handler set before; an empty one makes Dispatch drop the types it would have
    // received.
    Media() = std::move(handler);
}

// Returned as a shared pointer so that the record outlives a command that changes `configs`. An
// empty slot gives null, like an index out of range.
std::shared_ptr<PNodeAnimPackItem> PNodeAnimPack::Record(std::int32_t idx) const {
    if (idx < 0 || static_cast<std::size_t>(idx) >= configs.size()) return nullptr;
    return configs[static_cast<std::size_t>(idx)];
}

// ---- stepping through queues ----

void PNodeAnimPack::PlayAnim() {
    auto r = Record(animIdx);
    if (!r) return;
    const std::int32_t i = r->argsQueueIdx;
    // A negative position counts as used up, like one past the end.
    if (i < 0 || static_cast<std::size_t>(i) >= r->argsQueue.size()) return;
    // The position moves on before the line runs: a command may set a new queue and position,
    // which a later write would overwrite. A queue of three lines ends at position 3, and further
    // calls do nothing until it is rewound or replaced.
    r->argsQueueIdx = i + 1;
    playedLineIdx = i;
    RunLine(r->argsQueue[static_cast<std::size_t>(i)]);
}

void PNodeAnimPack::PlayAnimByCfgIdx(std::int32_t cfgIdx, std::int32_t idx) {
    auto r = Record(cfgIdx);
    if (!r) return;
    // -1 stands for the record's current position. Another index jumps there, and the queue goes
    // on from the line after it.
    if (idx == -1) idx = r->argsQueueIdx;
    if (idx < 0 || static_cast<std::size_t>(idx) >= r->argsQueue.size()) return;
    r->argsQueueIdx = idx + 1;
    playedLineIdx = idx;
    RunLine(r->argsQueue[static_cast<std::size_t>(idx)]);
}

void PNodeAnimPack::PlayAnimByCfg(const std::string& cfg) {
    // Runs outside the queues: no position moves, and Notify still reports the queue line played
    // before.
    RunLine(cfg);
}

void PNodeAnimPack::SetNodeAnimPlayPackIdx(std::int32_t cfgIdx, std::int32_t idx) {
    auto r = Record(cfgIdx);
    if (!r) return;
    if (idx == -1) idx = r->argsQueueIdx;
    if (idx < 0 || static_cast<std::size_t>(idx) >= r->argsQueue.size()) return;
    // Marks line `idx` as passed without running it, so the next PlayAnim on this record plays idx
    // + 1. `playedLineIdx` keeps its value.
    r->argsQueueIdx = idx + 1;
}

std::int32_t PNodeAnimPack::GetPlayAnimIdx(std::int32_t cfgIdx) const {
    auto r = Record(cfgIdx);
    if (!r) return -1;
    const std::int32_t i = r->argsQueueIdx;
    // -1 means that nothing is left to play, just as for a missing record.
    return i >= 0 && static_cast<std::size_t>(i) < r->argsQueue.size() ? i : -1;
}

std::int32_t PNodeAnimPack::SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t,
                                         std::int32_t queueIdx) {
    auto r = Record(idx1);
    if (!r) return 0;
    r->argsQueue = d;
    // Stored unchecked: a start outside the queue makes it count as used up.
    r->argsQueueIdx = queueIdx;
    // One length for the whole pack, that of the queue set last on whichever record; Notify sends
    // it.
    queueLength = static_cast<std::int32_t>(d.size());
    return queueLength;
}

std::int32_t PNodeAnimPack::SetArgsQueue(const std::string& d, std::int32_t idx1, std::int32_t,
                                         std::int32_t queueIdx) {
    // Empty parts count as lines, so "" makes a queue of one line and "a;" one of two.
    return SetArgsQueue(Split(d, ';'), idx1, 0, queueIdx);
}

void PNodeAnimPack::Reset() {
    // Only rewinds the queues; their lines stay.
    for (const auto& r : configs)
        if (r) r->argsQueueIdx = 0;
    PNodeAnimBase<>::Reset();
}

void PNodeAnimPack::RunLine(const std::string& line) {
    // The line is copied: a command may replace the queue it came from, or destroy the pack.
    auto self = SharedAs<PNodeAnimPack>();
    // Split makes the copies before the first command runs, and `line` is not read after this.
    const Strings commands = Split(line, '|');
    for (const auto& cmd : commands) {
        if (!IsLive()) return;
        RunCommand(cmd);
    }
}

// ---- commands and their delay ----

void PNodeAnimPack::RunCommand(const std::string& cmd) {
    Strings fields;
    const int type = CommandType(GetConfigStart(cmd, fields));
    if (type == 0) return;
    // Taken out before Dispatch because its field 1 is a list of keys, not a delay: "a@b" cancels
    // the commands waiting under a and under b. A cancel therefore cannot be delayed itself.
    if (type == 14) {
        if (fields.size() < 2) {
            CancelAllDelayed();
            return;
        }
        for (const auto& key : Split(fields[1], '@')) CancelDelayedByKey(key);
        return;
    }
    Dispatch(type, std::move(fields));
}

void PNodeAnimPack::Dispatch(int type, Strings fields) {
    if (fields.size() < 2) return;
    // The delay is looked at before the field count, so a command with too few fields is still
    // waited for and dropped only when it comes back.
    if (TryDelayCommand(fields, type)) return;
    if (fields.size() < MinFields(type)) return;
    switch (type) {
        case 1:
            NodeTransform(fields);
            break;
        case 2:
            LinePoints(fields);
            break;
        case 3:
            InitConfigPrefab(fields);
            break;
        case 4:
            RmvConfigPrefab(fields);
            break;
        case 5:
            AreaButton(fields, true);
            break;
        case 6:
            AreaButton(fields, false);
            break;
        case 7:
            Notify(fields[2]);
            break;
        case 16:
            PlainButton(fields);
            break;
        default:
            // The handler can count on two fields only; it has to check for more itself.
            if (Media()) Media()(*this, type, fields);
            break;
    }
}

// True means that the command is not to be run now; false lets Dispatch go on at once.
bool PNodeAnimPack::TryDelayCommand(Strings& fields, int type) {
    if (fields[1] == "0") return false;
    const Strings parts = Split(fields[1], '@');
    float d = 0;
    if (!ParseFloat(parts[0], d)) return false;
    // Cleared before the callbacks copy `fields`, so the second Dispatch runs the command instead
    // of delaying it again. "1.5@intro" waits 1.5 under the key intro and returns with "0" here.
    // Only the exact text "0" skips the scheduler; "0@intro" is scheduled with a delay of 0.
    fields[1].assign(1, '0');
    std::weak_ptr<PNodeAnimPack> weak = SharedAs<PNodeAnimPack>();
    if (d < 0) {
        // Without a node path and a clip there is nothing to wait for: run now.
        if (parts.size() < 3) return false;
        // The path inside this field uses "$" between its names, because "@" already separates the
        // field's own parts, as in "-1@Main$Box@open".
        Node* node = GetNode(parts[1], nullptr, 0, 0, '$');
        // Returning true without an entry in `delayedCmdKeys` means that a cancel command does not
        // reach this wait.
        if (!node) return false;
        // The binding stays on the clip's node; once the pack is gone it does nothing.
        PAnimCtr::BindFrameEvtEnd(node, parts[2], "evt_end", [weak, type, fields](std::string, std::string) {
            auto pack = weak.lock();
            if (pack && pack->IsLive()) pack->Dispatch(type, fields);
        });
        return true;
    }
    auto crt = PSltCtr::Slt<PCoroutineCtr>(true);
    if (!crt) return true;
    const std::uint32_t id = crt->ScheduleOnce(
        d,
        [weak, type, fields](std::uint32_t) {
            auto pack = weak.lock();
            if (pack && pack->IsLive()) pack->Dispatch(type, fields);
        },
        0,
        [weak](std::uint32_t sid, std::uint32_t isNormalEnd) {
            // Only a normal end removes the entry here; the cancel methods remove theirs
            // themselves.
            if (isNormalEnd != 1) return;
            if (auto pack = weak.lock()) pack->delayedCmdKeys.erase(sid);
        });
    // A delay without a key is stored under the empty string, so it is cancelled by an empty key
    // or together with all others.
    if (id != 0) delayedCmdKeys[id] = parts.size() > 1 ? parts[1] : std::string();
    return true;
}

void PNodeAnimPack::CancelDelayedByKey(const std::string& key) {
    // Several commands may wait under one key. Their ids are collected first, because the loop
    // below erases from the map.
    std::vector<std::uint32_t> ids;
    for (const auto& [id, k] : delayedCmdKeys)
        if (k == key) ids.push_back(id);
    auto crt = PSltCtr::Slt<PCoroutineCtr>(false);
    for (std::uint32_t id : ids) {
        if (crt) crt->Unschedule(id, true);
        delayedCmdKeys.erase(id);
    }
}

void PNodeAnimPack::CancelAllDelayed() {
    // Works on a copy of the ids, so the map is not being walked while callbacks are unscheduled.
    std::vector<std::uint32_t> ids;
    for (const auto& [id, k] : delayedCmdKeys) ids.push_back(id);
    auto crt = PSltCtr::Slt<PCoroutineCtr>(false);
    for (std::uint32_t id : ids)
        if (crt) crt->Unschedule(id, true);
    delayedCmdKeys.clear();
}

void PNodeAnimPack::Notify(const std::string& name, const base::Value* extra) {
    auto bus = PSltCtr::Slt<PNotifyCtr>(true);
    if (!bus) return;
    // Receivers read the arguments by position: name, line number from 1, queue length, instance
    // id, then the optional extra. The first of three lines is sent as 1 and 3.
    auto args = base::MakeArgs({name, playedLineIdx + 1, queueLength, instanceId});
    if (extra) args->push_back(*extra);
    bus->SendNotifyByArgs(NotifyKey::ui_animpack_event, args);
}

void PNodeAnimPack::AddAudioId(const std::string& key, std::uint32_t id) {
    // An id of 0 or an empty key is not recorded; the ids listed here are the ones DestroyKind
    // stops.
    if (id == 0 || key.empty()) return;
    if (!audioIdsByKey) audioIdsByKey = std::make_shared<AudioIds>();
    (*audioIdsByKey)[key].push_back(id);
}

void PNodeAnimPack::DestroyKind() {
    if (audioIdsByKey) {
        // The list leaves the member before any sound is stopped, so code called from StopEff
        // cannot change the map being walked.
        auto ids = std::move(audioIdsByKey);
        audioIdsByKey = nullptr;
        if (auto audio = PSltCtr::Slt<PAudioCtr>(false))
            for (const auto& [key, list] : *ids)
                for (std::uint32_t id : list) audio->StopEff(id);
    }
    CancelAllDelayed();
}

// ---- node commands ----

void PNodeAnimPack::NodeTransform(const Strings& f) {
    Node* t = GetNode(f[2]);
    if (!t) return;
    InitConfigPos(f, t, 3);
    InitConfigScale(f, t, 4);
    InitConfigVisible(f, t, 5);
    InitConfigRotation(f, t, 6);
    // Field 7 is used only on a node with a RectTransform; other nodes keep their size.
    if (auto rt = t->GetComponent<engine::RectTransform>()) InitConfigSize(f, rt.get(), 7);
}

void PNodeAnimPack::LinePoints(const Strings& f) {
    auto line = GetTargerCpnt<engine::Polyline>(f[2]);
    if (!line) return;
    for (std::size_t k = 3; k < f.size(); ++k) {
        // Only the first "@" splits: "2@Main@Box" sets point 2 from the text "Main@Box". A field
        // without "@" or without a number before it is skipped, and the later ones still apply.
        const std::size_t at = f[k].find('@');
        std::int32_t i = 0;
        if (at == std::string::npos || !ParseInt(std::string_view(f[k]).substr(0, at), i)) continue;
        // The point is what follows the index's "@", however the index was written.
        const std::string pos = f[k].substr(at + 1);
        Vector2 p;
        if (pos.empty() || !GetConfigPosSelf({}, line->GetNode(), 0, p, pos)) continue;
        line->SetPosition(i, {p.x, p.y, 0});
    }
}

void PNodeAnimPack::InitConfigPrefab(const Strings& f) {
    if (f.size() < 5) return;
    Node* parent = GetNode(f[2]);
    if (!parent) return;
    // Shared by the kept and the new child, so both get the same settings. Field 7 is left out
    // because it is the recreate flag read below.
    auto apply = [&f](Node* n) {
        InitConfigPos(f, n, 5);
        InitConfigScale(f, n, 6);
        InitConfigRotation(f, n, 8);
        if (auto rt = n->GetComponent<engine::RectTransform>()) InitConfigSize(f, rt.get(), 9);
    };
    // A child of this name is reused unless field 7 is exactly "1". The prefab in field 4 is then
    // not loaded, even when it differs from the one the child was made from.
    if (Node* child = parent->Find(f[3])) {
        const std::string* recreate = At(f, 7);
        if (!recreate || *recreate != "1") {
            apply(child);
            return;
        }
        // Destroyed at once, so the old child does not remain beside the new one under the same
        // name.
        engine::DestroyImmediate(child);
    }
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res) return;
    auto made = res->LoadPrefab(f[4], 3, parent);
    if (!made) return;
    // The name is what Find looks for, so running the command again meets this child instead of
    // adding another.
    made->SetName(f[3]);
    apply(made.get());
}

void PNodeAnimPack::RmvConfigPrefab(const Strings& f) {
    if (f.size() < 3) return;
    Node* n = GetNode(f[2]);
    if (!n) return;
    // "1" leaves the removal to Destroy; any other value or a missing field removes the node
    // immediately.
    const std::string* late = At(f, 3);
    if (late && *late == "1")
        engine::Destroy(n);
    else
        engine::DestroyImmediate(n);
}

// ---- buttons ----

void PNodeAnimPack::AreaButton(const Strings& f, bool passThrough) {
    auto button = GetTargerCpnt<PButton>(f[2]);
    if (!button) return;
    Node* node = button->GetNode();
    std::string sound;
    // Field 9 names the sound, and "0" stands for none.
    if (f.size() >= 10 && f[9] != "0") sound = f[9];
    PUICtr::BtnExtCb callback;
    std::shared_ptr<PButtonConfig> config;
    // An empty name still reaches BindBtnExt below, with an empty callback and no config.
    if (!f[3].empty()) {
        std::int32_t mask = 0;
        // The mask counts only for the pass-through form and only if field 10 is an integer;
        // otherwise the fixed set of events in the callback applies.
        bool masked = passThrough && f.size() >= 11 && ParseInt(f[10], mask);
        if (masked) {
            config = std::make_shared<PButtonConfig>();
            config->pButtonType = mask;
            config->dragDirection = 3;
            config->longPressTime = 1;
            config->dragDistance = 5;
        }
        // Button and pack are held weakly, because the binding may outlast either of them.
        std::weak_ptr<PNodeAnimPack> weak = SharedAs<PNodeAnimPack>();
        engine::Ref<PButton> btnRef(button);
        const std::string name = f[3];
        callback = [weak, btnRef, name, sound, masked, mask, passThrough](
                       int e, PUICtr::NodeRef, std::shared_ptr<engine::PointerEventData>, int passIdx,
                       int touchIdx) {
            // With mask 3, events 1 and 2 pass and 4 does not. Without a mask, only 1, 2 and 8
            // pass.
            const bool accepted = masked ? (e & mask) != 0 : (e == 1 || e == 2 || e == 8);
            if (!accepted || (passThrough ? passIdx : touchIdx) < 0) return;
            PButton* b = btnRef.Get();
            if (!b) return;
            // The button stays off until `finish` runs, which keeps a second press in the same
            // frame from sending the name twice.
            b->interactable = false;
            auto crt = PSltCtr::Slt<PCoroutineCtr>(true);
            auto finish = [weak, btnRef, name, sound, e](std::uint32_t) {
                if (!sound.empty())
                    if (auto audio = PSltCtr::Slt<PAudioCtr>(true))
                        audio->PlayEff("guide", sound, false, 1, 1, nullptr, 0, 0);
                // Switched on before Notify, so a receiver that disables the button in response
                // has the last word.
                if (PButton* again = btnRef.Get()) again->interactable = true;
                if (auto pack = weak.lock()) {
                    const base::Value evt(e);
                    pack->Notify(name, &evt);
                }
            };
            // Without the routine controller there is no end of frame to wait for.
            if (!crt || crt->WaitForEndOfFrame(finish) == 0) finish(0);
        };
    }
    PUICtr::BindBtnExt(node, callback, config);
    InitConfigPos(f, node, 4);
    Vector2 size;
    if (GetConfigSize(f, 5, size))
        if (auto rt = node->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(size);
    // Old areas are removed first, so repeating the command replaces the area instead of adding
    // one. Without a size in field 7 the button ends up with none.
    button->ClearPassThroughAreas();
    button->ClearTouchAreas();
    Vector2 pos;
    GetConfigPosSelf(f, node, 6, pos);
    Vector2 area;
    if (GetConfigSize(f, 7, area)) {
        if (passThrough)
            button->AddPassThrough(pos.x, pos.y, area.x, area.y, false);
        else
            button->AddTouchArea(pos.x, pos.y, area.x, area.y, false);
    }
    engine::Color c;
    if (GetConfigColor(f, 8, c))
        if (auto img = node->GetComponent<engine::Image>()) img->SetColor(c);
}

void PNodeAnimPack::PlainButton(const Strings& f) {
    auto button = GetTargerCpnt<engine::Button>(f[2]);
    if (!button) return;
    Node* node = button->GetNode();
    std::string sound;
    // Here the sound is field 5, with "0" again meaning none.
    if (f.size() >= 6 && f[5] != "0") sound = f[5];
    if (f[3].empty()) {
        PUICtr::BindBtnExt(node, nullptr, nullptr);
    } else {
        std::weak_ptr<PNodeAnimPack> weak = SharedAs<PNodeAnimPack>();
        engine::Ref<engine::Button> btnRef(button);
        const std::string name = f[3];
        PUICtr::BindBtn(node, [weak, btnRef, name, sound](PUICtr::NodeRef) {
            engine::Button* b = btnRef.Get();
            if (!b) return;
            // Same guard as in AreaButton: off for the rest of the frame, and on again before the
            // pack is told.
            b->interactable = false;
            auto finish = [weak, btnRef, name, sound](std::uint32_t) {
                if (!sound.empty())
                    if (auto audio = PSltCtr::Slt<PAudioCtr>(true)) audio->PlayEffStatic(sound);
                if (engine::Button* again = btnRef.Get()) again->interactable = true;
                if (auto pack = weak.lock()) {
                    // The extra argument is the button's node, where AreaButton sends the event
                    // number.
                    const base::Value n(std::static_pointer_cast<base::Object>(btnRef.Shared()->NodePtr()));
                    pack->Notify(name, &n);
                }
            };
            auto crt = PSltCtr::Slt<PCoroutineCtr>(true);
            if (!crt || crt->WaitForEndOfFrame(finish) == 0) finish(0);
        });
    }
    InitConfigPos(f, node, 4);
}

}  // namespace PModule
