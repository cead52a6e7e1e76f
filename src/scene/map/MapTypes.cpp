/*
 * Registers this folder's types for scripts by calling each header's own register function in
 * turn, and does so once per process however often it is called.
 */
#include "scene/map/MapTypes.h"

#include "scene/map/BigMapResNode.h"
#include "scene/map/InstancedSpriteRenderer.h"
#include "scene/map/Metrics.h"
#include "scene/map/MultithreadingJson.h"
#include "scene/map/OutlineMeshesInLayerFeature.h"
#include "scene/map/PGraphicAlgorithm.h"
#include "scene/map/ProceduralMesh.h"
#include "scene/map/ScriptableRendererExt.h"
#include "scene/map/SlgMapCtr.h"

namespace PModule {

void RegisterMapTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a nested call returns at once. The flag has no lock, so calls
    // belong on one thread.
    done = true;
    RegisterGraphicAlgorithmTypes();
    RegisterMetricsTypes();
    RegisterSlgMapTypes();
    RegisterBigMapResNodeTypes();
    RegisterProceduralMeshTypes();
    RegisterMultithreadingJsonTypes();
    RegisterRendererExtTypes();
    RegisterOutlineFeatureTypes();
    RegisterInstancedSpriteTypes();
}

}  // namespace PModule
