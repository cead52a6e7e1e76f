#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Signal.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

// An encoded video: an Ogg file with a Theora stream (other streams, sound say, are skipped).
// The picture size, the frame rate and the number of frames come from the stream itself; the
// bytes stay encoded and are decoded as the clip plays.
class VideoClip : public Object {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    double FrameRate() const { return fpsDen_ > 0 ? static_cast<double>(fpsNum_) / fpsDen_ : 0.0; }
    std::int64_t FrameCount() const { return frames_; }
    // Seconds: frames / rate.
    double Length() const;
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    // Checks the headers and every page of the stream: a file that is not Ogg Theora, whose
    // picture passes the limits on decoded images, that holds no frame, has a gap or ends before
    // its video stream does gives null with a reason.
    static std::shared_ptr<VideoClip> Decode(std::span<const std::uint8_t> bytes,
                                             std::string* error = nullptr);

private:
    std::vector<std::uint8_t> bytes_;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t fpsNum_ = 0;
    std::uint32_t fpsDen_ = 0;
    std::int64_t frames_ = 0;
};

using VideoClipPtr = std::shared_ptr<VideoClip>;

// Decodes the frames of a clip in order: going back starts again at the first frame.
class VideoFrames {
public:
    explicit VideoFrames(VideoClipPtr clip);
    ~VideoFrames();
    VideoFrames(const VideoFrames&) = delete;
    VideoFrames& operator=(const VideoFrames&) = delete;

    // Decodes up to frame `index` (0-based) and writes its picture into `target`, which must be
    // the clip's size; false with a reason when the stream does not decode.
    bool Decode(std::int64_t index, Texture& target, std::string* error = nullptr);
    // The last frame decoded, -1 before the first.
    std::int64_t Current() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Where a video source shows its picture: across its camera's view behind everything the camera
// draws, in front of it, or into its target texture only.
enum class VideoOutput { FarPlane = 0, NearPlane = 1, Texture = 2 };

// Plays a clip on the unscaled frame clock and decodes the frame for its time: into the target
// texture (scaled when the sizes differ), or, on a camera plane, into a picture the renderer
// draws across the target camera's view. The end of the clip is announced each time it is
// reached; a looping source goes on from the start, any other stops on the last frame.
class VideoSource : public Component {
public:
    ~VideoSource() override;

    bool looping = false;
    VideoOutput output = VideoOutput::FarPlane;

    const VideoClipPtr& GetClip() const { return clip_; }
    // A new clip stops the source and puts its time back at 0.
    void SetClip(VideoClipPtr clip);
    Camera* GetTargetCamera() const { return camera_.Get(); }
    void SetTargetCamera(Camera* camera);
    const RenderTexturePtr& GetTargetTexture() const { return texture_; }
    void SetTargetTexture(RenderTexturePtr texture);

    // Plays from the current time (from the start after the end); nothing without a clip.
    void Play();
    void Pause();
    // Stops and puts the time back at 0.
    void Stop();
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }

    // Seconds into the clip; a new time is clamped to the clip (NaN gives 0) and shown at once.
    double GetTime() const { return time_; }
    void SetTime(double t);
    // The frame for the current time, -1 without a clip.
    std::int64_t GetFrame() const;

    Signal<VideoSource&>& Ended() { return ended_; }
    int EndCount() const { return ends_; }
    // Why the last frame could not be shown ("" when it could); the source stops then.
    const std::string& LastError() const { return error_; }
    // The picture of a camera plane or of a target of another size (null before the first).
    const Texture2D* Picture() const { return picture_.get(); }
    // Frames decoded into a texture so far.
    std::uint64_t FramesShown() const { return shown_; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class VideoPlanes;
    void Show();

    VideoClipPtr clip_;
    Ref<Camera> camera_;
    RenderTexturePtr texture_;
    std::unique_ptr<VideoFrames> frames_;
    std::shared_ptr<Texture2D> picture_;
    const Texture* lastTarget_ = nullptr;
    std::int64_t lastFrame_ = -1;
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    int ends_ = 0;
    std::uint64_t shown_ = 0;
    std::string error_;
    Signal<VideoSource&> ended_;
    bool listed_ = false;  // among the camera-plane sources of the engine
};

}  // namespace engine
