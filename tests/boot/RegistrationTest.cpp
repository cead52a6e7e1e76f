#include <gtest/gtest.h>

#include <set>

#include "base/TypeRegistry.h"
#include "boot/Boot.h"
#include "core/PSlt.h"
#include "core/PSltCtr.h"
#include "support/World.h"

namespace {

// Every singleton the registry knows by name can be made by name, as the scripts make them.
TEST(Registration, EverySingletonIsCreatableByName) {
    PModule::RegisterAllTypes();
    test::World w;
    PModule::PSltCtr::RunOnStart();
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* plain = reg.Find<PModule::PSlt>();
    const base::TypeInfo* mono = reg.Find<PModule::PSltMono>();
    int made = 0;
    for (const base::TypeInfo* t : reg.TypesOf("PModule")) {
        if (t->kind != base::TypeKind::Singleton && t->kind != base::TypeKind::NodeSingleton) continue;
        SCOPED_TRACE(t->fullName);
        EXPECT_TRUE(t->IsA(t->kind == base::TypeKind::Singleton ? plain : mono));
        auto s = PModule::PSltCtr::Slt(t->fullName);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(PModule::PSltCtr::Slt(t->shortName, false), s);
        ++made;
    }
    EXPECT_GT(made, 0);
    PModule::PSltCtr::RunOnStart();
}

// Types nested in a class (two classes' own "ETouchState") are told apart by their class.
TEST(Registration, ShortNamesOfTheFrameworkAreUnique) {
    PModule::RegisterAllTypes();
    auto& reg = base::TypeRegistry::Instance();
    std::set<std::string> seen;
    for (const base::TypeInfo* t : reg.TypesOf("PModule")) {
        const std::size_t dot = t->fullName.rfind('.');
        const bool nested = dot != std::string::npos && reg.Find(t->fullName.substr(0, dot)) != nullptr;
        EXPECT_TRUE(seen.insert(nested ? t->fullName : t->shortName).second) << t->fullName;
    }
}

// A second registration adds nothing: every method stays one overload.
TEST(Registration, RegisteringTwiceAddsNothing) {
    PModule::RegisterAllTypes();
    const base::TypeInfo* sys = base::TypeRegistry::Instance().Find("PModule.PSys");
    ASSERT_TRUE(sys);
    const std::size_t methods = sys->methods.size();
    PModule::RegisterAllTypes();
    EXPECT_EQ(sys->methods.size(), methods);
    EXPECT_EQ(sys->FindMethods("ForceCrash", base::Bind::Static | base::Bind::Public).size(), 1u);
}

}  // namespace
