/*
 * Registers the engine's asset classes with the type registry and fills the table of asset kinds,
 * whose loaders turn one file's bytes into objects. RegisterCatalogTypes drives it: the classes go
 * in first, because each kind then looks its type up in that registry. Every loader follows one
 * contract: it appends finished objects to `out` and returns true, or returns false and leaves the
 * message to `error`. The last step installs two callbacks through which skeleton assets and
 * sprite sheets load, by blocking, the assets they refer to by key.
 */
#include <span>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AudioClip.h"
#include "engine/anim/SkeletonAtlas.h"
#include "engine/anim/Video.h"
#include "engine/assets/AssetBind.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/Assets.h"
#include "engine/io/Json.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/ComputeProgram.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputActions.h"
#include "engine/ui/RichTextSprites.h"

namespace engine {

// Searches the sprites in order, so the first one wins when two share a name. Null entries are
// skipped, and a name that matches nothing gives null.
SpritePtr SpriteAtlas::GetSprite(std::string_view name) const {
    for (const auto& s : sprites_)
        if (s && s->GetName() == name) return s;
    return nullptr;
}

namespace {

using base::ObjectPtr;
using Out = std::vector<ObjectPtr>;

// Finds the registered type of a C++ class. The kinds keep this pointer from the moment they are
// added, so a class has to be in the registry before its kind is built. AssetKinds::Find never
// returns a kind for a null type.
template <class T>
const base::TypeInfo* T_() {
    return base::TypeRegistry::Instance().Find(typeid(T));
}

// Builds an object from the remaining arguments and names it afterwards, for classes whose
// constructor takes only the content.
template <class T, class... A>
std::shared_ptr<T> Named(const std::string& name, A&&... a) {
    auto o = std::make_shared<T>(std::forward<A>(a)...);
    o->SetName(name);
    return o;
}

// The shared first half of the three image kinds, which differ only in how they order what it
// produces. On failure `tex` and `sprites` may already be partly filled, so callers pass locals
// and copy them to `out` only after true.
bool DecodeImage(const AssetSource& s, TexturePtr& tex, std::vector<SpritePtr>& sprites, std::string& error) {
    // This is a view of the source's bytes, not a copy, so it is valid only as long as they are.
    auto bytes =
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.bytes.data()), s.bytes.size());
    tex = Texture2D::Decode(bytes, &error);
    if (!tex) return false;
    tex->SetName(s.name);
    // An image without listed parts still yields one sprite, so a plain picture can answer a
    // request for a Sprite. For a 64x32 image the rect is (0, 0, 64, 32) and the pivot (0.5, 0.5)
    // falls on pixel (32, 16). The sprite carries the same name as the texture.
    if (!s.subAssets || s.subAssets->empty()) {
        auto whole = Sprite::Create(
            tex, Rect(0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())),
            Vector2(0.5f, 0.5f));
        if (!whole) {
            error = "the image has no pixels";
            return false;
        }
        whole->SetName(s.name);
        sprites.push_back(std::move(whole));
        return true;
    }
    // Sprites keep the order of the descriptions. One rect that cannot be cut fails the whole
    // image instead of leaving a gap in the sheet.
    for (const auto& d : *s.subAssets) {
        auto sp = Sprite::Create(tex, d.rect, d.pivot);
        if (!sp) {
            // For a part "a" of a 64x32 image this reads: sub-asset "a" lies outside the 64x32
            // texture.
            error = "sub-asset \"" + d.name + "\" lies outside the " + std::to_string(tex->Width()) + "x" +
                    std::to_string(tex->Height()) + " texture";
            return false;
        }
        sp->SetName(d.name);
        sprites.push_back(std::move(sp));
    }
    return true;
}

// Parses the bytes and insists on an object at the top level. Callers look members up with find(),
// which on an array or a number just reports "not found", so without the check such a file would
// pass as an asset with nothing set.
bool JsonObject(const AssetSource& s, nlohmann::json& j, std::string& error) {
    if (!ParseJsonBounded(s.bytes, j, error)) return false;
    if (!j.is_object()) {
        error = "the file must hold a JSON object";
        return false;
    }
    return true;
}

// For classes built from the whole file as one string. Nothing is checked, so this loader never
// fails, even on an empty file. The text is copied because `s.bytes` is only a view.
template <class T>
void AddPlainKind(std::vector<std::string> extensions) {
    AssetKinds::Add({T_<T>(), std::move(extensions), {}, [](const AssetSource& s, Out& out, std::string&) {
                         out.push_back(Named<T>(s.name, std::string(s.bytes)));
                         return true;
                     }});
}

// Kinds whose class reads its own file format (T::Read(bytes, name, error)).
template <class T>
void AddReadKind(std::vector<std::string> extensions) {
    AssetKinds::Add(
        {T_<T>(), std::move(extensions), {}, [](const AssetSource& s, Out& out, std::string& error) {
             // Read receives the name, so unlike in the other loaders no SetName follows. A null
             // result means failure, with the message Read put in `error`.
             auto made = T::Read(s.bytes, s.name, error);
             if (!made) return false;
             out.push_back(std::move(made));
             return true;
         }});
}

// {"shader": "Standard/UI", "colors": {"_Color": [r, g, b, a]}, "floats": {"_Glow": 0.5}}
std::shared_ptr<Material> ReadMaterial(const nlohmann::json& j, std::string& error) {
    // Each member is optional and unknown ones are ignored, so "{}" gives a material as its
    // constructor leaves it. The material is returned unnamed; the loader names it.
    auto m = std::make_shared<Material>();
    if (auto shader = j.find("shader"); shader != j.end()) {
        // The comma expression stores the message and then yields null, so one return statement
        // does both. The loaders below use the same form with false.
        if (!shader->is_string()) return (error = "\"shader\" must be text", nullptr);
        m->SetShader(shader->get<std::string>());
    }
    if (auto colors = j.find("colors"); colors != j.end()) {
        if (!colors->is_object()) return (error = "\"colors\" must be an object", nullptr);
        for (const auto& [name, c] : colors->items()) {
            // Starting with the array test keeps `ok` false for any other value, whatever the loop
            // then visits. Indexing c[0] to c[2] relies on this check. [1, 0, 0] passes and gets
            // alpha 1, while [1, 0] and [1, 0, "0"] are refused.
            bool ok = c.is_array() && (c.size() == 3 || c.size() == 4);
            for (const auto& part : c) ok = ok && part.is_number();
            if (!ok) return (error = "colour \"" + name + "\" must be 3 or 4 numbers", nullptr);
            m->SetColor(name, Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                    c.size() == 4 ? c[3].get<float>() : 1.0f));
        }
    }
    if (auto floats = j.find("floats"); floats != j.end()) {
        if (!floats->is_object()) return (error = "\"floats\" must be an object", nullptr);
        for (const auto& [name, v] : floats->items()) {
            // Whole numbers count as numbers too, so both 1 and 0.5 are accepted, while true and
            // "1" are refused.
            if (!v.is_number()) return (error = "value \"" + name + "\" must be a number", nullptr);
            m->SetFloat(name, v.get<float>());
        }
    }
    return m;
}

// Gives each class the name and members that scripts and catalogs use. An entry's "type" in a
// catalog is one of these full names, so renaming one breaks the catalogs that mention it.
void RegisterClasses() {
    using base::ClassBuilder;
    using base::TypeKind;
    ClassBuilder<TextAsset>("engine.TextAsset", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("text", [](TextAsset& t) { return t.Text(); })
        .Property("bytes", [](TextAsset& t) { return t.Bytes(); });
    ClassBuilder<SpriteAtlas>("engine.atlas.SpriteAtlas", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("spriteCount", &SpriteAtlas::SpriteCount)
        .Property("texture", [](SpriteAtlas& a) { return a.Texture(); })
        .Method("GetSprite", [](SpriteAtlas& a, std::string name) { return a.GetSprite(name); })
        .Params({"name"})
        .Method("GetSprites", [](SpriteAtlas& a) { return a.Sprites(); });
    ClassBuilder<RichTextFont>("engine.RichTextFont", TypeKind::Asset, "engine")
        .Base<Object>()
        .Field("sourceFont", &RichTextFont::sourceFont)
        .Field("pointSize", &RichTextFont::pointSize)
        .Field("fallbacks", &RichTextFont::fallbacks);
    ClassBuilder<SkeletonDataAsset>("engine.SkeletonDataAsset", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("lastError", &SkeletonDataAsset::LastError)
        .Method("PrimaryMaterial", &SkeletonDataAsset::PrimaryMaterial)
        .Method("FirstAtlas", &SkeletonDataAsset::FirstAtlas);
    ClassBuilder<SkeletonAtlas>("engine.SkeletonAtlas", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("pages", [](SkeletonAtlas& a) { return a.Pages(); })
        .Method("PrimaryMaterial", [](SkeletonAtlas& a) { return a.PrimaryMaterial(); });
    ClassBuilder<DataAsset>("engine.DataAsset", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("data", [](DataAsset& d) { return d.Data(); });
    ClassBuilder<Shader>("engine.Shader", TypeKind::Asset, "engine")
        .Base<Object>()
        .Property("source", [](Shader& s) { return s.Source(); })
        .Property("programName", &Shader::ProgramName);
    ClassBuilder<PlainAsset>("engine.PlainAsset", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("content", [](PlainAsset& a) { return a.Content(); });
    ClassBuilder<ShaderVariantCollection>("engine.ShaderVariantCollection", TypeKind::Asset, "engine")
        .Base<PlainAsset>()
        .NoFactory();
    ClassBuilder<AnimationClip>("engine.AnimationClip", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("content", [](const AnimationClip& a) { return a.Content(); });
    ClassBuilder<AnimatorController>("engine.AnimatorController", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("content", [](const AnimatorController& a) { return a.Content(); });
    ClassBuilder<InputActionAsset>("engine.InputActionAsset", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("content", [](const InputActionAsset& a) { return a.Content(); });
    // Registered here too so that its kind can name it; its members come with the web types.
    ClassBuilder<AudioClip>("engine.AudioClip", TypeKind::Asset, "engine").Base<Object>().NoFactory();
    ClassBuilder<VideoClip>("engine.VideoClip", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("width", &VideoClip::Width)
        .Property("height", &VideoClip::Height)
        .Property("frameRate", &VideoClip::FrameRate)
        .Property("frameCount", &VideoClip::FrameCount)
        .Property("length", &VideoClip::Length);
    ClassBuilder<TemplateAsset>("engine.TemplateAsset", TypeKind::Asset, "engine").Base<Object>().NoFactory();
    ClassBuilder<SceneAsset>("engine.scenes.SceneAsset", TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory();

    // The numbers are written out by hand, so a change to AsyncStatus or MergeMode has to be
    // repeated here. MergeMode has a gap: None is 0, Union 2 and Intersection 3.
    base::RegisterEnum<AsyncStatus>("engine.AsyncStatus", {{"None", 0}, {"Succeeded", 1}, {"Failed", 2}},
                                    "engine");
    base::RegisterEnum<MergeMode>("engine.MergeMode", {{"None", 0}, {"Union", 2}, {"Intersection", 3}},
                                  "engine");
    // Read-only view of a location. A location without a resource type reports an empty type name
    // instead of following the null pointer.
    ClassBuilder<ResourceLocation>("engine.ResourceLocation", TypeKind::Record, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Property("PrimaryKey", [](ResourceLocation& l) { return l.primaryKey; })
        .Property("InternalId", [](ResourceLocation& l) { return l.internalId; })
        .Property("ProviderId", [](ResourceLocation& l) { return l.providerId; })
        .Property(
            "ResourceType",
            [](ResourceLocation& l) { return l.resourceType ? l.resourceType->fullName : std::string(); })
        .Property("Dependencies", [](ResourceLocation& l) { return l.dependencies; })
        .Property("IsBundle", [](ResourceLocation& l) { return l.IsBundle(); });
    ClassBuilder<AssetBundle>("engine.AssetBundle", TypeKind::Record, "engine")
        .Base<base::Object>()
        .NoFactory();
    // The registered name differs from the C++ class name, so a lookup by name has to use
    // "engine.ResourceLocationMap".
    ClassBuilder<ResourceLocator>("engine.ResourceLocationMap", TypeKind::Record, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Property("LocatorId", [](ResourceLocator& l) { return l.LocatorId(); })
        .Property("Keys", [](ResourceLocator& l) { return l.Keys(); })
        .Property("Locations", [](ResourceLocator& l) { return l.Locations(); });
    // Scripts hold a handle through this box, and each member forwards to the handle inside.
    // Result depends on the handle's form: one object for a single load, a list for a load of
    // several.
    ClassBuilder<AssetHandleBox>("engine.AssetHandle", TypeKind::Record, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Property("IsDone", [](AssetHandleBox& b) { return b.handle.IsDone(); })
        .Property("IsValid", [](AssetHandleBox& b) { return b.handle.IsValid(); })
        .Property("Status", [](AssetHandleBox& b) { return b.handle.Status(); })
        .Property("PercentComplete", [](AssetHandleBox& b) { return b.handle.PercentComplete(); })
        .Property("Error", [](AssetHandleBox& b) { return b.handle.Error(); })
        .Property("Result",
                  [](AssetHandleBox& b) {
                      // A list handle gets a new list on each read, so a script that changes the
                      // list does not change the handle's results. The objects in it are shared.
                      // Scripts that read Result in a loop should keep it in a local.
                      if (!b.handle.IsList()) return base::Value(b.handle.Result());
                      auto l = base::MakeList();
                      for (auto& o : b.handle.Results()) l->push_back(base::Value(o));
                      return base::Value(l);
                  })
        .Method("CompleteNow", [](AssetHandleBox& b) { b.handle.CompleteNow(); })
        .Method("Release", [](AssetHandleBox& b) { return b.handle.Release(); });
    // The scripts' entry to the catalog, by type name.
    auto typeNamed = [](const std::string& n) { return base::TypeRegistry::Instance().Find(n); };
    // Engine::Current() is evaluated inside each function, when a script calls it, so these can be
    // registered before an engine exists.
    ClassBuilder<AssetSystem>("engine.Assets", TypeKind::Static, "engine")
        .Static("InitializeAsync", [] { return Engine::Current().Assets().InitializeAsync(); })
        .Static("LoadAssetAsync",
                [typeNamed](std::string typeName, std::string key) {
                    return Engine::Current().Assets().LoadAsset(typeNamed(typeName), key);
                })
        .Params({"typeName", "key"})
        .Static("LoadAssetsAsync",
                [typeNamed](std::string typeName, std::vector<std::string> keys, base::FunctionPtr callback,
                            MergeMode merge) {
                    // The callback is optional, and without one `cb` stays empty. The function is
                    // captured by value because the load may still be running after this call has
                    // returned.
                    AssetSystem::AssetCallback cb;
                    if (callback) cb = [callback](const ObjectPtr& o) { base::CallWith(callback, o); };
                    return Engine::Current().Assets().LoadAssets(typeNamed(typeName), keys, std::move(cb),
                                                                 merge);
                })
        .Params({"typeName", "keys", "callback", "mergeMode"})
        .Static("Release", [](AssetHandle h) { return h.Release(); })
        .Params({"handle"});
}

// The order of the calls matters, because ForExtension lists kinds in registration order. For
// "png" that is Texture2D, then Sprite; for "asset" it is DataAsset, SkeletonDataAsset,
// SkeletonAtlas and RichTextSpriteAsset. A new kind that shares an extension should be placed with
// that in mind.
void RegisterKinds() {
    AssetKinds::Add({T_<TextAsset>(),
                     {"txt", "json", "bytes", "csv", "xml", "lua", "md", "yaml", "html"},
                     {},
                     [](const AssetSource& s, Out& out, std::string&) {
                         // Any bytes are accepted as they are; a ".json" file is not parsed here,
                         // so malformed JSON still loads as text.
                         out.push_back(Named<TextAsset>(s.name, std::string(s.bytes)));
                         return true;
                     }});
    AssetKinds::Add({T_<Texture2D>(),
                     {"png", "jpg", "jpeg"},
                     {T_<Sprite>()},
                     [](const AssetSource& s, Out& out, std::string& error) {
                         TexturePtr tex;
                         std::vector<SpritePtr> sprites;
                         if (!DecodeImage(s, tex, sprites, error)) return false;
                         // The texture comes first, then its sprites. A sheet with parts "a" and
                         // "b" gives texture, a, b here, and a, b, texture from the Sprite kind
                         // below.
                         out.push_back(tex);
                         out.insert(out.end(), sprites.begin(), sprites.end());
                         return true;
                     }});
    AssetKinds::Add({T_<Sprite>(),
                     {"png", "jpg", "jpeg"},
                     {T_<Texture2D>()},
                     [](const AssetSource& s, Out& out, std::string& error) {
                         TexturePtr tex;
                         std::vector<SpritePtr> sprites;
                         if (!DecodeImage(s, tex, sprites, error)) return false;
                         // Same decoding as for Texture2D, but the sprites lead, so the first
                         // object of the result is a Sprite. The texture still follows for callers
                         // that want it.
                         out.insert(out.end(), sprites.begin(), sprites.end());
                         out.push_back(tex);
                         return true;
                     }});
    // Without extensions this kind never comes out of ForExtension, so an image becomes an atlas
    // only when the SpriteAtlas kind is looked up by its type.
    AssetKinds::Add({T_<SpriteAtlas>(),
                     {},
                     {T_<Sprite>(), T_<Texture2D>()},
                     [](const AssetSource& s, Out& out, std::string& error) {
                         TexturePtr tex;
                         std::vector<SpritePtr> sprites;
                         if (!DecodeImage(s, tex, sprites, error)) return false;
                         // `tex` and `sprites` are passed without a move because both are used
                         // again below. The atlas and the result list then share the same objects.
                         out.push_back(Named<SpriteAtlas>(s.name, tex, sprites));
                         out.insert(out.end(), sprites.begin(), sprites.end());
                         out.push_back(tex);
                         return true;
                     }});
    AssetKinds::Add({T_<Font>(), {"ttf", "otf"}, {}, [](const AssetSource& s, Out& out, std::string& error) {
                         // The font gets the file as a vector of its own, where the image, sound
                         // and video loaders pass a view.
                         auto font = Font::FromBytes(
                             std::vector<std::uint8_t>(s.bytes.begin(), s.bytes.end()), &error);
                         if (!font) return false;
                         font->SetName(s.name);
                         out.push_back(std::move(font));
                         return true;
                     }});
    AssetKinds::Add(
        {T_<RichTextFont>(), {"richfont"}, {}, [](const AssetSource& s, Out& out, std::string& error) {
             nlohmann::json j;
             if (!JsonObject(s, j, error)) return false;
             auto f = Named<RichTextFont>(s.name);
             // Both members are optional, and a missing one leaves the field at its default. One
             // with the wrong type fails the whole file.
             if (auto src = j.find("sourceFont"); src != j.end()) {
                 if (!src->is_string()) return (error = "\"sourceFont\" must be text", false);
                 f->sourceFont = src->get<std::string>();
             }
             if (auto size = j.find("pointSize"); size != j.end()) {
                 // The type is tested first because get<double>() throws on text. So "24" in
                 // quotes, 0 and -12 all end in the same message, while 24 and 10.5 pass.
                 if (!size->is_number() || size->get<double>() <= 0)
                     return (error = "\"pointSize\" must be a positive number", false);
                 f->pointSize = size->get<float>();
             }
             out.push_back(std::move(f));
             return true;
         }});
    AssetKinds::Add({T_<DataAsset>(), {"asset"}, {}, [](const AssetSource& s, Out& out, std::string& error) {
                         nlohmann::json j;
                         if (!JsonObject(s, j, error)) return false;
                         // AsDict relies on JsonObject having let only a top-level object through.
                         out.push_back(Named<DataAsset>(s.name, JsonToValue(j).AsDict()));
                         return true;
                     }});
    // Skeletons and their atlases are ".asset" files too; their "kind" tells them apart.
    AddReadKind<SkeletonDataAsset>({"asset"});
    AddReadKind<SkeletonAtlas>({"asset"});
    AddReadKind<RichTextSpriteAsset>({"asset"});
    AssetKinds::Add(
        {T_<ComputeProgram>(), {"compute"}, {}, [](const AssetSource& s, Out& out, std::string& error) {
             auto p = ComputeProgram::Read(s.bytes, s.name, error);
             if (!p) return false;
             out.push_back(std::move(p));
             return true;
         }});
    AssetKinds::Add({T_<Shader>(), {"shader"}, {}, [](const AssetSource& s, Out& out, std::string&) {
                         // The source is stored unchecked, so a mistake in a shader does not show
                         // up as a failed load here.
                         out.push_back(Named<Shader>(s.name, std::string(s.bytes)));
                         return true;
                     }});
    AssetKinds::Add(
        {T_<TemplateAsset>(), {"template"}, {}, [](const AssetSource& s, Out& out, std::string& error) {
             auto t = std::make_shared<NodeTemplate>();
             if (!ParseNodeTemplate(s.bytes, *t, error)) return false;
             // An empty template and one with two nodes both fail. The scene loader further down
             // uses the same parser without this limit.
             if (t->nodes.size() != 1) return (error = "a node template holds exactly one node", false);
             out.push_back(Named<TemplateAsset>(s.name, std::move(t)));
             return true;
         }});
    AssetKinds::Add({T_<Material>(), {"mat"}, {}, [](const AssetSource& s, Out& out, std::string& error) {
                         nlohmann::json j;
                         if (!JsonObject(s, j, error)) return false;
                         // ReadMaterial sets `error` itself on each failure, so null is simply
                         // passed on as false.
                         auto m = ReadMaterial(j, error);
                         if (!m) return false;
                         m->SetName(s.name);
                         out.push_back(std::move(m));
                         return true;
                     }});
    // Variant collections are kept as raw text through AddPlainKind, while the three kinds after
    // it go through Read and can refuse a file.
    AddPlainKind<ShaderVariantCollection>({"shadervariants"});
    AddReadKind<AnimationClip>({"anim"});
    AddReadKind<AnimatorController>({"controller"});
    AddReadKind<InputActionAsset>({"inputactions"});
    // The bytes tell the format.
    AssetKinds::Add({T_<AudioClip>(),
                     {"wav", "ogg", "mp3", "aif", "aiff"},
                     {},
                     [](const AssetSource& s, Out& out, std::string& error) {
                         // Decode reports failure with null, and the clip is named only after that
                         // test.
                         auto clip = AudioClip::Decode(
                             std::span<const std::uint8_t>(
                                 reinterpret_cast<const std::uint8_t*>(s.bytes.data()), s.bytes.size()),
                             0, &error);
                         if (!clip) return false;
                         clip->SetName(s.name);
                         out.push_back(std::move(clip));
                         return true;
                     }});
    AssetKinds::Add({T_<VideoClip>(), {"ogv"}, {}, [](const AssetSource& s, Out& out, std::string& error) {
                         auto clip = VideoClip::Decode(
                             std::span<const std::uint8_t>(
                                 reinterpret_cast<const std::uint8_t*>(s.bytes.data()), s.bytes.size()),
                             &error);
                         if (!clip) return false;
                         clip->SetName(s.name);
                         out.push_back(std::move(clip));
                         return true;
                     }});
    AssetKinds::Add({T_<SceneAsset>(), {"scene"}, {}, [](const AssetSource& s, Out& out, std::string& error) {
                         auto t = std::make_shared<NodeTemplate>();
                         if (!ParseNodeTemplate(s.bytes, *t, error)) return false;
                         // A scene may hold any number of nodes, so their count is not checked.
                         out.push_back(Named<SceneAsset>(s.name, std::move(t)));
                         return true;
                     }});
}

// Loads one asset and waits for it, trying the catalogs first and the packaged store second. The
// result pairs the object with a `hold` that keeps the catalog handle open, so the caller must
// keep `hold` for as long as it uses the object.
SkeletonAssetRef LoadNamedNow(const base::TypeInfo* type, const std::string& key) {
    AssetSystem& assets = Engine::Current().Assets();
    AssetHandle h = assets.LoadAsset(type, key);
    // Finishes the load on the spot, so that Result can be read on the next line.
    h.CompleteNow();
    // The hold owns no object, only a deleter with its own copy of the handle, which runs when the
    // last copy of the hold goes away. A shared_ptr calls its deleter even for a null pointer. For
    // the same reason the hold tests as false although it is in use, so don't judge by its truth
    // value.
    if (base::ObjectPtr o = h.Result())
        return {std::move(o), std::shared_ptr<void>(nullptr, [h](void*) { h.Release(); })};
    // No hold is made on this path, so the handle has to be released here.
    h.Release();
    std::string path = key;
    // The packaged store is asked for a path without extension: "ui/icon.png" becomes "ui/icon". A
    // dot in a folder name is left alone, so "v1.2/icon" stays whole because a slash follows its
    // last dot.
    if (auto dot = path.rfind('.'); dot != std::string::npos && path.find('/', dot) == std::string::npos)
        path.resize(dot);
    // The object goes on as LoadPackaged returned it. The hold is null because there is no handle
    // left to release.
    return {assets.LoadPackaged(type, path), nullptr};
}

}  // namespace

void RegisterCatalogTypes() {
    // Makes repeated calls harmless. The flag is set before the work, so a call made from within
    // the registration returns at once too. It is a plain bool, so calls must not overlap on
    // several threads.
    static bool done = false;
    if (done) return;
    done = true;
    // Both type registrations must come before RegisterKinds, which stores the type pointers it
    // finds at that moment.
    RegisterClasses();
    RegisterRichTextSpriteTypes();
    RegisterKinds();
    // What skeleton assets and sprite sheets name loads synchronously from the catalogs, else
    // the packaged store.
    SetSkeletonAssetLoader([](const base::TypeInfo* type, const std::string& key) -> SkeletonAssetRef {
        return LoadNamedNow(type, key);
    });
    SetSpriteSheetLoader([](const std::string& key) -> SpriteSheetRef {
        // Sheets use the same path as skeleton assets, with the type fixed to Texture2D. If the
        // object is not a texture, the cast gives null, yet the hold is still handed over, so the
        // handle is released when the caller drops the reference.
        SkeletonAssetRef ref = LoadNamedNow(T_<Texture2D>(), key);
        return {std::dynamic_pointer_cast<Texture2D>(ref.object), std::move(ref.hold)};
    });
}

}  // namespace engine
