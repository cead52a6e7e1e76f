/*
 * Builds the cameras and canvases for the UI and converts the screen from pixels to canvas units
 * for layout code. Init makes the cameras first and the canvas last. InitScreenSizeModel starts a
 * fixed chain: match mode, edges and ratios, adapted size, safe area, with later steps reading
 * what earlier ones stored. GetSafeArea, GetScreenEdge and GetScreenRatio return those stored
 * results, so after a screen change ScreenAdjust has to run before they are asked again.
 */
#include "scene/screen/PScreenCtr.h"

#include <algorithm>

#include "core/EngineExt.h"
#include "core/MConfig.h"
#include "core/MGameCfg.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "engine/anim/SoundSource.h"
#include "engine/object/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputActions.h"
#include "engine/ui/RectTransform.h"
#include "res/manager/PResCtr.h"
#include "scene/camera/PCamNode.h"

namespace PModule {

namespace {

using engine::Scalar::Round;

// A function-local static is built on first use, so SetStackPriority works before a controller
// exists, and one function serves them all.
PScreenCtr::StackPriority& Priority() {
    static PScreenCtr::StackPriority p;
    return p;
}

// The first camera of the loaded scenes on a node of that name.
engine::Camera* FindCamera(const std::string& name) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (engine::Node* n : e->AllNodes())
        if (n->GetName() == name)
            if (auto c = n->GetComponent<engine::Camera>()) return c.get();
    return nullptr;
}

template <class T>
std::shared_ptr<T> GetOrAdd(engine::Node& n) {
    auto c = n.GetComponent<T>();
    return c ? c : n.AddComponent<T>();
}

int UiLayer() {
    const int l = engine::LayerNames::LayerOf("UI");
    return l < 0 ? 5 : l;
}

}  // namespace

void PScreenCtr::SetStackPriority(StackPriority priority) {
    Priority() = std::move(priority);
}

// ---- set-up ----

void PScreenCtr::Init() {
    engine::Input::Current().enhancedTouch = true;
    // The UI camera is stacked only if the base camera's data exists, and the canvas takes the UI
    // camera as its world camera, so this order matters.
    InitBaseCamera();
    InitUiCamera();
    InitCanvas();
}

// Without URP_SUPPORT both base references stay empty, which makes InitUiCamera skip the overlay
// role and ChangeBaseCamera return false.
void PScreenCtr::InitBaseCamera() {
    if (!MConfig::URP_SUPPORT) return;
    engine::Camera* cam = FindCamera("BaseCamera");
    if (!cam) {
        auto node = engine::Node::Create("BaseCamera");
        node->SetLocalPosition({0, 0, -9999});
        auto c = node->AddComponent<engine::Camera>();
        c->farDistance = 1;
        c->clearMode = engine::CameraClear::Flat;
        node->KeepAcrossScenes();
        cam = c.get();
    }
    m_BaseCamera = engine::Ref<engine::Camera>::FromRaw(cam);
    auto data = GetOrAdd<engine::CameraRenderData>(*cam->GetNode());
    data->role = engine::CameraRole::Base;
    m_BaseCameraData = data;
}

void PScreenCtr::InitUiCamera() {
    engine::Camera* cam = FindCamera("UICamera");
    if (!cam) {
        auto node = engine::Node::Create("UICamera");
        node->SetLocalPosition({0, 0, -100});
        auto c = node->AddComponent<engine::Camera>();
        node->AddComponent<engine::LensFlares>();
        node->AddComponent<engine::SoundListener>();
        node->KeepAcrossScenes();
        c->visibleLayers = 1 << UiLayer();
        c->clearMode = engine::CameraClear::DepthOnly;
        c->orthographic = true;
        c->highDynamicRange = false;
        cam = c.get();
        m_UiCamera = c;
        if (m_BaseCameraData) {
            GetOrAdd<engine::CameraRenderData>(*node)->role = engine::CameraRole::Overlay;
            // Its camera node stacks it (at the default priority) and then takes 99, so every
            // later insertion sorts it last, over the other overlay cameras.
            node->AddComponent<PCamNode>()->priority = 99;
            // Changes nothing if the camera node has already stacked this camera, because
            // ChangeBaseCamera does not add a camera twice.
            ChangeBaseCamera(1, cam);
        }
    }
    // A UICamera found in a loaded scene is only referenced here: its layers, role and stack place
    // are left as they are.
    m_UiCamera = engine::Ref<engine::Camera>::FromRaw(cam);
}

engine::Canvas* PScreenCtr::InitCanvas() {
    if (auto* c = m_Canvas.Get()) return c;
    auto node = engine::Node::Create("UICanvas");
    node->SetLayer(UiLayer());
    if (!MConfig::SCENE_CLEAN) node->KeepAcrossScenes();
    auto canvas = node->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasMode::ScreenCamera;
    // Stored before InitCanvasScaler runs, because that method finds its node through m_Canvas and
    // returns without one.
    m_Canvas = canvas;
    InitCanvasScaler();
    GetOrAdd<engine::UiRaycaster>(*node);
    canvas->worldCamera = m_UiCamera;
    canvas->gammaVertexColors = true;
    // The static canvas is a copy made before the size component, which it must not carry.
    InitCanvasStatic(node.get());
    m_ScreenNode = node->AddComponent<PScreenNode>();
    engine::Canvas::FollowScreenAll();
    return canvas.get();
}

void PScreenCtr::InitCanvasScaler() {
    engine::Node* node = m_Canvas ? m_Canvas->GetNode() : nullptr;
    if (!node) return;
    if (!m_CanvasScaler) m_CanvasScaler = GetOrAdd<engine::CanvasScaler>(*node);
    m_CanvasScaler->scaleMode = engine::CanvasScaleMode::FollowScreen;
    m_CanvasScaler->matchMode = engine::ScreenMatch::WidthOrHeight;
    InitScreenSizeModel(-1);
}

void PScreenCtr::InitCanvasStatic(engine::Node* node) {
    // A static canvas that is already there is taken up again, so no second copy is made.
    engine::Node* found = EngineExt::GetNodeFromRootAll("UICanvasStatic");
    std::shared_ptr<engine::Node> made;
    if (!found && node && node->IsLive()) {
        made = EngineExt::CloneNode(node, nullptr);
        if (made) {
            made->KeepAcrossScenes();
            made->SetName("UICanvasStatic");
            found = made.get();
        }
    }
    if (!found) return;
    m_CanvasStatic = found->GetComponent<engine::Canvas>();
    m_CanvasScalerStatic = found->GetComponent<engine::CanvasScaler>();
}

// Reads MGameCfg::ScreenSize afresh on every call, so a changed design size takes effect at the
// next one. Either scaler can be empty here, as the static one is before InitCanvasStatic.
void PScreenCtr::InitScreenSizeModel(int alignment) {
    m_ScreenSizeModel = MGameCfg::ScreenSize;
    const engine::Vector2 ref{static_cast<float>(m_ScreenSizeModel.x),
                              static_cast<float>(m_ScreenSizeModel.y)};
    if (auto* s = m_CanvasScaler.Get()) s->referenceResolution = ref;
    if (auto* s = m_CanvasScalerStatic.Get()) s->referenceResolution = ref;
    InitAlignment(alignment);
}

std::pair<float, float> PScreenCtr::Screen() const {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    const float w = e ? static_cast<float>(e->Screen().width) : 0.0f;
    const float h = e ? static_cast<float>(e->Screen().height) : 0.0f;
    // Both sides must be positive, since the callers divide by them.
    if (w > 0 && h > 0) return {w, h};
    return {static_cast<float>(m_ScreenSizeModel.x), static_cast<float>(m_ScreenSizeModel.y)};
}

void PScreenCtr::InitAlignment(int alignment) {
    const auto [w, h] = Screen();
    const float dw = static_cast<float>(m_ScreenSizeModel.x), dh = static_cast<float>(m_ScreenSizeModel.y);
    // -1 compares shapes: a 1080x1920 design on a 1080x2400 screen has 0.45 against 0.5625, so
    // mode 0 matches the width. A 1536x2048 screen has 0.75 and matches the height. Equal shapes
    // give 0.
    if (alignment == -1)
        m_Alignment = w / h > dw / dh ? 1 : 0;
    else
        m_Alignment = alignment == 1 ? 1 : 0;
    if (auto* s = m_CanvasScaler.Get()) s->matchWidthOrHeight = static_cast<float>(m_Alignment);
    if (auto* s = m_CanvasScalerStatic.Get()) s->matchWidthOrHeight = static_cast<float>(m_Alignment);
    InitScreenEdges();
}

void PScreenCtr::InitScreenEdges() {
    const auto [w, h] = Screen();
    const float dw = static_cast<float>(m_ScreenSizeModel.x), dh = static_cast<float>(m_ScreenSizeModel.y);
    // For a 1080x1920 design on a 1080x2400 screen this is 0.8, and its inverse 1.25 scales a
    // height-matched 864x1920 area up to the 1080x2400 canvas.
    m_RatioMatchWidth = dh * w / (dw * h);
    m_RatioMatchHeight = 1.0f / m_RatioMatchWidth;
    // The width gained over the design when height is matched, negative on a narrow screen. In the
    // same example it is 864 - 1080 = -216, so the left edge lies at 108 and the right at -108.
    const float extraW = dh * w / h - dw;
    m_EdgeMatchHeight = {-extraW / 2, 0, extraW / 2, 0};
    const float extraH = dw * h / w - dh;
    m_EdgeMatchWidth = {0, extraH / 2, 0, -extraH / 2};
    // The safe area is scaled by the adapted size, so that size must be computed first.
    InitScreenSizeAdj();
    InitSafeArea();
}

void PScreenCtr::InitScreenSizeAdj() {
    const engine::Vector4& e = m_Alignment == 1 ? m_EdgeMatchHeight : m_EdgeMatchWidth;
    m_ScreenSizeAdj = {engine::Scalar::RoundToInt(static_cast<float>(m_ScreenSizeModel.x) + e.z - e.x),
                       engine::Scalar::RoundToInt(static_cast<float>(m_ScreenSizeModel.y) + e.y - e.w)};
}

void PScreenCtr::InitSafeArea() {
    const float aw = static_cast<float>(m_ScreenSizeAdj.x), ah = static_cast<float>(m_ScreenSizeAdj.y);
    const auto [w, h] = Screen();
    engine::Rect r{0, 0, w, h};
    engine::Engine* e = engine::Engine::CurrentOrNull();
    // In the editor's game view, or without a real screen, the full rectangle is used and each
    // inset is 0 before padding.
    if (!PSys::IsEditorGameView() && e && e->Screen().width > 0 && e->Screen().height > 0)
        r = e->Screen().safeArea;
    // The rectangle is measured from the bottom left, so left and bottom insets come out positive,
    // top and right ones negative. With screen and canvas both 1080x2400, y = 60 and height = 2250
    // give a top of -90 and a bottom of 60.
    float left = Round(r.x / w * aw);
    float top = Round((r.y + r.height - h) / h * ah);
    float right = Round((r.x + r.width - w) / w * aw);
    float bottom = Round(r.y / h * ah);
    const engine::Vector4& p = MGameCfg::ScreenSafeAreaPadding;
    // Padding is taken only off an inset larger than itself: with a padding of 10, 40 becomes 30
    // while 8 stays 8. Top and right compare with the negated padding because of their sign, so
    // -90 becomes -80.
    if (left > p.x) left -= p.x;
    if (top < -p.y) top += p.y;
    if (right < -p.z) right += p.z;
    if (bottom > p.w) bottom -= p.w;
    m_SafeArea = {left, top, right, bottom};
}

engine::Int2 PScreenCtr::ScreenAdjust(int alignment, bool) {
    InitScreenSizeModel(alignment);
    return m_ScreenSizeAdj;
}

void PScreenCtr::InitInputSystem() {
    if (engine::UiInputModule::ExistsInLoadedScenes()) return;
    auto node = engine::Node::Create("InputSystemUIInputModule");
    node->SetLocalPosition({0, 0, 0});
    node->KeepAcrossScenes();
    auto module = node->AddComponent<engine::UiInputModule>();
    if (!module) return;
    // What the UI helper library's GetInputAction does: a synchronous load, catalog first.
    auto res = PSltCtr::Slt<PResCtr>(true);
    auto asset = res ? res->LoadRes<engine::InputActionAsset>("input_defaultInputActions.inputactions", 3, "")
                     : nullptr;
    module->actionsAsset = asset;
    if (!asset) return;
    auto bind = [&](engine::NamedActionPtr& slot, const char* action) {
        // An action that is not found leaves its slot null, and the remaining ones are still
        // bound.
        slot = asset->Find("UI", action);
        if (slot) slot->enabled = true;
    };
    bind(module->point, "Point");
    bind(module->leftClick, "Click");
    bind(module->middleClick, "MiddleClick");
    bind(module->rightClick, "RightClick");
    bind(module->scrollWheel, "ScrollWheel");
    bind(module->move, "Navigate");
    bind(module->submit, "Submit");
    bind(module->cancel, "Cancel");
    bind(module->trackedDevicePosition, "TrackedDevicePosition");
    bind(module->trackedDeviceOrientation, "TrackedDeviceOrientation");
}

// ---- queries ----

engine::Canvas* PScreenCtr::GetCanvas() {
    return InitCanvas();
}

engine::Canvas* PScreenCtr::GetCanvasStatic() {
    if (!m_CanvasStatic) InitCanvas();
    return m_CanvasStatic.Get();
}

engine::Int2 PScreenCtr::GetScreenSize() const {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? engine::Int2{e->Screen().width, e->Screen().height} : engine::Int2{0, 0};
}

float PScreenCtr::GetScreenRatio(int alignment) const {
    if (alignment == -1 || alignment == m_Alignment) return 1;
    return alignment == 1 ? m_RatioMatchHeight : m_RatioMatchWidth;
}

engine::Vector4 PScreenCtr::GetScreenEdge(int alignment) const {
    const int a = alignment == -1 ? m_Alignment : alignment;
    return a == 1 ? m_EdgeMatchHeight : m_EdgeMatchWidth;
}

std::pair<float, engine::Vector4> PScreenCtr::GetScreenRatioAndMargin(int alignment,
                                                                      engine::Vector2 size) const {
    const auto [w, h] = Screen();
    const float dw = static_cast<float>(m_ScreenSizeModel.x), dh = static_cast<float>(m_ScreenSizeModel.y);
    // With -1 the node's own shape decides: one relatively taller than the screen is fitted by
    // height, otherwise by width.
    if (alignment == 1 || (alignment == -1 && size.y / size.x > h / w)) {
        // When the canvas matches height it is dh units high, and one division is enough.
        // Otherwise the pixel ratio h / size.y is divided by the canvas scale w / dw to get back
        // to canvas units.
        const float ratio = m_Alignment == 1 ? dh / size.y : (h / size.y) / (w / dw);
        const float e = size.y * w / h - size.x;
        return {ratio, {-e / 2, 0, e / 2, 0}};
    }
    const float ratio = m_Alignment == 0 ? dw / size.x : (w / size.x) / (h / dh);
    // Margins are in the node's unscaled units. A 540x960 node on a 1080x2400 screen with a
    // 1080-wide design gets ratio 2 and e = 240, and (960 + 240) * 2 reaches 2400.
    const float e = size.x * h / w - size.y;
    return {ratio, {0, e / 2, 0, -e / 2}};
}

// ---- settings ----

void PScreenCtr::KeepAwake(bool keepAwake) {
    if (auto* e = engine::Engine::CurrentOrNull()) e->Screen().sleepTimeout = keepAwake ? -1 : -2;
}

void PScreenCtr::MultiTouchEnabled(bool enable) {
    if (auto* e = engine::Engine::CurrentOrNull()) e->Screen().multiTouchEnabled = enable;
}

void PScreenCtr::SetBaseCameraColor(float r, float g, float b, float a) {
    engine::Camera* cam = m_BaseCamera.Get();
    if (!cam) return;
    // An alpha above 1, such as the default 999, keeps the current alpha, so a call with three
    // values changes the colour alone.
    cam->clearColor = {r, g, b, a > 1 ? cam->clearColor.a : a};
}

void PScreenCtr::EnablePostProcessing(bool enable, engine::Camera* c) {
    engine::Camera* cam = c ? c : m_UiCamera.Get();
    if (!cam || !cam->IsLive() || !cam->GetNode()) return;
    GetOrAdd<engine::CameraRenderData>(*cam->GetNode())->postProcessing = enable;
}

void PScreenCtr::RegistCanvasSizeEvent(const base::FunctionPtr& callback) {
    // The size node exists only after InitCanvas, so listeners have to register after it.
    if (auto* n = m_ScreenNode.Get()) n->AddSizeListener(callback);
}

void PScreenCtr::UnregistCanvasSizeEvent(const base::FunctionPtr& callback) {
    if (auto* n = m_ScreenNode.Get()) n->RemoveSizeListener(callback);
}

int PScreenCtr::PriorityOf(const engine::Camera& cam) const {
    if (Priority()) return Priority()(cam);
    // Cameras without a camera node count as the node's default.
    const engine::Node* n = cam.GetNode();
    auto node = n ? n->GetComponent<PCamNode>() : nullptr;
    return node ? node->priority : -1;
}

bool PScreenCtr::ChangeBaseCamera(int flag, engine::Camera* cam) {
    engine::CameraRenderData* data = m_BaseCameraData.Get();
    if (!MConfig::URP_SUPPORT || !data || !cam) return false;
    if (flag != 1) {
        data->RemoveFromStack(cam);
        return true;
    }
    if (data->StackHolds(cam)) return true;
    data->overlays.push_back(engine::Ref<engine::Camera>::FromRaw(cam));
    // Priorities are read again at each insertion, so a later change counts from the next one on.
    // Adding 0 to -1 and 99 gives -1, 0, 99, and the stable sort keeps equal ones in order of
    // arrival.
    std::stable_sort(data->overlays.begin(), data->overlays.end(),
                     [this](const engine::Ref<engine::Camera>& a, const engine::Ref<engine::Camera>& b) {
                         const int pa = a.Raw() ? PriorityOf(*a.Raw()) : -1;
                         const int pb = b.Raw() ? PriorityOf(*b.Raw()) : -1;
                         return pa < pb;
                     });
    return true;
}

void PScreenCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    // At shutdown the engine can already be gone, and then the input state is left alone.
    if (engine::Engine::CurrentOrNull()) engine::Input::Current().enhancedTouch = false;
}

}  // namespace PModule
