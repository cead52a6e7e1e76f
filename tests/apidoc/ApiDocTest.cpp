#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ApiDoc.h"
#include "support/World.h"

namespace {

std::string Source() {
    const char* s = std::getenv("PM_SOURCE_DIR");
    return s ? s : ".";
}

// The committed reference is what the registry gives: a change to a registration without the
// regenerated documents fails here.
TEST(ApiDoc, TheCommittedReferenceIsWhatTheRegistryGives) {
    const auto docs = apidoc::Generate();
    ASSERT_TRUE(docs.count("lua-api.md"));
    ASSERT_TRUE(docs.count("lua-types/PModule.lua"));
    for (const auto& [path, text] : docs) {
        const std::string committed = Source() + "/docs/" + path;
        ASSERT_TRUE(std::filesystem::exists(committed))
            << "docs/" << path << " is missing: run `make api-docs` to regenerate the Lua API reference";
        EXPECT_TRUE(test::ReadFile(committed) == text)
            << "docs/" << path << " differs from the type registry: run `make api-docs` to regenerate it";
    }
    for (const auto& e : std::filesystem::directory_iterator(Source() + "/docs/lua-types"))
        EXPECT_TRUE(docs.count("lua-types/" + e.path().filename().string()))
            << e.path() << " names a module the registry does not have: run `make api-docs`";
}

TEST(ApiDoc, EveryKindOfMemberIsThere) {
    const auto docs = apidoc::Generate();
    const std::string& page = docs.at("lua-api.md");
    auto has = [&](const std::string& part) { EXPECT_NE(page.find(part), std::string::npos) << part; };
    // A singleton and how to reach it, its methods with parameter names and defaults.
    has("### PModule.PCoroutineCtr\n\nSingleton controller on a node of its own");
    has("`PSltCtr.Slt(\"PCoroutineCtr\", true)`");
    has("- `Slt(tp: string, emptyCreate: boolean = true) -> any`");
    // Statics apart from the methods of an object, properties, enumerations, generic methods.
    has("Static methods (`PSys.Name(...)`):\n\n");
    has("- `Quit()`");
    has("### PDebuger.DebugLevel\n\nEnumeration");
    has("- `Warning = 2`");
    has("- `errNum: integer` (read-only)");
    has("Generic methods (not called directly");
    const std::string& stubs = docs.at("lua-types/PModule.lua");
    EXPECT_EQ(stubs.rfind("---@meta\n", 0), 0u);
    EXPECT_NE(stubs.find("---@class PModule.PCoroutineCtr: PModule.PSltMono\n"), std::string::npos);
    EXPECT_NE(stubs.find("PCoroutineCtr = PModule.PCoroutineCtr\n"), std::string::npos);
    EXPECT_NE(stubs.find("---@param emptyCreate? boolean default true\n"), std::string::npos);
}

}  // namespace
