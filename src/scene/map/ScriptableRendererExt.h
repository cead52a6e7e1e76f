#pragma once

#include <map>
#include <string>

#include "base/TypeRegistry.h"
#include "engine/object/Component.h"
#include "engine/render/RenderPipeline.h"

namespace PModule {

// The scripts' handle on the render pipeline's features: found by their short class name
// (case-sensitive), switched on and off with a count per name, and the settings of ambient
// occlusion and decals read and written by field name. Type names and field look-ups are cached
// per engine (a new engine starts with empty caches); the counts last for the process.
class ScriptableRendererExt {
public:
    static engine::RendererFeaturePtr GetRendererFeature(const std::string& typeName);
    // Activating a feature whose count is 0 or less makes it active with count 1, otherwise only
    // counts; deactivating counts down, and at 1 or less makes it inactive with count 0. False for
    // an unknown feature, whose count is not touched.
    static bool SetRendererFeatureActive(const std::string& featureName, bool isActive);

    static engine::RendererFeaturePtr ssao() { return GetRendererFeature("ScreenSpaceAmbientOcclusion"); }
    static bool GetSsaoEnabled();
    // Sets the active flag directly; the counts are not touched.
    static void SetSsaoEnabled(bool enabled);
    static float GetSsaoRadius() { return GetSettingFloat(ssao(), "m_Settings", "Radius"); }
    static void SetSsaoRadius(float v) { SetSettingFloat(ssao(), "m_Settings", "Radius", v); }
    static float GetSsaoIntensity() { return GetSettingFloat(ssao(), "m_Settings", "Intensity"); }
    static void SetSsaoIntensity(float v) { SetSettingFloat(ssao(), "m_Settings", "Intensity", v); }
    static float GetSsaoDirectLightingStrength() {
        return GetSettingFloat(ssao(), "m_Settings", "DirectLightingStrength");
    }
    static void SetSsaoDirectLightingStrength(float v) {
        SetSettingFloat(ssao(), "m_Settings", "DirectLightingStrength", v);
    }
    static engine::RendererFeaturePtr decals() { return GetRendererFeature("DecalRendererFeature"); }
    static float GetDecalsMaxDrawDistance() {
        return GetSettingFloat(decals(), "m_Settings", "maxDrawDistance");
    }
    static void SetDecalsMaxDrawDistance(float v) {
        SetSettingFloat(decals(), "m_Settings", "maxDrawDistance", v);
    }

    // A non-public instance field of a type, looked up once per type and name (a miss included).
    static const base::FieldInfo* GetFieldCached(const base::TypeInfo* type, const std::string& name);
    // The float `name` of the feature's settings record; 0 when anything is missing.
    static float GetSettingFloat(const engine::RendererFeaturePtr& feature, const std::string& settings,
                                 const std::string& name);
    static void SetSettingFloat(const engine::RendererFeaturePtr& feature, const std::string& settings,
                                const std::string& name, float value);

    // The activation count of a feature name (0 when it has none).
    static int ActiveCount(const std::string& featureName);

private:
    static std::map<std::string, int> s_ActiveCounts;
};

// Switches the named features on while it is active, and off again when it becomes inactive.
class RenderfeatureBdl : public engine::Component {
public:
    std::vector<std::string> featureNames;
    void OnEnable() override;
    void OnDisable() override;
};

void RegisterRendererExtTypes();

}  // namespace PModule
