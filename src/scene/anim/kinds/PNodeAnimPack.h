#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene/anim/kinds/PNodeAnimBase.h"

namespace PModule {

class PNodeAnimPackItem : public PNodeAnimItem2 {
public:
    std::vector<std::string> argsQueue;
    std::int32_t argsQueueIdx = 0;
};

// Runs scripted command lines on UI and scene nodes, one line of a record per change of the
// watched index; queues do not wrap. Reports to scripts with "ui_animpack_event".
class PNodeAnimPack : public PNodeAnimBase<> {
public:
    using AudioIds = std::map<std::string, std::vector<std::uint32_t>>;
    // The handler of the media commands (types 8-13, 15 and 17), installed by the layer that
    // drives skeletons, animators, texts, sound, images and video; without one they do nothing.
    using MediaHandler = std::function<void(PNodeAnimPack& pack, int type, const Strings& fields)>;

    std::vector<std::shared_ptr<PNodeAnimPackItem>> configs;
    std::shared_ptr<AudioIds> audioIdsByKey;
    std::map<std::uint32_t, std::string> delayedCmdKeys;
    std::int32_t playedLineIdx = 0;
    std::int32_t queueLength = 0;

    void PlayAnimByCfgIdx(std::int32_t cfgIdx = 0, std::int32_t idx = -1);
    void PlayAnimByCfg(const std::string& cfg);
    void SetNodeAnimPlayPackIdx(std::int32_t cfgIdx = 0, std::int32_t idx = -1);
    std::int32_t GetPlayAnimIdx(std::int32_t cfgIdx = 0) const;
    std::int32_t SetArgsQueue(const std::string& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0) override;
    std::int32_t SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0);
    void PlayAnim() override;
    void Reset() override;
    void InitConfigPrefab(const Strings& cfgArr);
    void RmvConfigPrefab(const Strings& cfgArr);

    // Bookkeeping of the sound effects that media commands start, stopped with the pack.
    void AddAudioId(const std::string& key, std::uint32_t id);
    // Posts "ui_animpack_event" with the four values every report starts with, then `extra`.
    void Notify(const std::string& name, const base::Value* extra = nullptr);

    static void SetMediaHandler(MediaHandler handler);

protected:
    void DestroyKind() override;

private:
    void RunLine(const std::string& line);
    void RunCommand(const std::string& cmd);
    void Dispatch(int type, Strings fields);
    bool TryDelayCommand(Strings& fields, int type);
    void CancelDelayedByKey(const std::string& key);
    void CancelAllDelayed();
    std::shared_ptr<PNodeAnimPackItem> Record(std::int32_t idx) const;

    void NodeTransform(const Strings& f);
    void LinePoints(const Strings& f);
    void AreaButton(const Strings& f, bool passThrough);
    void PlainButton(const Strings& f);
};

}  // namespace PModule
