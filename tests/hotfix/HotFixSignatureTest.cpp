/*
 * Runs the configuration check and the update with a public key set, and checks which step refuses
 * what when a signature is absent, stale or made with another key. Each round empties the data,
 * cache and served folders, publishes and signs a tree afresh, spoils one thing and then drives
 * both steps in turn. The two results are judged apart, since a refused configuration does not
 * keep the tree from being updated. A last test installs a package from a local folder under the
 * same key setting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HotFixFixture.h"
#include "HotFixTree.h"

namespace {

namespace fs = std::filesystem;
using hftest::Contents;
using hftest::File;
using hftest::Form;
using hftest::Section;
using hftest::Tree;
using servers::hotfix::SignFile;

// With a public key in the settings, the configuration and every manifest (and the resource
// index, the other file without a digest) must carry the publisher's signature before they are
// used; what comes from the package on this machine needs none.
class HotFixSigned : public hftest::HotFixTest {
public:
    // Members are initialised before this body runs, so the key pair already exists here although
    // it is declared at the end of the class.
    HotFixSigned() { Setting("hotFixPublicKey", key.publicKey); }

    static Tree V2() {
        return Tree{
            "1.0.0.2",
            {"/a"},
            {Section{"/a", {File{"a/x.txt", "two"}, File{"a/y.lua.txt", "return 2", Form::Scrambled}}}}};
    }
    std::string Channel() { return server.Url("/hf/HotFix_Normal"); }
    std::string Published(const std::string& rel) { return Served("HotFix_Normal/" + rel); }

    struct Result {
        bool configTaken = false;
        bool updated = false;
    };
    Result Attempt() {
        Result r;
        RunToEnd(Ctr()->CheckHotFixCfg([&r](bool need, bool) { r.configTaken = need; }, nullptr, false));
        // Starts as true, so a callback that never comes counts as a failed update.
        bool error = true;
        auto h = Run(Ctr()->HotFixUpdate(
            Channel() + "/AssetManifest.txt", Data("AssetManifest.txt"), Channel(), Data(), Cache("TCDir"),
            [&error](bool, bool e) { error = e; }, true, false, std::nullopt));
        // A missing signature is asked for again, as a missing file is, once a second.
        EXPECT_TRUE(world.StepUntil([&] { return !h.IsRunning(); }, test::kRetryFlowSeconds, 1.0))
            << console.Text();
        r.updated = !error;
        return r;
    }

    servers::hotfix::SigningKey key = servers::hotfix::NewSigningKey();
};

TEST_F(HotFixSigned, OnlySignedConfigurationsAndManifestsAreUsed) {
    const auto other = servers::hotfix::NewSigningKey();
    struct Case {
        const char* name;
        std::function<void(HotFixSigned&)> spoil;
        bool configTaken, updated;
    };
    const std::vector<Case> cases = {
        {"all signed", [](HotFixSigned&) {}, true, true},
        {"the configuration unsigned", [](HotFixSigned& t) { fs::remove(t.Served("HotFixConfig.txt.sig")); },
         false, true},
        {"the configuration changed after signing",
         [](HotFixSigned& t) { t.Config("0.0.0.1", "0.0.0.1", "1.0.0.9", "1.0.0.9", "1.0.0.9"); }, false,
         true},
        {"the main manifest changed after signing",
         [](HotFixSigned& t) {
             // The added space leaves the meaning of the JSON alone but changes the signed bytes,
             // so the old signature no longer fits.
             test::WriteFile(t.Published("AssetManifest.txt"),
                             test::ReadFile(t.Published("AssetManifest.txt")) + " ");
         },
         true, false},
        {"a section manifest signed by another key",
         [&other](HotFixSigned& t) { SignFile(t.Published("a/AssetManifest.txt"), other.privateKey); }, true,
         false},
        {"the resource index unsigned", [](HotFixSigned& t) { fs::remove(t.Published("MRes.txt.sig")); },
         true, false},
        {"a setting that is no key", [](HotFixSigned& t) { t.Setting("hotFixPublicKey", "bm8ga2V5"); }, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        fs::remove_all(Cache(""));
        fs::remove_all(Served(""));
        // Set again in each round because a case may replace it. A setting that is no key makes
        // both steps refuse; it does not switch the check off.
        Setting("hotFixPublicKey", key.publicKey);
        hftest::WriteTree(V2(), Published(""), true, key.privateKey);
        Config("0.0.0.1", "0.0.0.1", "1.0.0.2", "1.0.0.2", "1.0.0.2");
        SignFile(Served("HotFixConfig.txt"), key.privateKey);
        // Spoiling comes after all the signing, so a file changed here keeps the signature of its
        // earlier bytes.
        c.spoil(*this);
        // Taken before the attempt, so that the check below compares a difference and not a total.
        const int fetched = Fetches("HotFix_Normal/a/x.txt");
        console.Clear();
        const Result r = Attempt();
        EXPECT_EQ(r.configTaken, c.configTaken) << console.Text();
        EXPECT_EQ(r.updated, c.updated) << console.Text();
        if (c.updated) {
            test::TempDir d;
            hftest::WriteTree(V2(), d.Path(), false);
            EXPECT_EQ(Contents(Data()), Contents(d.Path()));
        } else {
            EXPECT_FALSE(fs::exists(Data("AssetManifest.txt")));
            EXPECT_FALSE(fs::exists(Data("MRes.txt")));
        }
        // The index case is left out of the fetch check; for it, the absence of the installed
        // manifest and index is what counts.
        if (!c.updated && std::string(c.name) != "the resource index unsigned") {
            EXPECT_EQ(Fetches("HotFix_Normal/a/x.txt"), fetched) << "nothing is fetched on a bad manifest";
        }
    }
}

TEST_F(HotFixSigned, APackageOnThisMachineNeedsNoSignature) {
    const std::string pkg = tmp / "pkg";
    // No signing key is passed for the package, while the public key of the fixture stays set.
    hftest::WriteTree(V2(), pkg, true);
    bool need = false, error = true;
    RunToEnd(Ctr()->HotFixUpdate(
        pkg + "/AssetManifest.txt", Data("AssetManifest.txt"), pkg, Data(), Data(),
        [&](bool n, bool e) {
            need = n;
            error = e;
        },
        true, false, std::nullopt));
    EXPECT_TRUE(need);
    EXPECT_FALSE(error);
    EXPECT_EQ(test::ReadFile(Data("a/x.txt")), "two");
}

}  // namespace
