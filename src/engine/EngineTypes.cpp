#include "engine/EngineTypes.h"

#include "engine/object/TypeBinding.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/SkeletonColorTarget.h"
#include "engine/assets/AssetKinds.h"
#include "engine/device/PingBind.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoading.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraImpulse.h"
#include "engine/render/CameraRenderData.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderers.h"
#include "engine/render/TextureArray.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextRegistry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInputTypes.h"
#include "engine/ui/UiLayout.h"
#include "engine/web/WebRequest.h"

namespace engine {

void RegisterAssetTypes();

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::ClassBuilder<Vector2>("engine.Vector2", base::TypeKind::Record, "engine");
    base::ClassBuilder<Vector3>("engine.Vector3", base::TypeKind::Record, "engine");
    base::ClassBuilder<Vector4>("engine.Vector4", base::TypeKind::Record, "engine");
    base::ClassBuilder<Int2>("engine.Int2", base::TypeKind::Record, "engine");
    base::ClassBuilder<Int3>("engine.Int3", base::TypeKind::Record, "engine");
    base::ClassBuilder<Quaternion>("engine.Quaternion", base::TypeKind::Record, "engine");
    base::ClassBuilder<Color>("engine.Color", base::TypeKind::Record, "engine");
    base::ClassBuilder<Rect>("engine.Rect", base::TypeKind::Record, "engine");
    base::ClassBuilder<SkeletonColorTarget>("engine.SkeletonColorTarget", base::TypeKind::Interface,
                                            "engine");
    base::ClassBuilder<Object>("engine.Object", base::TypeKind::Plain, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Property(
            "name", [](Object& o) { return o.GetName(); },
            [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetObjectId", &Object::GetObjectId)
        .Method("IsLive", [](Object& o) { return o.IsLive(); });
    ComponentClass<Component>("engine.Component", "engine")
        .Base<Object>()
        .Property("enabled", &Component::GetEnabled, &Component::SetEnabled)
        .Property("node", [](Component& c) { return Ref<Node>(c.NodePtr()); })
        .Method("IsActiveAndEnabled", &Component::IsActiveAndEnabled);
    base::ClassBuilder<Node>("engine.Node", base::TypeKind::Plain, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("activeFlag", &Node::ActiveFlag)
        .Property("activeInTree", &Node::ActiveInTree)
        .Property("layer", &Node::GetLayer, &Node::SetLayer)
        .Property(
            "tag", [](Node& n) { return n.GetTag(); }, [](Node& n, std::string t) { n.SetTag(std::move(t)); })
        .Method("SetActive", &Node::SetActive)
        .Params({"value"})
        .Method("GetChildCount", [](Node& n) { return static_cast<int>(n.GetChildCount()); })
        .Method("GetChild",
                [](Node& n, int i) {
                    return Ref<Node>::FromRaw(i < 0 ? nullptr : n.GetChild(static_cast<std::size_t>(i)));
                })
        .Params({"index"})
        .Method("GetParent", [](Node& n) { return Ref<Node>::FromRaw(n.GetParent()); })
        .Method("SetParent", [](Node& n, Ref<Node> p, bool keep) { return n.SetParent(p.Get(), keep); },
                {true})
        .Params({"parent", "worldPositionStays"})
        .Method("Find", [](Node& n, std::string path) { return Ref<Node>::FromRaw(n.Find(path)); })
        .Params({"path"})
        .Method("GetSiblingIndex", &Node::GetSiblingIndex)
        .Method("SetSiblingIndex", &Node::SetSiblingIndex)
        .Params({"index"})
        .Property(
            "localPosition", [](Node& n) { return n.GetLocalPosition(); }, &Node::SetLocalPosition)
        .Property("position", &Node::GetPosition, &Node::SetPosition)
        .Property("localEulerAngles", &Node::GetLocalEulerAngles, &Node::SetLocalEulerAngles)
        .Property("eulerAngles", &Node::GetEulerAngles, &Node::SetEulerAngles)
        .Property(
            "localRotation", [](Node& n) { return n.GetLocalRotation(); }, &Node::SetLocalRotation)
        .Property("rotation", &Node::GetRotation, &Node::SetRotation)
        .Property(
            "localScale", [](Node& n) { return n.GetLocalScale(); }, &Node::SetLocalScale);
    base::ClassBuilder<PixelRect>("engine.PixelRect", base::TypeKind::Record, "engine");
    base::ClassBuilder<Ray>("engine.Ray", base::TypeKind::Record, "engine");
    RegisterRectTransformType();
    RegisterAssetTypes();
    RegisterCatalogTypes();
    RegisterSceneLoadingTypes();
    RegisterCameraTypes();
    RegisterPhysicsTypes();
    RegisterMeshColliderTypes();
    RegisterPingTypes();
    RegisterCanvasTypes();
    RegisterGraphicTypes();
    RegisterTextTypes();
    RegisterRichTextRegistryTypes();
    RegisterUiLayoutTypes();
    RegisterRendererTypes();
    RegisterMeshTypes();
    RegisterRenderPipelineTypes();
    RegisterTextureArrayTypes();
    RegisterEventSystemTypes();
    RegisterWebTypes();
    RegisterAnimTypes();
    RegisterUiInputTypes();
    RegisterSelectableTypes();
    RegisterToggleTypes();
    RegisterInputFieldTypes();
    RegisterDropdownTypes();
    RegisterScrollViewTypes();
    RegisterCameraRenderTypes();
    RegisterVirtualCameraTypes();
    RegisterCameraImpulseTypes();
}

}  // namespace engine
