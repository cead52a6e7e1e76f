#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/object/Node.h"
#include "engine/ui/Graphic.h"

namespace PModule {

class PMLangBdl;

// The languages the game ships: platform language number to language key.
class MLangCfg {
public:
    static const std::map<std::int32_t, std::string>& Langs();
    static const std::string* KeyOf(std::int32_t id);
};

// Localisation: the current language, the framework's own text tables (text assets named by
// the language key followed by the list name, JSON objects of texts), the scripts' texts asked
// for through the event bus, localised resource names and the setters that put them on nodes.
// `resType` chooses the source: 1 the scripts only, 2 the inner tables only, anything else the
// inner table first and the scripts when it gives nothing. Main thread only.
class PMLangCtr : public PSlt {
public:
    using TextTable = std::unordered_map<std::string, std::string>;
    using TextTablePtr = std::shared_ptr<const TextTable>;
    using Strings = std::vector<std::string>;

    static constexpr const char* kPrefKey = "ui_setting_languageid";
    static constexpr std::int32_t kFallbackId = 10;
    static constexpr const char* kFallbackKey = "EN";

    std::string langKey;
    std::int32_t langId = 0;
    // Inner tables by list name; null for a list whose table could not be loaded.
    std::unordered_map<std::string, TextTablePtr> localData;
    // The two reply slots handed to the scripts' listeners: a text or key, a language id.
    base::ListPtr replyBox = base::MakeList({base::Value(), base::Value()});

    void OnInitSlt() override;
    void OnDestroySlt() override;

    // ---- language ----
    void InitLang();
    void ChangeLangId(std::int32_t langId1, const std::string& langKey1);
    std::string GetLangKey(int resType);
    std::string GetLangKeyOuter();
    std::int32_t GetLangId(int resType);
    std::string GetLangIdOuter();

    // ---- texts ----
    std::string GetText(const std::string& listName, const std::string& id, int resType,
                        const Strings& args = {});
    std::string GetTextInner(const std::string& listName, const std::string& id, const Strings& args = {});
    std::string GetTextOuter(const std::string& listName, const std::string& id, const Strings& args = {});
    TextTablePtr GetLocalData(const std::string& listName);
    std::string GetTextSplit(const std::string& str, int resType = 2);
    std::string GetTextSplitByArgs(const std::string& str, int resType, const Strings& args);
    std::vector<std::string> GetLoginTips(const std::string& fileName);
    // The scripts' request text: list "@" id, then "@" and the arguments joined with "@".
    static std::string RequestString(const std::string& listName, const std::string& id, const Strings& args);

    // ---- setters ----
    bool ChangeText(engine::Node* tr, const std::string& nodeName, const std::string& listName,
                    const std::string& id, int resType = 3, const Strings& args = {});
    bool ChangeTextTmp(engine::Node* tr, const std::string& nodeName, const std::string& listName,
                       const std::string& id, int resType = 3, const Strings& args = {});
    bool ChangeTextSplit(engine::Node* tr, const std::string& nodeName, const std::string& str,
                         int resType = 2);
    bool ChangeTextSplitByArgs(engine::Node* tr, const std::string& str, int resType, const Strings& args);
    void ChangeImage(engine::Image* img, const std::string& fileName, int resType = 3,
                     const std::string& suffix = "", bool resize = true);
    void ChangeImage(engine::Node* tr, const std::string& nodeName, const std::string& fileName,
                     int resType = 3, const std::string& suffix = "", bool resize = true);
    void ChangeBtnImg(engine::Node* tr, const std::string& nodeName, const std::string& imgName1,
                      const std::string& imgName2 = "", const std::string& imgName3 = "", int resType = 3,
                      const std::string& suffix = "");
    void ChangeAudio(engine::Node* tr, const std::string& nodeName, const std::string& audioName,
                     int resType = 2);
    std::string GetResName(const std::string& resName, int resType = 2);

    // ---- per-node bindings of open panels ----
    std::shared_ptr<PMLangBdl> GetMLangBdl(const std::string& pnlName, const std::string& nodeName);
    bool Bind2MLangBdl(PMLangBdl* bdl, const std::string& itemName, engine::Node* tr);
    bool Bind2MLangBdl(const std::string& pnlName, const std::string& nodeName, const std::string& itemName,
                       engine::Node* tr);

private:
    // Posts a request and reads slot `slot` back as text; a listener that raises gives "" and the
    // line `errorPrefix` + what it raised.
    std::string Ask(const std::string& eventName, const base::Args& args, std::size_t slot,
                    const char* errorPrefix);
    static TextTablePtr ParseTable(const std::string& listName, const std::string& json);

    // The request list text requests reuse, and how deep requests are nested in listeners.
    base::ListPtr askArgs_ = base::MakeList({});
    int asking_ = 0;
};

}  // namespace PModule
