#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"

namespace Assets::UITool {

// A known item of the development loader's tables; nothing here reads its fields.
struct PResDebugItem : base::Object {
    std::string nm;
    std::string tp;
};
using PResDebugItemPtr = std::shared_ptr<PResDebugItem>;

}  // namespace Assets::UITool

namespace PModule {

// An empty component that shares the record's short name.
class PResDebugItem : public engine::Component {};

using PResDebugTable = std::map<std::string, std::shared_ptr<Assets::UITool::PResDebugItem>>;

// The tables handed to the development loader.
struct PResDebug : base::Object {
    std::shared_ptr<PResDebugTable> resDic = std::make_shared<PResDebugTable>();
    std::shared_ptr<PResDebugTable> srcDic = std::make_shared<PResDebugTable>();
};
using PResDebugPtr = std::shared_ptr<PResDebug>;

// The development-time loader. Loading by name from the project exists only in the authoring
// tool; in the game every load looks its item up, calls back with the empty result at once and
// returns it. Resource types: 1 catalog, 2 packaged, 3 either.
class PResDebugCtr : public engine::Component {
public:
    static constexpr const char* kNodeName = "singleton_PResDebugCtr";

    // Catalog items (type 1) and packaged items (type 2); none until SetData.
    std::shared_ptr<PResDebugTable> resDic;
    std::shared_ptr<PResDebugTable> srcDic;

    using ObjectCallback = std::function<void(base::Value)>;

    // The controller; reading it when there is none makes it on a node of its own kept across
    // scene loads.
    static PResDebugCtr* Instance();
    static void SetInstance(PResDebugCtr* c);
    static void SetData(const PResDebugPtr& d);

    void InitData() {}
    std::shared_ptr<Assets::UITool::PResDebugItem> GetResItem(const std::string& fileName, int resType) const;
    bool CheckResExist(const std::string& fileName, int resType = 1) const;
    // The untyped and the typed forms: both answer the empty value (none).
    base::Value LoadRes(const std::string& fileName, const std::optional<std::string>& type, int resType = 3,
                        const std::optional<std::string>& suffix = std::nullopt,
                        const ObjectCallback& callback = {});
    template <class T>
    T LoadRes(const std::string& fileName, int resType = 3,
              const std::optional<std::string>& suffix = std::nullopt,
              const std::function<void(T)>& callback = {}) {
        (void)GetResItem(fileName, resType);
        (void)suffix;
        if (callback) callback(T{});
        return T{};
    }
    static base::Value LoadResStatic(const std::string& fileName, const std::optional<std::string>& type,
                                     int resType = 3, const std::optional<std::string>& suffix = std::nullopt,
                                     const ObjectCallback& callback = {});
    base::Value LoadPrefab(const std::string& fileName, engine::Node* parent = nullptr,
                           const ObjectCallback& callback = {});
    static base::Value LoadPrefabStatic(const std::string& fileName, engine::Node* parent = nullptr,
                                        const ObjectCallback& callback = {});
    base::Value LoadScene(const std::string& fileName, const ObjectCallback& callback = {});
    static base::Value LoadSceneStatic(const std::string& fileName, const ObjectCallback& callback = {});

    // The registered type named "engine." + typeName, else typeName itself; found types are kept,
    // misses are looked up again next time.
    static const base::TypeInfo* FindType(const std::string& typeName);
    // The working directory with a separator at the end, joined with filePath when one is
    // given. Only text: a caller that opens the result must keep it inside where it belongs.
    static std::string GetProjPath(const std::optional<std::string>& filePath = std::nullopt);

private:
    static engine::Ref<PResDebugCtr>& Slot();
};

}  // namespace PModule
