#include "core/EditorLabels.h"

#include "base/Bind.h"
#include "core/PProperty.h"
#include "core/SceneListeners.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

std::string PInspectorUtility::Pluralize(int n, const std::string& singular, const std::string& plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

void RegisterInspectorTypes() {
    base::ClassBuilder<PPropertyBase>("PModule.PPropertyBase", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("dataField", &PPropertyBase::dataField)
        .Field("startsWith", &PPropertyBase::startsWith)
        .Field("includeNone", &PPropertyBase::includeNone)
        .Field("fallbackToTextField", &PPropertyBase::fallbackToTextField);
    base::ClassBuilder<PProperty>("PModule.PProperty", base::TypeKind::Record).Base<PPropertyBase>();
    engine::ComponentClass<InvokeEventFromInspector>("PModule.InvokeEventFromInspector")
        .Base<engine::Component>()
        .Field("Event", &InvokeEventFromInspector::Event)
        .Method("Invoke", &InvokeEventFromInspector::Invoke);
    base::ClassBuilder<PInspectorUtility>("PModule.PInspectorUtility", base::TypeKind::Static)
        .Static("Pluralize", &PInspectorUtility::Pluralize)
        .Params({"n", "singular", "plural"})
        .Static("PluralThenS", &PInspectorUtility::PluralThenS)
        .Params({"n"})
        .StaticField("EmDash", &PInspectorUtility::EmDash);
}

}  // namespace PModule
