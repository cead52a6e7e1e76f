#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/TypeRegistry.h"
#include "core/PSlt.h"

namespace PModule {

// The registry of singleton controllers. Every controller is asked for here by type or by name
// and created on demand. Ids 1 to 7 belong to the controllers named in MConfig::SLT_PREORITY,
// the others count from 8; destroying or restarting all walks the ids from the highest down.
class PSltCtr {
public:
    template <class T>
    static std::shared_ptr<T> Slt(bool emptyCreate = true) {
        static_assert(std::is_base_of_v<IPSlt, T>, "singletons derive from PSlt or PSltMono");
        // Type records live as long as the registry, so one look-up per class serves.
        static const base::TypeInfo* const type = base::TypeRegistry::Instance().Declare(typeid(T));
        // The last answer of this thread holds while the registry has not changed since.
        thread_local struct {
            std::uint64_t generation = 0;
            std::weak_ptr<T> found;
        } last;
        const std::uint64_t now = generation_.load(std::memory_order_acquire);
        if (last.generation == now)
            if (auto p = last.found.lock()) return p;
        if (auto found = Lookup(type)) {
            auto p = std::dynamic_pointer_cast<T>(found->AsObject());
            last.generation = now;
            last.found = p;
            return p;
        }
        if (!emptyCreate || !MayCreate()) return nullptr;
        return std::dynamic_pointer_cast<T>(CreateGuarded(type, [] { return Make<T>(); }));
    }
    // By type object; null for a type that derives from neither base.
    static std::shared_ptr<IPSlt> Slt(const base::TypeInfo* type, bool emptyCreate = true);
    // By name, resolved through the reflection helpers; a bare class name means "PModule.<name>".
    static std::shared_ptr<IPSlt> Slt(std::string_view typeName, bool emptyCreate = true);

    template <class T>
    static bool DestroySlt() {
        return DestroySlt(base::TypeRegistry::Instance().Declare(typeid(T)));
    }
    static bool DestroySlt(const base::TypeInfo* type);
    static bool DestroySlt(std::string_view typeName);

    // Tears every singleton down (highest id first) and closes creation for good.
    static void DestroySltAll();
    // Restarts every singleton (highest id first), empties the registry and reopens creation.
    static void RestartSltAll();
    // Back to the starting state: id counter, empty registry, open gate.
    static void RunOnStart();

    static bool IsCreationOpen();
    static std::size_t Count();
    // The registered controllers, lowest id first.
    static std::vector<std::shared_ptr<IPSlt>> All();

    static void RegisterTypes();

private:
    template <class T>
    static std::shared_ptr<IPSlt> Make() {
        std::shared_ptr<T> made;
        if constexpr (std::is_base_of_v<PSltMono, T>)
            made = PSltMono::CreateNew<T>();
        else
            made = PSlt::CreateNew<T>();
        return made;
    }

    static std::shared_ptr<IPSlt> Lookup(const base::TypeInfo* type);
    // Moves on with every change of the registry, under its lock.
    static inline std::atomic<std::uint64_t> generation_{1};
    static bool MayCreate();
    static std::shared_ptr<IPSlt> CreateGuarded(const base::TypeInfo* type,
                                                const std::function<std::shared_ptr<IPSlt>()>& make);
    static std::shared_ptr<IPSlt> CreateByType(const base::TypeInfo* type);
};

}  // namespace PModule
