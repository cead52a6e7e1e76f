#pragma once

#include <functional>
#include <utility>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderData.h"
#include "engine/ui/Canvas.h"
#include "scene/ui/PScreenNode.h"

namespace PModule {

// Sets up the screen once at start-up and answers layout questions: the base and UI cameras,
// the main canvas "UICanvas" and its static twin "UICanvasStatic", the scaling of the design
// resolution onto the screen, the screen's edges and ratios for both match modes, the safe area
// in canvas units, the overlay camera stack, keep-awake and the UI input module. Edge and inset
// vectors are (left, top, right, bottom).
class PScreenCtr : public PSlt {
public:
    int SizeLock = 0;

    void Init();
    void InitInputSystem();
    engine::Canvas* InitCanvas();
    void InitCanvasStatic(engine::Node* node);
    void InitScreenSizeModel(int alignment = -1);
    void InitAlignment(int alignment = -1);
    void InitSafeArea();
    // Recomputes the screen model; the adapted canvas size. `immediately` is not read.
    engine::Int2 ScreenAdjust(int alignment = -1, bool immediately = true);

    engine::Canvas* GetCanvas();
    engine::Canvas* GetCanvasStatic();
    engine::Camera* GetUiCamera() const { return m_UiCamera.Get(); }
    engine::Camera* GetBaseCamera() const { return m_BaseCamera.Get(); }
    engine::CanvasScaler* GetCanvasScaler() const { return m_CanvasScaler.Get(); }
    engine::Int2 GetScreenSize() const;
    engine::Int2 GetScreenSizeModel() const { return m_ScreenSizeModel; }
    engine::Int2 GetScreenSizeAdj() const { return m_ScreenSizeAdj; }
    engine::Vector4 GetSafeArea() const { return m_SafeArea; }
    int GetAlignment() const { return m_Alignment; }
    float GetScreenRatio(int alignment = -1) const;
    engine::Vector4 GetScreenEdge(int alignment = -1) const;
    // The scale at which a node of `size` (canvas units) fills the screen along the fitted axis,
    // and where the screen's edges lie along the other axis relative to the node's.
    std::pair<float, engine::Vector4> GetScreenRatioAndMargin(int alignment, engine::Vector2 size) const;
    std::pair<float, engine::Vector4> GetScreenRatioAndMargin(int alignment, float width,
                                                              float height) const {
        return GetScreenRatioAndMargin(alignment, engine::Vector2{width, height});
    }

    void KeepAwake(bool keepAwake);
    void MultiTouchEnabled(bool enable);
    void SetBaseCameraColor(float r, float g, float b, float a = 999);
    void EnablePostProcessing(bool enable, engine::Camera* c = nullptr);
    void RegistCanvasSizeEvent(const base::FunctionPtr& callback);
    void UnregistCanvasSizeEvent(const base::FunctionPtr& callback);
    // Adds (flag 1) or removes (any other flag) an overlay camera on the base camera's stack,
    // which stays ordered by priority, lowest first. False without the base camera's data.
    bool ChangeBaseCamera(int flag, engine::Camera* cam);

    // Where the stack order comes from: by default the priority of each camera's camera node
    // (-1 for a camera without one); a set function replaces that.
    using StackPriority = std::function<int(const engine::Camera&)>;
    static void SetStackPriority(StackPriority priority);

    void OnDestroySlt() override;

private:
    void InitBaseCamera();
    void InitUiCamera();
    void InitCanvasScaler();
    void InitScreenEdges();
    void InitScreenSizeAdj();
    int PriorityOf(const engine::Camera& cam) const;
    // The screen in pixels; a screen without area counts as the design resolution.
    std::pair<float, float> Screen() const;

    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Canvas> m_CanvasStatic;
    engine::Ref<PScreenNode> m_ScreenNode;
    engine::Ref<engine::Camera> m_BaseCamera;
    engine::Ref<engine::CameraRenderData> m_BaseCameraData;
    engine::Ref<engine::Camera> m_UiCamera;
    engine::Ref<engine::CanvasScaler> m_CanvasScaler;
    engine::Ref<engine::CanvasScaler> m_CanvasScalerStatic;
    int m_Alignment = 0;
    engine::Int2 m_ScreenSizeModel{1080, 1920};
    engine::Vector4 m_SafeArea{0, 0, 0, 0};
    engine::Vector4 m_EdgeMatchHeight{0, 0, 0, 0};
    engine::Vector4 m_EdgeMatchWidth{0, 0, 0, 0};
    float m_RatioMatchHeight = 1;
    float m_RatioMatchWidth = 1;
    engine::Int2 m_ScreenSizeAdj{1080, 1920};
};

}  // namespace PModule
