/*
 * Records rendering work as lists of commands and runs the passes of the active renderer features
 * for a camera. A feature queues its passes, RunPasses orders them by stage, and what each pass
 * records is copied into the PassContext in that order. Nothing is drawn here: the context just
 * gathers commands. Shader property names, the list pool and the current pipeline asset are shared
 * state kept outside the lists.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"

namespace engine {

namespace {

// Two views of one table, guarded by mu: ids maps a name to its number, and names[id - 1] maps it
// back. Entries are only ever added, so an id stays valid once given out.
struct PropertyNames {
    std::mutex mu;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}

struct CurrentPipeline {
    explicit CurrentPipeline(Engine&) {}
    std::shared_ptr<RenderPipelineAsset> asset;
};

// Lists waiting for reuse. There is no lock, which is why Get insists on the main thread.
struct ListPool {
    std::vector<CommandListPtr> free;
};
ListPool& Pool() {
    static ListPool p;
    return p;
}

}  // namespace

int ShaderProperty::ToId(std::string_view name) {
    PropertyNames& n = Names();
    // Held over both the lookup and the insertion, so two threads asking for the same new name get
    // the same id.
    std::lock_guard lock(n.mu);
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    // Ids start at 1, so 0 is never the id of a name: the first name gets 1 and sits at names[0].
    const int id = static_cast<int>(n.names.size()) + 1;
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

std::string ShaderProperty::NameOf(int id) {
    PropertyNames& n = Names();
    std::lock_guard lock(n.mu);
    if (id < 1 || id > static_cast<int>(n.names.size())) return {};
    // Returned as a copy made under the lock, because a later ToId may grow the vector and move
    // its strings.
    return n.names[static_cast<std::size_t>(id - 1)];
}

// ---- command lists ----

void CommandList::GetTemporary(int id, const RenderTargetDesc& desc) {
    // The recorders below all work this way: they fill the fields their op uses and leave the
    // others at their defaults. The meaning of a and b therefore depends on op.
    Command c;
    c.op = Op::GetTemporary;
    c.a = id;
    c.desc = desc;
    commands_.push_back(std::move(c));
}
void CommandList::ReleaseTemporary(int id) {
    Command c;
    c.op = Op::Release;
    c.a = id;
    commands_.push_back(std::move(c));
}
void CommandList::SetTarget(int color, int depth) {
    Command c;
    c.op = Op::SetTarget;
    // Here a is the colour target and b the depth target; in Blit the same two fields hold source
    // and destination.
    c.a = color;
    c.b = depth;
    commands_.push_back(std::move(c));
}
void CommandList::ClearTarget(Color color) {
    Command c;
    c.op = Op::Clear;
    c.color = color;
    commands_.push_back(std::move(c));
}
void CommandList::DrawRenderers(int layerMask, MaterialPtr overrideMaterial, int pass) {
    Command c;
    c.op = Op::DrawRenderers;
    c.layerMask = layerMask;
    c.material = std::move(overrideMaterial);
    c.pass = pass;
    commands_.push_back(std::move(c));
}
void CommandList::Blit(int source, int dest, MaterialPtr material, int pass) {
    Command c;
    c.op = Op::Blit;
    c.a = source;
    c.b = dest;
    c.material = std::move(material);
    c.pass = pass;
    commands_.push_back(std::move(c));
}
void CommandList::SetGlobalColor(int id, Color color) {
    Command c;
    c.op = Op::SetGlobalColor;
    c.a = id;
    c.color = color;
    commands_.push_back(std::move(c));
}
void CommandList::SetGlobalFloat(int id, float f) {
    Command c;
    c.op = Op::SetGlobalFloat;
    c.a = id;
    // A float travels in the x of the vector field, so the op is what tells it apart from a vector
    // with zeros in y, z and w.
    c.vector = {f, 0, 0, 0};
    commands_.push_back(std::move(c));
}
void CommandList::SetGlobalVector(int id, Vector4 v) {
    Command c;
    c.op = Op::SetGlobalVector;
    c.a = id;
    c.vector = v;
    commands_.push_back(std::move(c));
}
void CommandList::BeginSample(std::string scope) {
    Command c;
    c.op = Op::BeginSample;
    c.text = std::move(scope);
    commands_.push_back(std::move(c));
}
void CommandList::EndSample(std::string scope) {
    Command c;
    c.op = Op::EndSample;
    c.text = std::move(scope);
    commands_.push_back(std::move(c));
}

CommandListPtr CommandList::Get(std::string name) {
    Engine::RequireMainThread("CommandList::Get");
    ListPool& p = Pool();
    CommandListPtr list;
    if (p.free.empty()) {
        list = std::make_shared<CommandList>();
    } else {
        list = std::move(p.free.back());
        p.free.pop_back();
    }
    list->name_ = std::move(name);
    // Release has emptied the list already, but someone still holding the pointer may have
    // recorded into it since.
    list->commands_.clear();
    return list;
}

void CommandList::Release(const CommandListPtr& list) {
    if (!list) return;
    // Emptied even when the pool does not take the list, so the materials its commands refer to
    // are let go at once.
    list->commands_.clear();
    ListPool& p = Pool();
    // Keeps at most 16 lists. The search stops a list released twice from entering twice, which
    // would hand the same list to two callers of Get.
    if (p.free.size() < 16 && std::find(p.free.begin(), p.free.end(), list) == p.free.end())
        p.free.push_back(list);
}

void PassContext::Execute(const CommandList& list) {
    // Commands are copied, so the caller may clear, release or destroy its list straight
    // afterwards; RunPasses does this with its local lists.
    executed_.insert(executed_.end(), list.Commands().begin(), list.Commands().end());
}

// ---- the pipeline ----

std::shared_ptr<RenderPipelineAsset> RenderPipelineAsset::Current() {
    // Without an engine the answer is null, the same as when no asset has been set.
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Service<CurrentPipeline>().asset : nullptr;
}

void RenderPipelineAsset::SetCurrent(std::shared_ptr<RenderPipelineAsset> asset) {
    Engine::Current().Service<CurrentPipeline>().asset = std::move(asset);
}

void RenderPipelineAsset::RunPasses(PassContext& context, const CameraData& camera) {
    PassQueue queue;
    // Held for the run, so a pass that switches features off cannot free one under it.
    std::vector<RendererFeaturePtr> held;
    for (const auto& data : m_RendererDataList) {
        if (!data) continue;
        for (const auto& f : data->rendererFeatures)
            if (f && f->IsActive()) {
                // Has to come before AddRenderPasses: the queue hands back plain pointers to
                // passes, which do not keep a feature alive.
                held.push_back(f);
                f->AddRenderPasses(queue, camera);
            }
    }
    std::vector<RenderPass*> passes = queue.Passes();
    // The sort is stable, so passes of the same stage keep the order in which their features
    // queued them, first by renderer data and then by position in its feature list.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const RenderPass* a, const RenderPass* b) { return a->stage < b->stage; });
    for (RenderPass* p : passes) {
        // Handed over before the pass executes, so its setup commands come ahead of its drawing
        // commands in the context.
        CommandList setup("setup");
        p->OnCameraSetup(setup, camera);
        context.Execute(setup);
        p->Execute(context, camera);
    }
    // Cleanup waits until every pass has executed, so what one pass sets up is still there for
    // later ones. It runs in stage order, not in reverse.
    for (RenderPass* p : passes) {
        CommandList cleanup("cleanup");
        p->OnCameraCleanup(cleanup);
        context.Execute(cleanup);
    }
}

void RegisterRenderPipelineTypes() {
    using base::ClassBuilder;
    using base::TypeKind;
    // The numbers set the running order, as RunPasses sorts by stage: a pass at 300 comes before
    // one at 500, whichever was queued first.
    base::RegisterEnum<PassStage>(
        "engine.PassStage",
        {{"BeforeDrawing", 0}, {"AfterOpaques", 300}, {"AfterTransparents", 500}, {"AfterDrawing", 1000}},
        "engine");
    ClassBuilder<RendererFeature>("engine.RendererFeature", TypeKind::Plain, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("isActive", &RendererFeature::IsActive)
        .Method("SetActive", &RendererFeature::SetActive)
        .Params({"active"});
    ClassBuilder<RendererData>("engine.RendererData", TypeKind::Plain, "engine")
        .Base<Object>()
        .Field("rendererFeatures", &RendererData::rendererFeatures);
    // The current pipeline is bound through its getter alone; SetCurrent is not among the bound
    // members.
    ClassBuilder<RenderPipelineAsset>("engine.RenderPipelineAsset", TypeKind::Asset, "engine")
        .Base<Object>()
        .Field("m_RendererDataList", &RenderPipelineAsset::m_RendererDataList, false)
        .Field("antiAliasing", &RenderPipelineAsset::antiAliasing)
        .StaticProperty("current", &RenderPipelineAsset::Current);
    ClassBuilder<ScreenSpaceAmbientOcclusionSettings>("engine.ScreenSpaceAmbientOcclusionSettings",
                                                      TypeKind::Plain, "engine")
        .Field("Radius", &ScreenSpaceAmbientOcclusionSettings::Radius, false)
        .Field("Intensity", &ScreenSpaceAmbientOcclusionSettings::Intensity, false)
        .Field("DirectLightingStrength", &ScreenSpaceAmbientOcclusionSettings::DirectLightingStrength, false);
    ClassBuilder<ScreenSpaceAmbientOcclusion>("engine.ScreenSpaceAmbientOcclusion", TypeKind::Plain, "engine")
        .Base<RendererFeature>()
        .Field("m_Settings", &ScreenSpaceAmbientOcclusion::m_Settings, false);
    ClassBuilder<DecalSettings>("engine.DecalSettings", TypeKind::Plain, "engine")
        .Field("maxDrawDistance", &DecalSettings::maxDrawDistance, false);
    ClassBuilder<DecalRendererFeature>("engine.DecalRendererFeature", TypeKind::Plain, "engine")
        .Base<RendererFeature>()
        .Field("m_Settings", &DecalRendererFeature::m_Settings, false);
}

}  // namespace engine
