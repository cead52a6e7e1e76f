/*
 * Carries out the media lines of a pack: skeletons, animators, texts, sound, images, video and
 * music. InstallPackMediaCommands registers RunMedia as the pack's handler; RunMedia drops lines
 * with too few fields and picks a function by type. That function reads its fields by position,
 * and the skeleton and animator ones then split each field from 3 on into a step with '@' between
 * its parts. A component or service that can't be found ends the line without a report. The only
 * state kept here is the skeleton hooks; the ids of started effects are stored in the pack, where
 * later sound lines look them up.
 */
#include "scene/anim/kinds/PNodeAnimPackMedia.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "core/PSltCtr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/Video.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "res/manager/PResCtr.h"
#include "scene/anim/PAnimCtr.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/anim/kinds/PNodeAnimAmtor.h"
#include "scene/anim/kinds/PNodeAnimPack.h"
#include "scene/ui/PMLangCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/PSoftMaskChild.h"
#include "scene/ui/widgets/PSoftMaskParent.h"

namespace PModule {

namespace {

using B = PNodeAnimBase<>;
using Strings = B::Strings;

// Shared by the fading stop, pause and resume, so all three use the same value.
constexpr float kFade = 1.5f;

// The static sits inside the function so that it exists by the first call, even one made during
// static initialisation. The reference lets SetPackSkeletonHooks swap the value in place.
PackSkeletonHooks& Hooks() {
    static PackSkeletonHooks hooks;
    return hooks;
}

bool Has(const Strings& f, std::size_t i) {
    return i < f.size();
}

// A missing field never matches, so optional flags tested with this are off by default.
bool Is(const Strings& f, std::size_t i, const char* v) {
    return i < f.size() && f[i] == v;
}

// "true" or "false" in any case; anything else is not a bool.
bool ParseBool(std::string s, bool& out) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s != "true" && s != "false") return false;
    out = s == "true";
    return true;
}

// ---- skeletons ----

void QueueRest(engine::SkeletonState& state, int track, const Strings& names, bool loop) {
    // The caller has already started names[0]. Middle names are queued unlooped and only the last
    // may loop. Writing the bound as k + 1 < size avoids the wraparound that size() - 1 would give
    // on an empty list.
    for (std::size_t k = 1; k + 1 < names.size(); ++k) state.QueueAnimation(track, names[k], false, 0);
    if (names.size() > 1) state.QueueAnimation(track, names.back(), loop, 0);
}

// Step parts are kind, mode or number, track, loop flag and names joined by '$'. For example
// "0@0@1@1@jump$run" plays jump once on track 1 and then queues run looping.
void Skeleton(const Strings& f) {
    auto skel = B::GetTargerCpnt<engine::AnimatedSkeleton>(f[2]);
    // The cast to Component gives the liveness test and the hooks' argument. A null skeleton casts
    // to null, so one check covers both cases.
    auto* cpnt = dynamic_cast<engine::Component*>(skel.get());
    if (!cpnt) return;
    for (std::size_t i = 3; i < f.size() && cpnt->IsLive(); ++i) {
        const Strings p = B::Split(f[i], '@');
        if (p.size() <= 4) continue;
        std::int32_t track = 0;
        if (!B::ParseInt(p[2], track)) track = 0;
        const bool loop = p[3] == "1";
        const Strings names = B::Split(p[4], '$');
        // The colour is set before the kind is examined and needs no animation state, so a step
        // whose kind matches nothing below can still tint the skeleton.
        if (engine::Color c; B::GetConfigColor(p, 5, c, '$'))
            if (auto* target = dynamic_cast<engine::SkeletonColorTarget*>(cpnt)) target->SetSkeletonColor(c);
        const engine::SkeletonStatePtr state = skel->AnimationState();
        if (p[0] == "0" && state) {
            if (p[1] == "0") {
                state->PlayAnimation(track, names[0], names.size() == 1 && loop);
                QueueRest(*state, track, names, loop);
            } else if (p[1] == "1") {
                // The delay applies to the first name only; QueueRest queues the others with 0. A
                // missing, "0" or unreadable part 6 also means 0.
                float delay = 0;
                if (p.size() < 7 || p[6] == "0" || !B::ParseFloat(p[6], delay)) delay = 0;
                state->QueueAnimation(track, names[0], names.size() == 1 && loop, delay);
                QueueRest(*state, track, names, loop);
            }
        } else if (p[0] == "1" && p.size() >= 7) {
            // Unlike the other kinds, this one doesn't require a state beforehand. The first name
            // travels in the request and the rest are queued once the hook has returned.
            PackSkeletonShow show;
            show.trackIndex = track;
            show.name = p[6];
            show.anim = names[0];
            show.loop = loop && names.size() == 1 ? 1 : 0;
            // Only an explicit "0" in part 7 selects 2; a missing part or any other text gives 1.
            show.reset = p.size() >= 8 && p[7] == "0" ? 2 : 1;
            if (Hooks().show) Hooks().show(*cpnt, show);
            // Showing may have given the skeleton a new animation state.
            if (auto now = skel->AnimationState(); now && cpnt->IsLive()) QueueRest(*now, track, names, loop);
        } else if (p[0] == "3" && state) {
            if (float v = 0; B::ParseFloat(p[1], v)) state->timeScale = v;
        } else if (p[0] == "4" && state) {
            if (float t = 0; B::ParseFloat(p[1], t)) {
                state->Update(t);
                if (Hooks().apply && cpnt->IsLive()) Hooks().apply(*cpnt);
            }
        }
    }
}

// ---- animators ----

void PlayAtTime(engine::Animator& a, const std::string& name, float t) {
    // PlayState takes a fraction of the clip, so t is divided by the length and capped at 1: in a
    // clip of length 2, t 0.5 gives 0.25 and t 3 gives 1. A missing or zero-length clip plays
    // nothing, which also avoids dividing by zero. The name must fit both the clip and the state.
    auto clip = PAnimCtr::FindAnimClipByName(&a, name);
    const float length = clip ? clip->length : 0.0f;
    if (length > 0) a.PlayState(name, -1, length < t ? 1.0f : t / length);
}

// Part 0 picks the action: "0" fires, plays or sets a parameter, "1" swaps or rebinds the
// controller, "3" sets the speed. The caller guarantees two parts; longer forms are checked here.
void AnimatorLine(engine::Animator& a, const Strings& p) {
    if (p[0] == "0" && p.size() >= 3) {
        const std::string& mode = p[1];
        const std::string& name = p[2];
        if (mode == "0" || mode == "1") {
            if (p.size() >= 4) {
                if (float t = 0; B::ParseFloat(p[3], t)) PlayAtTime(a, name, t);
            } else if (mode == "0") {
                PNodeAnimAmtor::SetExclusiveTrigger(&a, name);
            } else {
                a.RaiseTrigger(name);
            }
            return;
        }
        if (p.size() < 4) return;
        if (mode == "2") {
            if (float v = 0; B::ParseFloat(p[3], v)) a.SetFloatValue(name, v);
        } else if (mode == "3") {
            if (std::int32_t v = 0; B::ParseInt(p[3], v)) a.SetIntValue(name, v);
        } else if (mode == "4") {
            if (bool v = false; ParseBool(p[3], v)) a.SetBoolValue(name, v);
        }
    } else if (p[0] == "1") {
        auto res = PSltCtr::Slt<PResCtr>(true);
        auto controller = res ? res->LoadRes<engine::AnimatorController>(p[1], 3) : nullptr;
        // A new controller rebinds; without one the animator is rebound to its own.
        a.SetController(controller ? controller : a.GetController());
        // Runs after the controller is set and before any state is played; a step of zero moves no
        // animation forward.
        a.Evaluate(0);
        if (p.size() >= 3 && !p[2].empty()) {
            // Without a readable start time the state plays from its beginning, and it does so
            // even when no clip of that name has a length.
            float t = 0;
            if (p.size() >= 4 && B::ParseFloat(p[3], t))
                PlayAtTime(a, p[2], t);
            else
                a.PlayState(p[2], -1, 0);
        }
    } else if (p[0] == "3") {
        if (float v = 0; B::ParseFloat(p[1], v)) a.speed = v;
    }
}

void Animator(const Strings& f) {
    auto a = B::GetTargerCpnt<engine::Animator>(f[2]);
    if (!a) return;
    for (std::size_t i = 3; i < f.size() && a->IsLive(); ++i) {
        const Strings p = B::Split(f[i], '@');
        if (p.size() >= 2) AnimatorLine(*a, p);
    }
}

// ---- texts ----

template <class T, class FontT>
void TextLine(const Strings& f) {
    auto text = B::GetTargerCpnt<T>(f[2]);
    if (!text) return;
    // Mode "0" sets field 4 as it stands and "1" to "3" pass it to the language service with the
    // digit as a number. Any other mode leaves the text alone, so a line can change just the font,
    // size or spacing.
    const std::string& mode = f[3];
    if (mode == "0") {
        text->SetText(f[4]);
    } else if (mode == "1" || mode == "2" || mode == "3") {
        if (auto lang = PSltCtr::Slt<PMLangCtr>(true)) text->SetText(lang->GetTextSplit(f[4], mode[0] - '0'));
    }
    // An empty font field keeps the current font, which lets a line skip it and still give the
    // later fields.
    if (Has(f, 5) && !f[5].empty()) {
        auto res = PSltCtr::Slt<PResCtr>(true);
        text->SetFont(res ? res->LoadRes<FontT>(f[5], 3) : nullptr);
    }
    if (std::int32_t v = 0; Has(f, 6) && B::ParseInt(f[6], v)) text->SetFontSize(v);
    if (std::int32_t v = 0; Has(f, 7) && B::ParseInt(f[7], v)) text->SetLineSpacing(static_cast<float>(v));
}

// ---- sound ----

// The file of a sound line by its mode; none for the modes that play nothing.
std::optional<std::string> SoundFile(const Strings& f) {
    // An empty optional means "play nothing", while an empty name is still a result: mode "0"
    // without field 4 returns an empty string and the caller goes on to play it.
    const std::string& mode = f[3];
    const std::string name = Has(f, 4) ? f[4] : std::string();
    if (mode == "0") return name;
    if (mode == "1" || mode == "2") {
        auto lang = PSltCtr::Slt<PMLangCtr>(true);
        return lang ? std::optional<std::string>(lang->GetResName(name, mode[0] - '0')) : std::nullopt;
    }
    return std::nullopt;
}

// Stop 1, pause 2, resume 3 of the music, at once or fading.
void Music(PAudioCtr& audio, char op, bool atOnce) {
    // When one arm of a conditional expression is void the other must be too, hence the casts on
    // the immediate calls.
    if (op == '1') atOnce ? void(audio.StopBg()) : audio.StopBgFade(kFade, 0);
    if (op == '2') atOnce ? void(audio.PauseBg()) : audio.PauseBgFade(kFade, 0);
    if (op == '3') atOnce ? void(audio.UnPauseBg()) : audio.UnPauseBgFade(kFade, 1);
}

void Sound(PNodeAnimPack& pack, const Strings& f) {
    auto audio = PSltCtr::Slt<PAudioCtr>(true);
    if (!audio) return;
    const std::string& op = f[2];
    if (op == "0") {
        auto file = SoundFile(f);
        if (!file) return;
        // Two separate keys are involved. Field 5 goes to the audio service, and field 7 is the
        // key under which the pack files the returned id. An effect started with "hit" in field 7
        // is stopped by a later line with "hit" in field 4 and field 5 empty or absent.
        const std::string key = Has(f, 5) ? f[5] : std::string();
        const std::uint32_t id = audio->PlayEff(key, *file, Is(f, 6, "1"), 1, 1, nullptr, 0, 0);
        pack.AddAudioId(Has(f, 7) ? f[7] : std::string(), id);
        return;
    }
    // Field 4 must be present even when field 5 or 6 does the work, though it may then be empty.
    if ((op != "1" && op != "2" && op != "3") || f.size() < 5) return;
    const char o = op[0];
    // An empty audio-key field counts as none, so that a line can name bookkeeping keys and
    // still treat the music.
    if (Has(f, 5) && !f[5].empty()) {
        for (const auto& key : B::Split(f[5], '@')) {
            if (key.empty()) continue;
            if (o == '1') audio->StopEffsByAudioKey(key);
            if (o == '2') audio->PauseEffsByAudioKey(key);
            if (o == '3') audio->UnPauseEffsByAudioKey(key);
        }
    } else if (pack.audioIdsByKey) {
        for (const auto& key : B::Split(f[4], '@')) {
            auto& ids = *pack.audioIdsByKey;
            // An empty key is sent straight to end() and matches nothing, so empty pieces of the
            // list are passed over like unknown keys.
            auto it = key.empty() ? ids.end() : ids.find(key);
            if (it == ids.end()) continue;
            // The ids are copied because erasing the entry destroys the vector they live in. Only
            // a stop erases it; pause keeps the entry so that a later resume can find the same
            // ids.
            const std::vector<std::uint32_t> list = it->second;
            if (o == '1') ids.erase(it);
            for (std::uint32_t id : list) {
                if (o == '1') audio->StopEff(id);
                if (o == '2') audio->PauseEff(id);
                if (o == '3') audio->UnPauseEff(id);
            }
        }
    }
    // The music is touched only if field 6 exists, whichever branch ran above. "1" acts at once;
    // any other value, even an empty one, fades.
    if (Has(f, 6)) Music(*audio, o, f[6] == "1");
}

// Field 5 has two readings: with operation "0" it is a flag handed to PlayBg, with "1" to "3" it
// chooses between at once and fading. Without it those three do nothing, while "0" still plays.
void MusicLine(const Strings& f) {
    auto audio = PSltCtr::Slt<PAudioCtr>(true);
    if (!audio) return;
    const std::string& op = f[2];
    if (op == "0") {
        if (auto file = SoundFile(f)) audio->PlayBg(*file, Is(f, 5, "1"), 1, 1, nullptr, 0);
    } else if ((op == "1" || op == "2" || op == "3") && Has(f, 5)) {
        Music(*audio, op[0], f[5] == "1");
    }
}

// ---- images and video ----

void Image(const Strings& f) {
    engine::Node* node = B::GetNode(f[2]);
    if (!node) return;
    const std::string suffix = Has(f, 5) ? f[5] : std::string();
    const bool native = Is(f, 6, "1");
    const std::string& mode = f[3];
    if (mode == "4") {
        // Held as the base type so that either mask class fits; a child mask is preferred to a
        // parent mask on the same node.
        std::shared_ptr<PSoftMaskBase> mask = node->GetComponent<PSoftMaskChild>();
        if (!mask) mask = node->GetComponent<PSoftMaskParent>();
        if (!mask) return;
        // In this mode the native size is applied here from the returned texture; the other modes
        // pass the flag on to the call that changes the image. A null texture leaves the size
        // alone.
        auto tex = mask->ChangeAlphaMask(f[4], 1, suffix);
        if (native && tex)
            if (auto rt = node->GetComponent<engine::RectTransform>())
                rt->SetSizeDelta({static_cast<float>(tex->Width()), static_cast<float>(tex->Height())});
    } else if (auto img = node->GetComponent<engine::Image>()) {
        if (mode == "0") {
            PUICtr::ChangeImage(img.get(), f[4], 3, std::nullopt, native);
        } else if (mode == "1" || mode == "2" || mode == "3") {
            if (auto lang = PSltCtr::Slt<PMLangCtr>(true))
                lang->ChangeImage(img.get(), f[4], mode[0] - '0', suffix, native);
        }
    } else {
        return;
    }
    // Reached after the picture is changed, also when an Image is present but the mode is unknown,
    // so such a line can serve just to set visibility.
    B::InitConfigVisible(f, node, 7);
}

// The target is in field 3 and the operation in field 2, the reverse of the image and text lines,
// where the target comes first.
void Video(const Strings& f) {
    auto player = B::GetTargerCpnt<engine::VideoSource>(f[3]);
    if (!player) return;
    const std::string& op = f[2];
    if (op == "0") {
        if (f.size() < 5) return;
        auto res = PSltCtr::Slt<PResCtr>(true);
        auto clip = res ? res->LoadRes<engine::VideoClip>(f[4], 3) : nullptr;
        // A clip that doesn't load leaves the player with its present clip and state.
        if (!clip) return;
        player->SetClip(clip);
        player->Play();
        player->looping = Is(f, 5, "1");
    } else if (op == "1") {
        player->Stop();
        // Only a stop releases the target texture; a pause leaves it in place.
        if (const auto& target = player->GetTargetTexture()) target->Release();
    } else if (op == "2") {
        player->Pause();
    } else if (op == "3") {
        player->Play();
    }
}

// The functions index fields below this count without checking, so one that starts to read a
// further fixed field needs a higher count here or its own test, as Video has for its clip.
std::size_t MinFields(int type) {
    switch (type) {
        case 10:
        case 11:
        case 13:
            return 5;
        default:
            return 4;
    }
}

void RunMedia(PNodeAnimPack& pack, int type, const Strings& f) {
    if (f.size() < MinFields(type)) return;
    switch (type) {
        case 8:
            Skeleton(f);
            break;
        case 9:
            Animator(f);
            break;
        case 10:
            TextLine<engine::Text, engine::Font>(f);
            break;
        case 11:
            TextLine<engine::RichText, engine::Font>(f);
            break;
        case 12:
            Sound(pack, f);
            break;
        case 13:
            Image(f);
            break;
        case 15:
            Video(f);
            break;
        case 17:
            MusicLine(f);
            break;
        default:
            break;
    }
}

}  // namespace

// The previous hooks come back to the caller, who can install them again later. Passing a
// default-constructed value clears both.
PackSkeletonHooks SetPackSkeletonHooks(PackSkeletonHooks hooks) {
    return std::exchange(Hooks(), std::move(hooks));
}

// Sets only the command handler; the skeleton hooks are installed separately and may come before
// or after.
void InstallPackMediaCommands() {
    PNodeAnimPack::SetMediaHandler(RunMedia);
}

}  // namespace PModule
