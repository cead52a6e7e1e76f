#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;

// Lines drawn in world space straight after a camera has drawn its scene (outlines, debug
// shapes). Between BeginLines and End every two points submitted form one line, drawn with the
// pass of the material set last; a point left without a partner is dropped. The matrix state is
// a stack that drawing code saves and restores around its lines. Main thread only.
class ImmediateLines {
public:
    // One run of lines from BeginLines to End.
    struct Batch {
        const Camera* camera = nullptr;  // the camera whose hooks drew it
        MaterialPtr material;
        int pass = 0;
        Matrix4 matrix;
        std::vector<Vector3> points;  // two per line
    };

    // Code to run after each camera has drawn, with that camera.
    static std::uint32_t AddCameraHook(std::function<void(Camera&)> hook);
    static void RemoveCameraHook(std::uint32_t id);
    // Runs the hooks for a camera that has just drawn; their lines belong to it.
    static void AfterCamera(Camera& camera);

    static void PushMatrix();
    static void PopMatrix();
    // Makes a pass of the material the one lines are drawn with; false without a material.
    static bool SetPass(const MaterialPtr& material, int pass);
    static void BeginLines();
    static void Vertex(const Vector3& point);
    static void End();

    // The batches drawn in the latest frame that drew lines (since the last ClearDrawn), in order.
    static const std::vector<Batch>& Drawn();
    static void ClearDrawn();
    // How many batches have ended since the engine started (the latest are at the end of Drawn).
    static std::uint64_t BatchesEnded();
};

}  // namespace engine
