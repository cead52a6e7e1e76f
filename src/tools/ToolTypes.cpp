#include "tools/ToolTypes.h"

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "tools/CheckPrefabRes.h"
#include "tools/ComputeShaderTest.h"
#include "tools/Cube.h"
#include "tools/PDebugKeyCode.h"
#include "tools/PGizmosCtr.h"
#include "tools/PResDebugCtr.h"
#include "tools/PUnitHud.h"
#include "tools/PUnitTest.h"
#include "tools/PUnitTest_Anim.h"
#include "tools/TestCompression.h"
#include "tools/TestScripts.h"
#include "tools/Test_LuaCSLink.h"

namespace PModule {

namespace {

using base::Value;
using NodeRef = engine::Ref<engine::Node>;

void RegisterBench() {
    using A = PUnitTest_Anim;
    using I = PUnitTest_AnimItem;
    base::ClassBuilder<I>("PModule.PUnitTest_AnimItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Factory([] { return base::ObjectPtr(std::make_shared<I>()); })
        .Field("anim", &I::anim)
        .Field("animObj", &I::animObj);
    engine::ComponentClass<A>("PModule.PUnitTest_Anim")
        .Base<engine::Component>()
        .Field("maxAnimNum", &A::maxAnimNum)
        .Field("rootNode", &A::rootNode)
        .Field("objs", &A::objs)
        .Field("tarObj", &A::tarObj)
        .Field("m_ColNum", &A::m_ColNum)
        .Field("m_Padding", &A::m_Padding)
        .Method("GetRootNode", [](A& a) { return NodeRef::FromRaw(a.GetRootNode()); })
        .Method("GetAnimObjs",
                [](A& a) {
                    std::vector<NodeRef> out;
                    for (engine::Node* n : a.GetAnimObjs()) out.push_back(NodeRef::FromRaw(n));
                    return out;
                })
        .Method("GetAnimObjByName",
                [](A& a, std::string name) { return NodeRef::FromRaw(a.GetAnimObjByName(name)); })
        .Params({"name"})
        .Method("GetAnimItem", &A::GetAnimItem)
        .Params({"tarName"})
        .Method("RefreshAnimObjs",
                [](A& a, std::string tarName) { return NodeRef::FromRaw(a.RefreshAnimObjs(tarName)); },
                {Value("")})
        .Params({"tarName"})
        .Method("RefreshAnimObjsPos", &A::RefreshAnimObjsPos)
        .Method("GetOrCreateTarObj",
                [](A& a, std::string tarName) { return NodeRef::FromRaw(a.GetOrCreateTarObj(tarName)); })
        .Params({"tarName"})
        .Method("SetTarget", &A::SetTarget)
        .Params({"nm"})
        .Method("SetTargetByName", &A::SetTargetByName)
        .Params({"tarName"})
        .Method("PlayAnim", &A::PlayAnim, {Value("")})
        .Params({"argsStr"})
        .Method("PlayAnim_Tar", [](A& a, std::string anim, NodeRef tar) { a.PlayAnim_Tar(anim, tar.Get()); },
                {Value()})
        .Params({"anim", "tar"})
        .Method("PlayAnim_All", &A::PlayAnim_All)
        .Params({"idx"})
        .Method(
            "GetCam",
            [](A&, std::int32_t id) { return engine::Ref<engine::VirtualCamera>::FromRaw(A::GetCam(id)); })
        .Params({"id"})
        .Method("SetCamPriority", [](A&, std::int32_t id) { A::SetCamPriority(id); })
        .Params({"id"});

    using H = PUnitHud;
    engine::ComponentClass<H>("PModule.PUnitHud")
        .Base<engine::Component>()
        .Field("canvasCache", &H::canvasCache)
        .Field("contentCache", &H::contentCache)
        .Field("modelCache", &H::modelCache)
        .Method("GetCanvas", [](H& h) { return engine::Ref<engine::Canvas>::FromRaw(h.GetCanvas()); })
        .Static(
            "GetNodeFromChild",
            [](NodeRef t, std::string name) { return NodeRef::FromRaw(H::GetNodeFromChild(t.Get(), name)); })
        .Params({"t", "name"})
        .Method("GetUiChildByName",
                [](H& h, std::string nm, std::string cache) {
                    engine::Ref<engine::Node>* slot = cache == "modelCache" ? &h.modelCache : &h.contentCache;
                    return NodeRef::FromRaw(h.GetUiChildByName(nm, *slot));
                })
        .Params({"nm", "r"})
        .Static("RemoveAllChildren",
                [](NodeRef t, bool destroyLater) { H::RemoveAllChildren(t.Get(), destroyLater); },
                {Value(true)})
        .Params({"t", "destroyLater"})
        .Method("CreateBtns", &H::CreateBtns)
        .Params({"arr"});

    using T = PUnitTestItem;
    base::ClassBuilder<T>("PModule.PUnitTestItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Factory([] { return base::ObjectPtr(std::make_shared<T>()); })
        .Field("keyStr", &T::keyStr)
        .Field("func", &T::func);
    engine::ComponentClass<PUnitTest>("PModule.PUnitTest")
        .Base<engine::Component>()
        .Field("keysArr", &PUnitTest::keysArr);
}

// Scripts see a table as a copy; none stays none.
using OptTable = std::optional<PResDebugTable>;
OptTable TableOf(const std::shared_ptr<PResDebugTable>& t) {
    return t ? OptTable(*t) : std::nullopt;
}
std::shared_ptr<PResDebugTable> TableFrom(OptTable t) {
    return t ? std::make_shared<PResDebugTable>(std::move(*t)) : nullptr;
}

void RegisterResDebug() {
    using Item = Assets::UITool::PResDebugItem;
    base::ClassBuilder<Item>("Assets.UITool.PResDebugItem", base::TypeKind::Record, "Assets")
        .Base<base::Object>()
        .Factory([] { return base::ObjectPtr(std::make_shared<Item>()); })
        .Field("nm", &Item::nm)
        .Field("tp", &Item::tp);
    engine::ComponentClass<PResDebugItem>("PModule.PResDebugItem").Base<engine::Component>();
    base::ClassBuilder<PResDebug>("PModule.PResDebug", base::TypeKind::Record)
        .Base<base::Object>()
        .Factory([] { return base::ObjectPtr(std::make_shared<PResDebug>()); })
        .Property(
            "resDic", [](PResDebug& d) { return TableOf(d.resDic); },
            [](PResDebug& d, OptTable t) { d.resDic = TableFrom(std::move(t)); })
        .Property(
            "srcDic", [](PResDebug& d) { return TableOf(d.srcDic); },
            [](PResDebug& d, OptTable t) { d.srcDic = TableFrom(std::move(t)); });

    using C = PResDebugCtr;
    using Cb = C::ObjectCallback;
    using Opt = std::optional<std::string>;
    const Value none;
    engine::ComponentClass<C>("PModule.PResDebugCtr")
        .Base<engine::Component>()
        .Property(
            "resDic", [](C& c) { return TableOf(c.resDic); },
            [](C& c, OptTable t) { c.resDic = TableFrom(std::move(t)); })
        .Property(
            "srcDic", [](C& c) { return TableOf(c.srcDic); },
            [](C& c, OptTable t) { c.srcDic = TableFrom(std::move(t)); })
        .StaticProperty(
            "Instance", [] { return engine::Ref<C>::FromRaw(C::Instance()); },
            [](engine::Ref<C> c) { C::SetInstance(c.Get()); })
        .Static("SetData", &C::SetData)
        .Params({"d"})
        .Method("InitData", &C::InitData)
        .Method("GetResItem", &C::GetResItem)
        .Params({"fileName", "resType"})
        .Method("CheckResExist", &C::CheckResExist, {Value(1)})
        .Params({"fileName", "resType"})
        .Method("LoadRes",
                [](C& c, std::string fileName, Opt type, int resType, Opt suffix, Cb cb) {
                    return c.LoadRes(fileName, type, resType, suffix, cb);
                },
                {Value(3), none, none})
        .Params({"fileName", "type", "resType", "suffix", "callback"})
        .Static("LoadResStatic",
                [](std::string fileName, Opt type, int resType, Opt suffix, Cb cb) {
                    return C::LoadResStatic(fileName, type, resType, suffix, cb);
                },
                {Value(3), none, none})
        .Params({"fileName", "type", "resType", "suffix", "callback"})
        .Method("LoadPrefab",
                [](C& c, std::string f, NodeRef parent, Cb cb) { return c.LoadPrefab(f, parent.Get(), cb); },
                {none, none})
        .Params({"fileName", "parent", "callback"})
        .Static("LoadPrefabStatic",
                [](std::string f, NodeRef parent, Cb cb) { return C::LoadPrefabStatic(f, parent.Get(), cb); },
                {none, none})
        .Params({"fileName", "parent", "callback"})
        .Method("LoadScene", [](C& c, std::string f, Cb cb) { return c.LoadScene(f, cb); }, {none})
        .Params({"fileName", "callback"})
        .Static("LoadSceneStatic", [](std::string f, Cb cb) { return C::LoadSceneStatic(f, cb); }, {none})
        .Params({"fileName", "callback"})
        .Static("FindType",
                [](std::string typeName) -> Opt {
                    const base::TypeInfo* t = C::FindType(typeName);
                    return t ? Opt(t->fullName) : std::nullopt;
                })
        .Params({"typeName"})
        .Static("GetProjPath", [](Opt filePath) { return C::GetProjPath(filePath); }, {none})
        .Params({"filePath"});
}

void RegisterGizmos() {
    using G = PGizmosItem;
    base::ClassBuilder<G>("PModule.PGizmosItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Factory([] { return base::ObjectPtr(std::make_shared<G>()); })
        .Field("id", &G::id)
        .Field("type", &G::type)
        .Field("cam", &G::cam)
        .Field("size", &G::size)
        .Field("offset", &G::offset)
        .Field("tr", &G::tr)
        .Field("c", &G::c)
        .Field("pos", &G::pos);
    using C = PGizmosCtr;
    using V = std::optional<engine::Vector3>;
    using Col = std::optional<engine::Color>;
    const Value none;
    engine::ComponentClass<C>("PModule.PGizmosCtr", "PModule", base::TypeKind::NodeSingleton)
        .Base<PSltMono>()
        .Property("items",
                  [](C& c) {
                      return c.items ? std::optional<std::vector<PGizmosItemPtr>>(*c.items) : std::nullopt;
                  })
        .Field("autoId", &C::autoId)
        .Method("CreateGizmos",
                [](C& c, std::int32_t id, NodeRef tr, std::int32_t type, V size, V offset, Col col,
                   C::Points pos, std::string cam) {
                    return c.CreateGizmos(id, tr.Get(), type, size, offset, col, std::move(pos), cam);
                },
                {none, Value(C::kDefaultCam)})
        .Params({"id", "tr", "type", "size", "offset", "c", "pos", "cam"})
        .Method("SetGizmosOrCreate",
                [](C& c, std::int32_t id, NodeRef tr, std::int32_t type, V size, V offset, Col col,
                   C::Points pos, std::string cam) {
                    c.SetGizmosOrCreate(id, tr.Get(), type, size, offset, col, std::move(pos), cam);
                },
                {none, Value(C::kDefaultCam)})
        .Params({"id", "tr", "type", "size", "offset", "c", "pos", "cam"})
        .Method("GetGizmos", &C::GetGizmos)
        .Params({"id"})
        .Method("RemoveGizmos", &C::RemoveGizmos)
        .Params({"id"})
        .Method("ClearGizmos", &C::ClearGizmos);
}

void RegisterTestScenes() {
    engine::ComponentClass<Cube>("PModule.Cube")
        .Base<engine::Component>()
        .Field("baseSize", &Cube::baseSize)
        .Field("sentenses", &Cube::sentenses)
        .Method("GenerateColor", &Cube::GenerateColor)
        .Method("Reset", &Cube::Reset)
        .Method("TypeText", [](Cube& c, std::string sentence) { (void)c.StartRoutine(c.TypeText(sentence)); })
        .Params({"sentence"});
    engine::ComponentClass<TestScripts>("PModule.TestScripts")
        .Base<engine::Component>()
        .Field("sunrise", &TestScripts::sunrise)
        .Field("sunset", &TestScripts::sunset);
    engine::ComponentClass<Test_LuaCSLink>("PModule.Test_LuaCSLink")
        .Base<engine::Component>()
        .Static("Foo", &Test_LuaCSLink::Foo)
        .Params({"a"});
    engine::ComponentClass<ComputeShaderTest>("PModule.ComputeShaderTest")
        .Base<engine::Component>()
        .Field("inputTex", &ComputeShaderTest::inputTex)
        .Field("computeShader", &ComputeShaderTest::computeShader)
        .Field("image", &ComputeShaderTest::image);
    base::ClassBuilder<PDebugKeyCode>("PModule.PDebugKeyCode", base::TypeKind::Static)
        .Static("OnKeyCode", &PDebugKeyCode::OnKeyCode)
        .Params({"key"})
        .Static("OnKeyCodeA", &PDebugKeyCode::OnKeyCodeA)
        .Static("OnKeyCodeB", &PDebugKeyCode::OnKeyCodeB)
        .Static("OnKeyCodeC", &PDebugKeyCode::OnKeyCodeC)
        .Static("OnKeyCodeD", &PDebugKeyCode::OnKeyCodeD);
    engine::ComponentClass<CheckPrefabRes>("PModule.CheckPrefabRes")
        .Base<engine::Component>()
        .Field("tarName", &CheckPrefabRes::tarName)
        .Method("Check", &CheckPrefabRes::Check);
    engine::ComponentClass<TestCompression>("PModule.TestCompression").Base<engine::Component>();
}

}  // namespace

void RegisterToolTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterBench();
    RegisterResDebug();
    RegisterGizmos();
    RegisterTestScenes();
}

}  // namespace PModule
