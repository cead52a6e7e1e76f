/*
 * Decodes Theora video from Ogg bytes in memory and shows it in a texture or across a camera's
 * view. Loading a clip walks the whole stream once to count its frames but decodes no picture.
 * While a source plays, its clock gives a frame number, the frame decoder runs the stream forward
 * to that frame, and the picture is converted to RGBA in the target texture. Sources with camera
 * output are drawn by an engine service that holds raw pointers to them, so each source takes
 * itself off that list before it goes away.
 */
#include "engine/anim/Video.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Reads the Theora stream of an Ogg file page by page: its headers, then its packets.
class TheoraReader {
public:
    // Only borrows the bytes: they must outlive the reader.
    explicit TheoraReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        ogg_sync_init(&sync_);
        th_info_init(&info_);
        th_comment_init(&comment_);
    }
    ~TheoraReader() {
        // The setup data and the stream exist only once the headers have got that far, so each is
        // released only if it was made.
        if (setup_) th_setup_free(setup_);
        if (streaming_) ogg_stream_clear(&stream_);
        th_comment_clear(&comment_);
        th_info_clear(&info_);
        ogg_sync_clear(&sync_);
    }
    TheoraReader(const TheoraReader&) = delete;
    TheoraReader& operator=(const TheoraReader&) = delete;

    const th_info& Info() const { return info_; }
    th_setup_info* Setup() const { return setup_; }

    // Must succeed before NextPacket is called, as it is what sets up the stream. It takes packets
    // until the decoder reports the first one that is no header, and reads a further page whenever
    // the stream has no whole packet left.
    bool ReadHeaders(std::string& error) {
        for (;;) {
            if (streaming_) {
                ogg_packet p;
                const int r = ogg_stream_packetout(&stream_, &p);
                if (r < 0) return Fail(error, "the video headers have a gap");
                if (r == 1) {
                    const int h = th_decode_headerin(&info_, &comment_, &setup_, &p);
                    if (h > 0) continue;
                    if (h < 0 || !setup_) return Fail(error, "the video headers are damaged");
                    pending_ = p;  // the first frame; it stays valid until the next stream call
                    hasPending_ = true;
                    return CheckInfo(error);
                }
            }
            ogg_page page;
            if (!NextPage(page))
                return Fail(error, streaming_ ? "the file ends inside the video headers"
                                              : "no Theora video stream in the file");
            // Ogg puts the opening pages of all its streams before any other page. The first
            // Theora stream is taken, and a later kind of page without one found means there is
            // none.
            if (ogg_page_bos(&page)) {
                if (!streaming_ && IsTheora(page)) {
                    ogg_stream_init(&stream_, ogg_page_serialno(&page));
                    streaming_ = true;
                    ogg_stream_pagein(&stream_, &page);
                }
            } else if (!streaming_) {
                return Fail(error, "no Theora video stream in the file");
            } else {
                Feed(page);
            }
        }
    }

    // 1 a packet, 0 the end of the stream, -1 a gap or a file that ends early.
    int NextPacket(ogg_packet& p) {
        // The packet kept by ReadHeaders comes first. It points into the stream's memory, so it is
        // handed out before any further stream call.
        if (hasPending_) {
            hasPending_ = false;
            p = pending_;
            return 1;
        }
        for (;;) {
            const int r = ogg_stream_packetout(&stream_, &p);
            if (r == 1) return 1;
            if (r < 0) return -1;
            // Tested only after the stream has run out of packets, so those on the last page are
            // still delivered. A file that runs out without an end mark gives -1 instead, which
            // tells a cut file from a whole one.
            if (ended_) return 0;
            ogg_page page;
            if (!NextPage(page)) return -1;
            Feed(page);
        }
    }

private:
    static bool Fail(std::string& error, const char* why) {
        error = why;
        return false;
    }

    static bool IsTheora(const ogg_page& page) {
        static const char kMark[] = "\x80theora";
        return page.body_len >= 7 && std::memcmp(page.body, kMark, 7) == 0;
    }

    void Feed(ogg_page& page) {
        // Pages of other streams, such as sound, are dropped here, and their end marks do not end
        // the video.
        if (ogg_page_serialno(&page) != stream_.serialno) return;
        ogg_stream_pagein(&stream_, &page);
        if (ogg_page_eos(&page)) ended_ = true;
    }

    // The page points into the sync buffer and is valid only until the next call, so callers pass
    // it on to the stream first.
    bool NextPage(ogg_page& page) {
        for (;;) {
            const int r = ogg_sync_pageout(&sync_, &page);
            if (r == 1) return true;
            if (r < 0) continue;  // bytes that are no page are skipped; the stream then has a gap
            if (fed_ >= bytes_.size()) return false;
            // Copies the file over in pieces of at most 64 KiB; fed_ counts what has been handed
            // over.
            const std::size_t n = std::min<std::size_t>(bytes_.size() - fed_, 64 * 1024);
            char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(n));
            if (!buffer) return false;
            std::memcpy(buffer, bytes_.data() + fed_, n);
            ogg_sync_wrote(&sync_, static_cast<long>(n));
            fed_ += n;
        }
    }

    bool CheckInfo(std::string& error) {
        const th_info& i = info_;
        // Runs before a decoder is allocated, so a header with huge sizes is refused before memory
        // is taken for it. Later code relies on the rest: the frame rate is divided by, and
        // WritePicture handles just these three pixel formats.
        if (i.pic_width == 0 || i.pic_height == 0) return Fail(error, "the video has no picture");
        if (!Texture::SizeAllowed(i.frame_width, i.frame_height) ||
            !Texture::SizeAllowed(i.pic_width, i.pic_height))
            return Fail(error, "the video's frames are larger than allowed");
        if (i.fps_numerator == 0 || i.fps_denominator == 0) return Fail(error, "the video has no frame rate");
        if (i.pixel_fmt != TH_PF_420 && i.pixel_fmt != TH_PF_422 && i.pixel_fmt != TH_PF_444)
            return Fail(error, "the video's pixel format is not supported");
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t fed_ = 0;
    ogg_sync_state sync_;
    ogg_stream_state stream_;
    th_info info_;
    th_comment comment_;
    th_setup_info* setup_ = nullptr;
    ogg_packet pending_{};
    bool hasPending_ = false;
    bool streaming_ = false;
    bool ended_ = false;
};

std::uint8_t Clamp255(int v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The picture of a decoded frame as opaque RGBA, bottom row first (studio-range BT.601).
void WritePicture(const th_info& info, const th_ycbcr_buffer planes, Texture& target) {
    // The planes hold the whole coded frame, of which the picture is a rectangle at pic_x, pic_y.
    // The target must have exactly the picture's size, which VideoFrames::Decode checks.
    const int w = static_cast<int>(info.pic_width);
    const int h = static_cast<int>(info.pic_height);
    const int px = static_cast<int>(info.pic_x);
    const int py = static_cast<int>(info.pic_y);
    // Shifts from luma to chroma positions: 4:2:0 halves both directions, 4:2:2 only the columns,
    // 4:4:4 neither. With 4:2:0, frame column 3 reads chroma column 1.
    const int xs = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int ys = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    Rgba8* out = target.MutablePixels().data();
    for (int r = 0; r < h; ++r) {
        const int fy = py + r;
        const std::uint8_t* yRow = planes[0].data + static_cast<std::ptrdiff_t>(fy) * planes[0].stride;
        const std::uint8_t* uRow = planes[1].data + static_cast<std::ptrdiff_t>(fy >> ys) * planes[1].stride;
        const std::uint8_t* vRow = planes[2].data + static_cast<std::ptrdiff_t>(fy >> ys) * planes[2].stride;
        // Turns the picture over: with a height of 4, the top row 0 goes to row 3 of the texture.
        Rgba8* row = out + static_cast<std::ptrdiff_t>(h - 1 - r) * w;
        for (int x = 0; x < w; ++x) {
            const int fx = px + x;
            // Fixed-point factors scaled by 256, with 128 added for rounding. Without colour, a
            // luma of 16 gives 0 and 235 gives 65390 >> 8 = 255; values outside the range are
            // clamped afterwards.
            const int c = 298 * (yRow[fx] - 16) + 128;
            const int u = uRow[fx >> xs] - 128;
            const int v = vRow[fx >> xs] - 128;
            row[x] = Rgba8{Clamp255((c + 409 * v) >> 8), Clamp255((c - 100 * u - 208 * v) >> 8),
                           Clamp255((c + 516 * u) >> 8), 255};
        }
    }
}

}  // namespace

// Draws the pictures of the sources on camera planes across their cameras' views (an engine
// service).
class VideoPlanes final : public DrawSource {
public:
    explicit VideoPlanes(Engine& engine) : renderer_(engine.Service<Renderer>()) {
        renderer_.AddSource(this);
    }
    ~VideoPlanes() override {
        renderer_.RemoveSource(this);
        // Tells the remaining sources that the list is gone, so that they do not ask for the
        // service again when they are disabled or destroyed.
        for (VideoSource* s : sources_) s->listed_ = false;
    }

    void Add(VideoSource* s) {
        if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
        s->listed_ = true;
    }
    void Remove(VideoSource* s) {
        std::erase(sources_, s);
        s->listed_ = false;
    }

    void CollectForCamera(const Camera& camera, std::vector<DrawItem>& out) override {
        for (VideoSource* s : sources_) {
            if (s->output == VideoOutput::Texture || s->GetTargetCamera() != &camera || !s->Picture())
                continue;
            // The far plane gets the lowest possible value and the near plane the highest, so
            // other items fall between them.
            const bool far = s->output == VideoOutput::FarPlane;
            out.push_back({this, s, far ? INT_MIN : INT_MAX, 0});
        }
    }

    void Draw(const DrawItem& item, DrawView& view) override {
        // The cast relies on CollectForCamera putting a VideoSource in each item it makes.
        const auto* s = static_cast<const VideoSource*>(item.what);
        const PixelRect v = view.Viewport();
        const auto x0 = static_cast<float>(v.x), y0 = static_cast<float>(v.y);
        const auto x1 = x0 + static_cast<float>(v.width), y1 = y0 + static_cast<float>(v.height);
        // The picture is stretched over the whole viewport, whatever its own proportions. Two
        // triangles share the diagonal from corner 0 to corner 2.
        const RasterVertex quad[4] = {{x0, y0, 1, {255, 255, 255, 255}, {0, 0}},
                                      {x1, y0, 1, {255, 255, 255, 255}, {1, 0}},
                                      {x1, y1, 1, {255, 255, 255, 255}, {1, 1}},
                                      {x0, y1, 1, {255, 255, 255, 255}, {0, 1}}};
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        RasterState state;
        state.texture = s->Picture();
        state.clip = v;
        view.Target().DrawTriangles(state, quad, kIndices);
    }

private:
    Renderer& renderer_;
    std::vector<VideoSource*> sources_;
};

double VideoClip::Length() const {
    // 300 frames at 30000/1001 last 300 * 1001 / 30000 = 10.01 seconds. A clip without a rate has
    // length 0.
    return fpsNum_ > 0 ? static_cast<double>(frames_) * fpsDen_ / fpsNum_ : 0.0;
}

std::shared_ptr<VideoClip> VideoClip::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    std::string why;
    auto fail = [&](std::string reason) -> std::shared_ptr<VideoClip> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    // Each packet after the headers counts as one frame, including one that only repeats the
    // picture before it. Damage inside a packet shows up only when VideoFrames decodes it.
    TheoraReader reader(bytes);
    if (!reader.ReadHeaders(why)) return fail(why);
    std::int64_t frames = 0;
    ogg_packet p;
    int r;
    while ((r = reader.NextPacket(p)) == 1) ++frames;
    if (r < 0) return fail("the video stream is cut short or has a gap");
    if (frames == 0) return fail("the video holds no frame");
    auto clip = std::make_shared<VideoClip>();
    // The clip takes its own copy, since the reader works on the caller's bytes and every later
    // decoder reads the stream again.
    clip->bytes_.assign(bytes.begin(), bytes.end());
    clip->width_ = static_cast<int>(reader.Info().pic_width);
    clip->height_ = static_cast<int>(reader.Info().pic_height);
    clip->fpsNum_ = reader.Info().fps_numerator;
    clip->fpsDen_ = reader.Info().fps_denominator;
    clip->frames_ = frames;
    return clip;
}

struct VideoFrames::Impl {
    VideoClipPtr clip;
    std::unique_ptr<TheoraReader> reader;
    th_dec_ctx* decoder = nullptr;
    // Index of the last frame decoded, -1 before the first.
    std::int64_t current = -1;

    ~Impl() { Close(); }
    void Close() {
        if (decoder) th_decode_free(decoder);
        decoder = nullptr;
        reader.reset();
        current = -1;
    }
    bool Open(std::string& error) {
        Close();
        // The reader borrows the clip's bytes; the clip pointer held beside it keeps them alive.
        reader = std::make_unique<TheoraReader>(clip->Bytes());
        if (!reader->ReadHeaders(error)) return false;
        decoder = th_decode_alloc(&reader->Info(), reader->Setup());
        if (!decoder) {
            error = "the video decoder does not start";
            return false;
        }
        return true;
    }
};

VideoFrames::VideoFrames(VideoClipPtr clip) : impl_(std::make_unique<Impl>()) {
    impl_->clip = std::move(clip);
}

// Defaulted here, where Impl is a complete type, as unique_ptr needs that to delete it.
VideoFrames::~VideoFrames() = default;

std::int64_t VideoFrames::Current() const {
    return impl_->current;
}

// Frames build on the ones before them, so the decoder only moves forward. From frame 10, asking
// for 12 decodes two packets; asking for 4 starts over and decodes five. Asking for the current
// frame decodes none and just writes the picture again.
bool VideoFrames::Decode(std::int64_t index, Texture& target, std::string* error) {
    Impl& d = *impl_;
    std::string why;
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        // A decoder that failed is not used further; the next call starts from the beginning of
        // the stream.
        d.Close();
        return false;
    };
    if (!d.clip || index < 0 || index >= d.clip->FrameCount()) return fail("no such frame");
    if (target.Width() != d.clip->Width() || target.Height() != d.clip->Height() || !target.IsReadable())
        return fail("the target does not fit the picture");
    if (!d.decoder || index < d.current)
        if (!d.Open(why)) return fail(why);
    while (d.current < index) {
        ogg_packet p;
        if (d.reader->NextPacket(p) != 1) return fail("the video stream is cut short");
        const int r = th_decode_packetin(d.decoder, &p, nullptr);
        // A repeated frame is no error: the decoder's picture simply stays as it was.
        if (r != 0 && r != TH_DUPFRAME)
            return fail("frame " + std::to_string(d.current + 1) + " does not decode");
        ++d.current;
    }
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(d.decoder, planes) != 0) return fail("the video decoder gives no picture");
    WritePicture(d.reader->Info(), planes, target);
    return true;
}

void VideoSource::SetClip(VideoClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    frames_.reset();
    playing_ = paused_ = false;
    time_ = 0;
    // No frame has index -1, so the next Show is sure to decode.
    lastFrame_ = -1;
    lastTarget_ = nullptr;
    error_.clear();
}

void VideoSource::SetTargetCamera(Camera* camera) {
    camera_ = Ref<Camera>::FromRaw(camera);
}

void VideoSource::SetTargetTexture(RenderTexturePtr texture) {
    texture_ = std::move(texture);
    // Makes the next Show write into the new texture even if the frame has not changed.
    lastTarget_ = nullptr;
}

void VideoSource::Play() {
    if (!clip_) return;
    if (playing_ && !paused_) return;
    // A source that has played to its end starts over, while a paused one goes on from where it
    // was. Clearing the error below lets a failed source try again.
    if (!playing_ && time_ >= clip_->Length()) time_ = 0;
    playing_ = true;
    paused_ = false;
    error_.clear();
    Show();
}

void VideoSource::Pause() {
    if (playing_) paused_ = true;
}

void VideoSource::Stop() {
    playing_ = paused_ = false;
    // Does not call Show, so the last picture stays up.
    time_ = 0;
}

void VideoSource::SetTime(double t) {
    const double length = clip_ ? clip_->Length() : 0.0;
    time_ = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, length);
    // Seeking updates the picture even when the source is stopped or paused.
    Show();
}

std::int64_t VideoSource::GetFrame() const {
    if (!clip_) return -1;
    // The small addition makes up for rounding, so a time meant to be exactly frame 3 does not
    // come out as 2.9999999999 and show frame 2. At the very end, 10 frames at 10 per second give
    // 10, which the clamp turns into 9.
    const auto f = static_cast<std::int64_t>(std::floor(time_ * clip_->FrameRate() + 1e-9));
    return std::clamp<std::int64_t>(f, 0, clip_->FrameCount() - 1);
}

void VideoSource::Show() {
    // After a failure nothing is decoded until Play or SetClip clears the error, so a damaged clip
    // is not tried again on every update.
    if (!clip_ || !error_.empty()) return;
    // A target texture of the clip's size is written directly. One of another size gets its
    // picture through picture_ and a Blit; camera output uses picture_ alone.
    Texture* direct = nullptr;
    if (output == VideoOutput::Texture && texture_ && texture_->IsLive() &&
        texture_->Width() == clip_->Width() && texture_->Height() == clip_->Height())
        direct = texture_.get();
    const bool toTexture = output == VideoOutput::Texture && texture_ && texture_->IsLive();
    const std::int64_t frame = GetFrame();
    Texture* target = direct;
    if (!target) {
        if (!picture_ || picture_->Width() != clip_->Width() || picture_->Height() != clip_->Height()) {
            picture_ = std::make_shared<Texture2D>(clip_->Width(), clip_->Height());
            lastTarget_ = nullptr;
        }
        target = picture_.get();
    }
    // The display often updates more than once per video frame, so nothing is done while both
    // frame and target are the same.
    if (frame == lastFrame_ && target == lastTarget_) return;
    if (!frames_) frames_ = std::make_unique<VideoFrames>(clip_);
    if (!frames_->Decode(frame, *target, &error_)) {
        playing_ = paused_ = false;
        lastFrame_ = -1;
        return;
    }
    ++shown_;
    lastFrame_ = frame;
    lastTarget_ = target;
    if (toTexture && !direct) Blit(picture_.get(), texture_.get());
}

void VideoSource::Update() {
    if (!IsPlaying() || !clip_) return;
    const double length = clip_->Length();
    time_ += Engine::Current().GetTime().unscaledFrameDelta;
    if (time_ < length) {
        Show();
        return;
    }
    // One update counts as one end, even if it spans several loops.
    ++ends_;
    if (looping && length > 0) {
        time_ = std::fmod(time_, length);
    } else {
        // Stays at the end, so the last frame remains visible and the next Play starts from 0.
        time_ = length;
        playing_ = false;
    }
    Show();
    // Called last, with the state settled, so a handler may play again or set another clip.
    ended_.Invoke(*this);
}

void VideoSource::OnEnable() {
    Engine::Current().Service<VideoPlanes>().Add(this);
}

void VideoSource::OnDisable() {
    // Only while listed: a source disabled after the engine dropped its services makes none anew.
    if (!listed_) return;
    if (Engine* e = Engine::CurrentOrNull()) e->Service<VideoPlanes>().Remove(this);
}

void VideoSource::OnDestroy() {
    frames_.reset();
}

VideoSource::~VideoSource() {
    // A source destroyed while still listed must leave the list, or the service would keep a
    // dangling pointer to it.
    if (listed_)
        if (Engine* e = Engine::CurrentOrNull()) e->Service<VideoPlanes>().Remove(this);
}

}  // namespace engine
