/*
 * Publishes the native texture, sprite, material, compute and font classes to the script layer
 * through one registration function. Each ClassBuilder chain ties a script-visible name to a
 * member function, or to a small lambda where arguments or results need converting first. Texture
 * is registered ahead of Texture2D and RenderTexture, which name it as their base. Parameter names
 * are given apart from the functions they describe, so a changed signature has to be matched in
 * its chain by hand.
 */
#include "engine/object/TypeBinding.h"
#include "engine/render/ComputeProgram.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
// Turns an encoder's output into a script value: an empty vector becomes null, so a script can
// test for a result without looking at its length.
base::BytesPtr Bytes(std::vector<std::uint8_t> b) {
    if (b.empty()) return nullptr;
    return base::MakeBytes(std::move(b));
}
}  // namespace

// Textures, sprites, materials and fonts as scripts see them.
void RegisterAssetTypes() {
    // The numbers are written out by hand and must keep step with the enumerators of TextureKind.
    base::RegisterEnum<TextureKind>("engine.TextureKind", {{"Plain2D", 0}, {"RenderTarget", 1}}, "engine");
    // Params names the arguments of the Method just before it, so the two must stay adjacent when
    // entries are moved. The pixel lambdas let scripts work in Color alone: SetPixel converts to
    // Rgba8 on the way in, so a colour read back may differ slightly from the one written.
    base::ClassBuilder<Texture>("engine.Texture", base::TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("width", &Texture::Width)
        .Property("height", &Texture::Height)
        .Property("kind", &Texture::Kind)
        .Property("isReadable", &Texture::IsReadable)
        .Method("GetPixelBilinear", &Texture::GetPixelBilinear)
        .Params({"u", "v"})
        .Method("GetPixel", [](Texture& t, int x, int y) { return Color(t.GetPixel(x, y)); })
        .Params({"x", "y"})
        .Method("SetPixel", [](Texture& t, int x, int y, Color c) { t.SetPixel(x, y, Rgba8(c)); })
        .Params({"x", "y", "color"});
    // The factory gets no size and so starts at 1 by 1, while Create takes the real dimensions.
    // The three encoders go through Bytes and thus give null when they produce nothing.
    base::ClassBuilder<Texture2D>("engine.Texture2D", base::TypeKind::Asset, "engine")
        .Base<Texture>()
        .Factory([] { return base::ObjectPtr(std::make_shared<Texture2D>(1, 1)); })
        .Static("Create", [](int w, int h) { return std::make_shared<Texture2D>(w, h); })
        .Params({"width", "height"})
        .Method("DecodeInPlace",
                [](Texture2D& t, base::BytesPtr b) {
                    // A null buffer gives false without reaching the decoder. The span only
                    // borrows the bytes; the by-value pointer b keeps them alive until the call
                    // returns.
                    return b && t.DecodeInPlace(std::span<const std::uint8_t>(b->data(), b->size()));
                })
        .Params({"data"})
        .Method("EncodePng", [](Texture2D& t) { return Bytes(t.EncodePng()); })
        .Method("EncodeJpeg", [](Texture2D& t, int q) { return Bytes(t.EncodeJpeg(q)); },
                {Texture2D::kDefaultJpegQuality})
        .Params({"quality"})
        .Method("EncodeTga", [](Texture2D& t) { return Bytes(t.EncodeTga()); })
        .Method("ReadPixels", &Texture2D::ReadPixels)
        .Params({"source", "destX", "destY"})
        .Method("Apply", &Texture2D::Apply);
    // The trailing {0} is the default for the last argument: AcquirePooled(256, 128) runs as (256,
    // 128, 0). Blit holds both textures by shared pointer while the native call works on the raw
    // ones, and a null argument arrives there as a null pointer.
    base::ClassBuilder<RenderTexture>("engine.RenderTexture", base::TypeKind::Asset, "engine")
        .Base<Texture>()
        .NoFactory()
        .Static("AcquirePooled",
                [](int w, int h, int depth) { return RenderTexture::AcquirePooled(w, h, depth); }, {0})
        .Params({"width", "height", "depthBuffer"})
        .Static("ReleasePooled", &RenderTexture::ReleasePooled)
        .Params({"temp"})
        .StaticProperty(
            "active", [] { return RenderTexture::ActivePtr(); },
            [](RenderTexturePtr t) { RenderTexture::SetActive(std::move(t)); })
        .Static("Blit", [](std::shared_ptr<Texture> s, RenderTexturePtr d) { return Blit(s.get(), d.get()); })
        .Params({"source", "dest"})
        .Field("enableRandomWrite", &RenderTexture::enableRandomWrite);
    // FindKernel and HasKernel take a kernel's name; the other three methods take its index.
    base::ClassBuilder<ComputeProgram>("engine.ComputeProgram", base::TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Method("FindKernel", &ComputeProgram::FindKernel)
        .Params({"name"})
        .Method("HasKernel", &ComputeProgram::HasKernel)
        .Params({"name"})
        .Method("GetKernelThreadGroupSizes", &ComputeProgram::GetKernelThreadGroupSizes)
        .Params({"kernelIndex"})
        .Method("SetTexture", &ComputeProgram::SetTexture)
        .Params({"kernelIndex", "name", "texture"})
        .Method("Dispatch",
                [](ComputeProgram& p, int k, int x, int y, int z) { return p.Dispatch(k, x, y, z); })
        .Params({"kernelIndex", "threadGroupsX", "threadGroupsY", "threadGroupsZ"});
    // The default 100.0 belongs to pixelsPerUnit, the last parameter of Create. The properties are
    // bound with a getter only, so a different rect or pivot means creating another sprite.
    base::ClassBuilder<Sprite>("engine.Sprite", base::TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Static("Create", &Sprite::Create, {100.0})
        .Params({"texture", "rect", "pivot", "pixelsPerUnit"})
        .Property("texture", &Sprite::Texture)
        .Property("rect", &Sprite::GetRect)
        .Property("textureRect", &Sprite::TextureRect)
        .Property("pivot", &Sprite::Pivot)
        .Property("pixelsPerUnit", &Sprite::PixelsPerUnit);
    // The shader is set as a string, not as a Shader object. This chain states neither a factory
    // nor NoFactory, which leaves creation to the builder's default.
    base::ClassBuilder<Material>("engine.Material", base::TypeKind::Asset, "engine")
        .Base<Object>()
        .Property(
            "shader", [](Material& m) { return m.Shader(); },
            [](Material& m, std::string s) { m.SetShader(s); })
        .Property("color", &Material::GetMainColor, &Material::SetMainColor)
        .Method("GetColor", &Material::GetColor)
        .Params({"name"})
        .Method("SetColor", &Material::SetColor)
        .Params({"name", "value"})
        .Method("GetFloat", &Material::GetFloat)
        .Params({"name"})
        .Method("SetFloat", &Material::SetFloat)
        .Params({"name", "value"})
        .Method("GetInt", &Material::GetInt)
        .Params({"name"})
        .Method("SetInt", &Material::SetInt)
        .Params({"name", "value"})
        .Method("GetTexture", &Material::GetTexture)
        .Params({"name"})
        .Method("SetTexture", &Material::SetTexture)
        .Params({"name", "value"});
    // HasCharacter rejects negative codes before the cast, since -1 would otherwise become the
    // code point 0xFFFFFFFF.
    base::ClassBuilder<Font>("engine.Font", base::TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("familyName", [](Font& f) { return f.FamilyName(); })
        .Method("HasCharacter",
                [](Font& f, int c) { return c >= 0 && f.HasCharacter(static_cast<char32_t>(c)); })
        .Params({"character"});
}

}  // namespace engine
