#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

// The textures a kernel sees while it runs, by the slot of its name in the kernel's list.
class ComputeContext {
public:
    const Texture* Input(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    // Only random-write render targets are ever bound to a written slot.
    Texture* Output(int slot) const { return const_cast<Texture*>(slots_[static_cast<std::size_t>(slot)]); }

private:
    friend class ComputeProgram;
    std::vector<const Texture*> slots_;
};

// One kernel of a built-in program: a C++ function run once per thread group, covering every
// thread of the group (group × groupSize + the thread's index). `textures` names the slots the
// kernel binds; those marked written take random-write render targets only.
struct ComputeKernelDef {
    std::string name;
    Int3 groupSize{1, 1, 1};
    struct Slot {
        std::string name;
        bool written = false;
    };
    std::vector<Slot> textures;
    void (*run)(const ComputeContext& context, Int3 group, Int3 groupSize) = nullptr;
};

struct ComputeProgramDef {
    std::string name;
    std::vector<ComputeKernelDef> kernels;
};

// The built-in programs by name; "Gray" is always there.
class ComputePrograms {
public:
    static void Add(ComputeProgramDef def);
    static const ComputeProgramDef* Find(std::string_view name);
};

// The luminance the "Gray" kernel writes, alpha kept.
inline Rgba8 GrayOf(Rgba8 c) {
    const auto l = static_cast<std::uint8_t>((77u * c.r + 150u * c.g + 29u * c.b + 128u) >> 8);
    return {l, l, l, c.a};
}

// A compute program asset: a ".compute" file {"program": "<built-in name>"} that names one of
// the built-in programs. Kernels are found by name, get their textures bound by slot name and
// run over a grid of thread groups on the CPU.
class ComputeProgram : public Object {
public:
    explicit ComputeProgram(const ComputeProgramDef* def = nullptr);

    // Null with the reason for text that is no such file or names no built-in program.
    static std::shared_ptr<ComputeProgram> Read(std::string_view bytes, std::string name, std::string& error);
    const ComputeProgramDef* Definition() const { return def_; }

    // The kernel's index, or -1 for a name the program does not have.
    int FindKernel(std::string_view name) const;
    bool HasKernel(std::string_view name) const { return FindKernel(name) >= 0; }
    // The kernel's group size; zeros for an unknown kernel.
    Int3 GetKernelThreadGroupSizes(int kernel) const;
    // Binds a texture to a slot of a kernel; false (nothing bound) for an unknown kernel or
    // slot name.
    bool SetTexture(int kernel, std::string_view name, AnyTexturePtr texture);
    // Runs groupsX × groupsY × groupsZ groups of the kernel. False with the reason, nothing run,
    // for an unknown kernel, a negative count, a slot left unbound or a written slot that is not
    // a random-write render target; the reason also goes to the console.
    bool Dispatch(int kernel, int groupsX, int groupsY, int groupsZ, std::string* error = nullptr);

private:
    const ComputeKernelDef* Kernel(int kernel) const;
    const ComputeProgramDef* def_ = nullptr;
    std::vector<std::vector<AnyTexturePtr>> bound_;  // per kernel, per slot
};
using ComputeProgramPtr = std::shared_ptr<ComputeProgram>;

}  // namespace engine
