#include "core/PNotifyCtr.h"

#include <algorithm>
#include <array>

#include "base/Bind.h"
#include "core/PDebug.h"
#include "core/PNamedNodes.h"
#include "core/PSltCtr.h"
#include "core/PTimeCtr.h"
#include "core/PUtil.h"
#include "core/SystemExt.h"

namespace PModule {

std::uint32_t PNotifyCtr::AddNotify(const std::string& name, NotifyCallback callback, std::uint32_t orderId,
                                    int unique) {
    if (!callback) {
        PDebug::LogError("PNotifyCtr.AddNotify: no callback for " + name);
        return 0;
    }
    std::shared_ptr<ItemList>& slot = lists_[name];
    if (!slot) {
        slot = std::make_shared<ItemList>();
    } else if (!slot->empty()) {
        if (unique == 1) return 0;
        if (unique == 2) RemoveNotifyByName(name);
    }
    std::shared_ptr<ItemList> list = slot;

    // After a wrap-around the counter may hand out an id that is still registered; skip it.
    std::uint32_t id = ids_.AutoId();
    while (idIndex_.count(id)) id = ids_.AutoId();
    idIndex_.emplace(id, name);

    auto item = std::make_shared<PNotifyItem>();
    item->name = name;
    item->id = id;
    item->orderId = orderId == 0 ? id : orderId;
    item->callback = std::move(callback);

    auto pos = list->begin();
    for (auto it = list->end(); it != list->begin();) {
        --it;
        if ((*it)->orderId <= item->orderId) {
            pos = it + 1;
            break;
        }
    }
    list->insert(pos, std::move(item));
    return id;
}

std::uint32_t PNotifyCtr::AddNotify(const std::string& name, base::FunctionPtr callback,
                                    std::uint32_t orderId, int unique) {
    if (!callback) return AddNotify(name, NotifyCallback{}, orderId, unique);
    // The name is the same at every call: its value is made once and the arguments' array is
    // reused, except by a send nested in the callback, which gets an array of its own.
    struct Reused {
        std::array<base::Value, 3> argv;
        bool busy = false;
    };
    return AddNotify(
        name,
        [fn = std::move(callback), reused = std::make_shared<Reused>(Reused{{base::Value(name), {}, {}}})](
            const std::string& n, std::uint32_t id, const base::Args& args) {
            const base::Value& own = reused->argv[0];
            if (reused->busy || !own.IsString() || own.AsString() != n) {
                const base::Value argv[3] = {base::Value(n), base::Value(id), base::Value(args)};
                base::Call(fn, argv);
                return;
            }
            auto& argv = reused->argv;
            argv[1] = base::Value(id);
            argv[2] = base::Value(args);
            reused->busy = true;
            struct Done {
                Reused& r;
                ~Done() {
                    r.busy = false;
                    r.argv[2] = base::Value();
                }
            } done{*reused};
            base::Call(fn, argv);
        },
        orderId, unique);
}

void PNotifyCtr::SendNotify(const std::string& name, const base::Args& args) {
    auto found = lists_.find(name);
    if (found == lists_.end() || found->second->empty()) return;
    // Nothing of the bus itself is touched after the first callback: a listener may remove
    // every list, or tear the bus down.
    if (found->second->size() == 1) {
        const std::shared_ptr<PNotifyItem> item = found->second->front();
        item->callback(item->name, item->id, args);
        return;
    }
    const std::shared_ptr<ItemList> list = found->second;

    constexpr std::size_t kInline = 16;
    const std::size_t n = list->size();
    std::array<std::shared_ptr<PNotifyItem>, kInline> inlineSnap;
    std::vector<std::shared_ptr<PNotifyItem>> heapSnap;
    std::shared_ptr<PNotifyItem>* snap = inlineSnap.data();
    if (n > kInline) {
        heapSnap.assign(list->begin(), list->end());
        snap = heapSnap.data();
    } else {
        std::copy(list->begin(), list->end(), inlineSnap.begin());
    }

    for (std::size_t i = 0; i < n; ++i) {
        PNotifyItem& item = *snap[i];
        if (item.removed_) continue;
        item.callback(item.name, item.id, args);
    }
}

bool PNotifyCtr::RemoveNotify(std::uint32_t id) {
    auto idIt = idIndex_.find(id);
    if (idIt == idIndex_.end()) return false;
    auto listIt = lists_.find(idIt->second);
    if (listIt == lists_.end()) return false;
    ItemList& list = *listIt->second;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& item) { return item->id == id; });
    if (it == list.end()) return false;
    (*it)->removed_ = true;
    list.erase(it);
    idIndex_.erase(idIt);
    return true;
}

bool PNotifyCtr::RemoveNotifyByName(const std::string& name) {
    auto listIt = lists_.find(name);
    if (listIt == lists_.end()) return false;
    ItemList& list = *listIt->second;
    for (auto& item : list) {
        item->removed_ = true;
        idIndex_.erase(item->id);
    }
    list.clear();
    return true;
}

void PNotifyCtr::RemoveNotifyAll() {
    lists_.clear();
    idIndex_.clear();
}

bool PNotifyCtr::IsExistNotify(std::uint32_t id) const {
    return idIndex_.count(id) != 0;
}

void PNotifyCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    RemoveNotifyAll();
}

void PNotifyCtr::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::ClassBuilder<PNotifyItem>("PModule.PNotifyItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("name", &PNotifyItem::name)
        .Field("id", &PNotifyItem::id)
        .Field("orderId", &PNotifyItem::orderId)
        .Property("callback",
                  [](PNotifyItem& item) { return base::Conv<NotifyCallback>::To(item.callback); });

    base::ClassBuilder<PNotifyCtr>("PModule.PNotifyCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Method("AddNotify",
                [](PNotifyCtr& self, std::string name, base::FunctionPtr cb, std::uint32_t orderId,
                   int unique) { return self.AddNotify(name, std::move(cb), orderId, unique); },
                {std::int32_t{0}, std::int32_t{0}})
        .Params({"name", "callback", "orderId", "unique"})
        .Method("SendNotify",
                [](PNotifyCtr& self, std::string name, base::Args args) { self.SendNotify(name, args); },
                {base::Value()})
        .Params({"name", "args"})
        .Method("SendNotifyByArgs", [](PNotifyCtr& self, std::string name,
                                       base::Args args) { self.SendNotifyByArgs(name, args); })
        .Params({"name", "args"})
        .Method("RemoveNotify", &PNotifyCtr::RemoveNotify)
        .Params({"id"})
        .Method("RemoveNotifyByName", &PNotifyCtr::RemoveNotifyByName)
        .Params({"name"})
        .Method("RemoveNotifyAll", &PNotifyCtr::RemoveNotifyAll)
        .Method("IsExistNotify", &PNotifyCtr::IsExistNotify)
        .Params({"id"})
        .Method("OnDestroySlt", &PNotifyCtr::OnDestroySlt);

    base::ClassBuilder<NotifyKey> keys("PModule.NotifyKey", base::TypeKind::Static);
    keys.NoFactory();
    for (std::string_view key : NotifyKey::All)
        keys.StaticProperty(std::string(key), [key] { return std::string(key); });
}

void RegisterBusTimeUtilTypes() {
    PSltCtr::RegisterTypes();
    PNotifyCtr::RegisterTypes();
    PTimeCtr::RegisterTypes();
    PUtil::RegisterTypes();
    SystemExt::RegisterTypes();
    PNamedNodes::RegisterTypes();
}

}  // namespace PModule
