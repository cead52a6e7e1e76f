/*
 * Runs image kernels on the CPU from a process-wide list of program definitions. Read turns JSON
 * text into a ComputeProgram that points at one of those definitions and holds a table of bound
 * textures, one row per kernel and one entry per slot. A caller finds a kernel index, binds its
 * textures by slot name and then dispatches. Dispatch checks the slots first and then calls the
 * kernel function group by group on the calling thread.
 */
#include "engine/render/ComputeProgram.h"

#include <deque>
#include <nlohmann/json.hpp>

#include "engine/device/Console.h"

namespace engine {

namespace {

// Reads inputTexture and writes its luminance into outputTexture; threads past either texture
// read transparent black and write nothing.
void GrayKernel(const ComputeContext& context, Int3 group, Int3 size) {
    // Slots 0 and 1 follow the order of the texture list in Programs(), so reordering that list
    // means changing these numbers too.
    const Texture* in = context.Input(0);
    Texture* out = context.Output(1);
    const int w = out->Width(), h = out->Height();
    const int iw = in->Width(), ih = in->Height();
    const auto& src = in->Pixels();
    auto& dst = out->MutablePixels();
    const int x0 = group.x * size.x, y0 = group.y * size.y;
    // Clips the group to the output: at width 20 with groups of 8, group 2 covers x 16 to 19
    // instead of 16 to 23. A group wholly outside ends before it starts, so its loops do nothing.
    const int x1 = std::min(x0 + size.x, w), y1 = std::min(y0 + size.y, h);
    // When the pixel count does not match the input's width × height, no pixel is read and the
    // whole input counts as transparent black.
    const bool readable = static_cast<int>(src.size()) == iw * ih;
    for (int y = y0; y < y1; ++y) {
        Rgba8* row = dst.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        // Threads over the input read it; those past its edge read transparent black.
        const int xr = readable && y < ih ? std::max(x0, std::min(x1, iw)) : x0;
        // With x0 = 8, x1 = 16 and an input 10 wide, xr is 10: pixels 8 and 9 come from the input,
        // 10 to 15 from the loop below.
        if (xr > x0) {
            const Rgba8* line = src.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(iw);
            for (int x = x0; x < xr; ++x) row[x] = GrayOf(line[x]);
        }
        for (int x = xr; x < x1; ++x) row[x] = GrayOf(Rgba8{});
    }
}

// A deque does not move its elements when push_back grows it, so the definition pointers held by
// ComputeProgram objects survive later additions. The list is built, with "Gray" in it, on the
// first call.
std::deque<ComputeProgramDef>& Programs() {
    static std::deque<ComputeProgramDef> all = [] {
        std::deque<ComputeProgramDef> d;
        d.push_back(
            {"Gray", {{"Gray", {8, 8, 1}, {{"inputTexture", false}, {"outputTexture", true}}, &GrayKernel}}});
        return d;
    }();
    return all;
}

}  // namespace

void ComputePrograms::Add(ComputeProgramDef def) {
    for (auto& p : Programs())
        if (p.name == def.name) {
            p = std::move(def);
            return;
        }
    Programs().push_back(std::move(def));
}

const ComputeProgramDef* ComputePrograms::Find(std::string_view name) {
    for (const auto& p : Programs())
        if (p.name == name) return &p;
    return nullptr;
}

ComputeProgram::ComputeProgram(const ComputeProgramDef* def) : def_(def) {
    if (def_) {
        // Sized here so that SetTexture and Dispatch can index by kernel and slot. Without a
        // definition the table stays empty, and Kernel() then rejects every index.
        bound_.resize(def_->kernels.size());
        for (std::size_t k = 0; k < def_->kernels.size(); ++k)
            bound_[k].resize(def_->kernels[k].textures.size());
    }
}

std::shared_ptr<ComputeProgram> ComputeProgram::Read(std::string_view bytes, std::string name,
                                                     std::string& error) {
    // The last argument turns exceptions off; malformed text gives a discarded value, which the
    // next check reports.
    const auto j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "a compute program is a JSON object";
        return nullptr;
    }
    const auto p = j.find("program");
    if (p == j.end() || !p->is_string()) {
        error = "\"program\" must name a built-in program";
        return nullptr;
    }
    const ComputeProgramDef* def = ComputePrograms::Find(p->get<std::string>());
    if (!def) {
        error = "no built-in compute program \"" + p->get<std::string>() + "\"";
        return nullptr;
    }
    auto program = std::make_shared<ComputeProgram>(def);
    program->SetName(std::move(name));
    return program;
}

// The shared range check: callers test the returned pointer before they index bound_ with the same
// number.
const ComputeKernelDef* ComputeProgram::Kernel(int kernel) const {
    if (!def_ || kernel < 0 || kernel >= static_cast<int>(def_->kernels.size())) return nullptr;
    return &def_->kernels[static_cast<std::size_t>(kernel)];
}

int ComputeProgram::FindKernel(std::string_view name) const {
    if (!def_) return -1;
    for (std::size_t k = 0; k < def_->kernels.size(); ++k)
        if (def_->kernels[k].name == name) return static_cast<int>(k);
    return -1;
}

Int3 ComputeProgram::GetKernelThreadGroupSizes(int kernel) const {
    const ComputeKernelDef* k = Kernel(kernel);
    return k ? k->groupSize : Int3{0, 0, 0};
}

bool ComputeProgram::SetTexture(int kernel, std::string_view name, AnyTexturePtr texture) {
    const ComputeKernelDef* k = Kernel(kernel);
    if (!k) return false;
    for (std::size_t s = 0; s < k->textures.size(); ++s)
        if (k->textures[s].name == name) {
            // Replaces any earlier binding. A null texture is accepted here, but Dispatch refuses
            // to run while the slot is empty.
            bound_[static_cast<std::size_t>(kernel)][s] = std::move(texture);
            return true;
        }
    return false;
}

bool ComputeProgram::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ, std::string* error) {
    auto fail = [&](std::string why) {
        // The console message comes first because the next line may move the text away.
        Console::Write("Compute dispatch refused: " + why);
        if (error) *error = std::move(why);
        return false;
    };
    const ComputeKernelDef* k = Kernel(kernel);
    if (!k || !k->run) return fail("no kernel " + std::to_string(kernel));
    if (groupsX < 0 || groupsY < 0 || groupsZ < 0) return fail("a negative group count");
    ComputeContext context;
    const auto& bound = bound_[static_cast<std::size_t>(kernel)];
    for (std::size_t s = 0; s < k->textures.size(); ++s) {
        const Texture* t = bound[s].get();
        if (!t || !t->IsLive())
            return fail("kernel " + k->name + " has no texture bound to " + k->textures[s].name);
        if (k->textures[s].written) {
            const auto* rt = dynamic_cast<const RenderTexture*>(t);
            if (!rt || !rt->enableRandomWrite)
                return fail("kernel " + k->name + " writes " + k->textures[s].name +
                            ", which must be a render texture with random write on");
        }
        // Pushed in slot order, so Input(0) in a kernel is the first texture of its list.
        context.slots_.push_back(t);
    }
    // The caller rounds the group count up: a 20 × 12 image with 8 × 8 groups needs 3 × 2 × 1. A
    // count of zero runs nothing and still succeeds.
    for (int z = 0; z < groupsZ; ++z)
        for (int y = 0; y < groupsY; ++y)
            for (int x = 0; x < groupsX; ++x) k->run(context, Int3{x, y, z}, k->groupSize);
    return true;
}

}  // namespace engine
