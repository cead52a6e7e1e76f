#include "native/NativeStaticClass.h"

#include "base/Bind.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

engine::NativeHost& Host() {
    return engine::Engine::Current().Native();
}

}  // namespace

NativeStaticClass::NativeStaticClass(std::string javaClass) : ref_(Host().OpenClass(javaClass)) {}

NativeStaticClass& NativeStaticClass::Shared(std::shared_ptr<NativeStaticClass>& slot,
                                             const char* javaClass) {
    if (!slot || slot->ref_.host != Host().Serial()) slot = std::make_shared<NativeStaticClass>(javaClass);
    return *slot;
}

base::Value NativeStaticClass::Call(const std::string& methodName, const base::List& args,
                                    engine::NativeReturn ret) {
    std::vector<std::string> texts;
    texts.reserve(args.size());
    for (const base::Value& a : args) {
        if (!a.IsString())
            throw engine::NativeError(ref_.name + "." + methodName + ": arguments are texts, not " +
                                      base::KindName(a.Kind()));
        texts.push_back(a.AsString());
    }
    return Host().CallStatic(ref_, methodName, std::move(texts), ret);
}

void NativeStaticClass::CallStatic(const std::string& methodName, const base::List& args) {
    Call(methodName, args, engine::NativeReturn::Nothing);
}

template <>
bool NativeStaticClass::CallStatic<bool>(const std::string& methodName, const base::List& args) {
    return Call(methodName, args, engine::NativeReturn::Bool).AsBool();
}

template <>
std::int32_t NativeStaticClass::CallStatic<std::int32_t>(const std::string& methodName,
                                                         const base::List& args) {
    return Call(methodName, args, engine::NativeReturn::Int).AsInt();
}

template <>
std::optional<std::string> NativeStaticClass::CallStatic<std::optional<std::string>>(
    const std::string& methodName, const base::List& args) {
    base::Value v = Call(methodName, args, engine::NativeReturn::Text);
    if (v.IsNull()) return std::nullopt;
    return v.AsString();
}

void NativeStaticClass::RegisterTypes() {
    using base::Value;
    // CallStatic<T>: the type argument picks the kind of answer.
    base::MethodInfo typed;
    typed.name = "CallStatic";
    typed.genericArity = 1;
    typed.params = {{"methodName", base::Conv<std::string>::Type(), false, Value()},
                    {"args", base::Conv<base::ListPtr>::Type(), true, Value()}};
    typed.ret = base::TypeRef::Param(0);
    typed.genericInvoke = [](const Value& target, std::span<Value> args,
                             std::span<const base::TypeInfo* const> typeArgs) -> Value {
        auto* c = dynamic_cast<NativeStaticClass*>(target.AsObject().get());
        if (!c || typeArgs.size() != 1 || args.empty()) return {};
        const base::List list = args.size() > 1 && args[1].AsList() ? *args[1].AsList() : base::List{};
        const std::string method = args[0].AsString();
        const base::TypeInfo* t = typeArgs[0];
        auto& r = base::TypeRegistry::Instance();
        if (t == r.Find<bool>()) return c->CallStatic<bool>(method, list);
        if (t == r.Find<std::int32_t>()) return c->CallStatic<std::int32_t>(method, list);
        if (t == r.Find<std::string>()) {
            auto text = c->CallStatic<std::optional<std::string>>(method, list);
            return text ? Value(*text) : Value();
        }
        throw engine::NativeError("CallStatic answers a bool, an int or a text, not " + t->fullName);
    };
    base::ClassBuilder<NativeStaticClass>("PModule.NativeStaticClass", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Property("ClassName", [](NativeStaticClass& c) { return c.ClassName(); })
        .Method("CallStatic",
                [](NativeStaticClass& c, std::string methodName, base::ListPtr args) {
                    c.CallStatic(methodName, args ? *args : base::List{});
                },
                {Value()})
        .Params({"methodName", "args"})
        .Raw(std::move(typed));
}

}  // namespace PModule
