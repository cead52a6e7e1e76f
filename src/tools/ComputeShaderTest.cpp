#include "tools/ComputeShaderTest.h"

#include "engine/render/RenderTexture.h"

namespace PModule {

void ComputeShaderTest::Start() {
    if (!inputTex || !computeShader) return;
    const int w = inputTex->Width(), h = inputTex->Height();
    auto target = std::make_shared<engine::RenderTexture>(w, h, 24);
    target->enableRandomWrite = true;
    if (engine::TextureImage* view = image.Get()) {
        view->SetTexture(target);
        view->SizeToPixels();
    }
    const int kernel = computeShader->FindKernel("Gray");
    computeShader->SetTexture(kernel, "inputTexture", inputTex);
    computeShader->SetTexture(kernel, "outputTexture", target);
    // Whole groups only, as written: a strip past the last whole group stays as it was.
    computeShader->Dispatch(kernel, w / 8, h / 8, 1);
}

}  // namespace PModule
