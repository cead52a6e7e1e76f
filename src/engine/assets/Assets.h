#pragma once

// The plain asset kinds that catalogs and the packaged store hold besides textures, sprites and
// sound. Each is named after its file, without the last extension.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "engine/object/Object.h"
#include "engine/object/SceneFormat.h"
#include "engine/render/Shaders.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

// A text or binary file as it was stored.
class TextAsset : public Object {
public:
    explicit TextAsset(std::string bytes = {}) : bytes_(std::move(bytes)) {}
    // The bytes read as UTF-8 text.
    const std::string& Text() const { return bytes_; }
    base::BytesPtr Bytes() const { return base::MakeBytes(base::Bytes(bytes_.begin(), bytes_.end())); }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

// Sprites packed into one texture, reached by name.
class SpriteAtlas : public Object {
public:
    SpriteAtlas(TexturePtr texture, std::vector<SpritePtr> sprites)
        : texture_(std::move(texture)), sprites_(std::move(sprites)) {}
    const TexturePtr& Texture() const { return texture_; }
    const std::vector<SpritePtr>& Sprites() const { return sprites_; }
    int SpriteCount() const { return static_cast<int>(sprites_.size()); }
    // The sprite of that name, or null.
    SpritePtr GetSprite(std::string_view name) const;

private:
    TexturePtr texture_;
    std::vector<SpritePtr> sprites_;
};

// The rich-text renderer's font: a source font name, its design size and a fallback list that
// the renderer walks for missing glyphs (filled at run time).
class RichTextFont : public Object {
public:
    std::string sourceFont;
    float pointSize = 36;
    std::vector<std::shared_ptr<RichTextFont>> fallbacks;
};

// Structured data from a JSON object file.
class DataAsset : public Object {
public:
    explicit DataAsset(base::DictPtr data) : data_(std::move(data)) {}
    const base::DictPtr& Data() const { return data_; }

private:
    base::DictPtr data_;
};

// A shader: built in by name, or from a ".shader" file whose text is its source.
class Shader : public Object {
public:
    explicit Shader(std::string source = {}) : source_(std::move(source)) {}
    const std::string& Source() const { return source_; }
    // The CPU program that materials made from this shader run (their shader name): the first
    // word of the text when a program of that name is registered, else the shader's name.
    std::string ProgramName() const {
        const auto begin = source_.find_first_not_of(" \t\r\n");
        if (begin != std::string::npos) {
            const std::string word = source_.substr(begin, source_.find_first_of(" \t\r\n", begin) - begin);
            if (ShaderLibrary::Find(word)) return word;
        }
        return GetName();
    }

private:
    std::string source_;
};

// A node template (the scene file format, one root node) ready to instantiate.
class TemplateAsset : public Object {
public:
    explicit TemplateAsset(NodeTemplatePtr t) : template_(std::move(t)) {}
    const NodeTemplatePtr& Template() const { return template_; }

private:
    NodeTemplatePtr template_;
};

// A scene file held by a catalog.
class SceneAsset : public Object {
public:
    explicit SceneAsset(NodeTemplatePtr t) : scene_(std::move(t)) {}
    const NodeTemplatePtr& Scene() const { return scene_; }

private:
    NodeTemplatePtr scene_;
};

// A file whose kind gets its behaviour from a later subsystem: until then it is its name and
// its stored bytes, so catalogs can hold it and loads and preloads can keep it resident.
class PlainAsset : public Object {
public:
    explicit PlainAsset(std::string bytes = {}) : bytes_(std::move(bytes)) {}
    const std::string& Content() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

// The shader variants a build warms up (".shadervariants").
class ShaderVariantCollection : public PlainAsset {
    using PlainAsset::PlainAsset;
};
// Clips and animator controllers are in engine/anim/AnimationClip.h, input actions in
// engine/ui/InputActions.h.

using TextAssetPtr = std::shared_ptr<TextAsset>;
using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;
using ShaderPtr = std::shared_ptr<Shader>;

}  // namespace engine
