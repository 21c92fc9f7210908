#include "platform/Sound.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/Lib.h"
#include "platform/audio/Mixer.h"

namespace platform {

namespace {

using audio::Mixer;
using audio::Voice;

// Channels that are playing, kept alive until they stop or their completion
// is delivered (a caller may drop its reference and still hear the end).
// Main thread only.
std::unordered_map<const Voice*, std::shared_ptr<SoundChannel>>& playingChannels() {
    static auto* channels = new std::unordered_map<const Voice*, std::shared_ptr<SoundChannel>>();
    return *channels;
}

struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

size_t readMemory(void* ptr, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t left = file->bytes->size() - file->pos;
    const size_t n = std::min(count, left / size);
    if (n == 0) return 0;
    std::memcpy(ptr, file->bytes->data() + file->pos, n * size);
    file->pos += n * size;
    return n;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file->bytes->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->pos);
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    file->pos = static_cast<size_t>(target);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

/// What the page headers of an Ogg file tell, without decoding.
struct OggPages {
    uint64_t packets = 0;   // packets that end on a whole page
    bool cutShort = false;  // a page is cut off, or the last page does not end the stream
};

OggPages readPages(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t capture[] = {'O', 'g', 'g', 'S'};
    OggPages pages;
    const size_t size = bytes.size();
    size_t at = 0;
    bool ended = false;
    while (at < size) {
        if (size - at < 4 || !std::equal(capture, capture + 4, bytes.begin() + long(at))) {
            // Not a page: the stream may go on further (a gap), or this is all.
            const auto next = std::search(bytes.begin() + long(at) + 1, bytes.end(), capture, capture + 4);
            if (next == bytes.end()) break;
            at = size_t(next - bytes.begin());
            continue;
        }
        const size_t left = size - at;
        if (left < 27 || left - 27 < bytes[at + 26]) {
            pages.cutShort = true;
            return pages;
        }
        const size_t segments = bytes[at + 26];
        size_t body = 0;
        uint64_t packets = 0;
        for (size_t i = 0; i < segments; ++i) {
            const uint8_t lacing = bytes[at + 27 + i];
            body += lacing;
            if (lacing < 255) ++packets;
        }
        if (left - 27 - segments < body) {
            pages.cutShort = true;
            return pages;
        }
        pages.packets += packets;
        ended = (bytes[at + 5] & 0x04) != 0;
        at += 27 + segments + body;
    }
    pages.cutShort = !ended;
    return pages;
}

/// An Ogg Vorbis decoder over bytes in memory.
struct OggFile {
    MemoryFile file;
    OggVorbis_File vf;
    bool open = false;

    explicit OggFile(const std::vector<uint8_t>& bytes) : file{&bytes} {
        ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
        open = ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) == 0;
    }
    ~OggFile() {
        if (open) ov_clear(&vf);
    }
    OggFile(const OggFile&) = delete;
    OggFile& operator=(const OggFile&) = delete;
};

/// Frames a stream's ring holds: three quarters of a second at 44.1 kHz,
/// so the main thread may stall that long before the music breaks up.
constexpr size_t kRingFrames = 32768;
/// Frames decoded at most at each pump (a frame of the game plays about 735).
constexpr size_t kFillPerPump = 4096;

void traceCutShort(const std::string& name) {
    Lib::trace("Warning: the sound file \"" + name + "\" is cut short; it plays what is there.");
}

}  // namespace

/// A streamed clip: its file's bytes and what is known of it, shared by its
/// Sound and the decoders of its playbacks. Main thread only.
struct OggSource {
    std::vector<uint8_t> bytes;
    std::string name;
    uint64_t frames = 0;     // its length: the bounded hint until a pass from the start found the end
    uint64_t maxFrames = 0;  // the longest sound at its rate
    bool warned = false;     // said once that it is cut short
};

/// The decoder of one playback of a streamed clip, on the main thread:
/// decodes ahead into its voice's ring and loops by starting over.
class SoundStream {
public:
    SoundStream(std::shared_ptr<OggSource> source, uint64_t startFrame, int loops)
        : source_(std::move(source)), loopsLeft_(loops < 0 ? -1 : loops), startFrame_(startFrame) {}

    /// Decodes at most `budget` frames into the voice's ring, as far as it
    /// has room; the decoder starts when the playback first asks for frames.
    void fill(Voice& voice, size_t budget) {
        auto& mixer = Mixer::instance();
        if (!ogg_ && !done_) {
            if (mixer.streamSpace(voice) == 0) return;  // not asked for yet
            open();
        }
        while (!done_ && budget > 0) {
            if (!ogg_->open || atEnd_ || passFrames_ >= source_->maxFrames) {
                endPass(voice);
                if (atEnd_) return;  // no room to mark the restart yet
                continue;
            }
            const size_t room = std::min(mixer.streamSpace(voice), budget);
            if (room == 0) return;
            const uint64_t left = source_->maxFrames - passFrames_;
            float** pcm = nullptr;
            int section = 0;
            const long n = ov_read_float(&ogg_->vf, &pcm, int(std::min<uint64_t>({room, 4096, left})), &section);
            if (n == OV_HOLE) continue;  // a gap in the stream: play what follows
            if (n <= 0) {
                if (n < 0 && !source_->warned) {
                    source_->warned = true;
                    traceCutShort(source_->name);
                }
                atEnd_ = true;
                continue;
            }
            const vorbis_info* current = ov_info(&ogg_->vf, section);
            mixer.streamWrite(voice, pcm, current ? current->channels : channels_, size_t(n));
            passFrames_ += uint64_t(n);
            budget -= std::min(budget, size_t(n));
        }
    }

private:
    void open() {
        ogg_ = std::make_unique<OggFile>(source_->bytes);
        if (!ogg_->open) return;
        channels_ = ov_info(&ogg_->vf, -1)->channels;
        fromStart_ = startFrame_ == 0;
        passFrames_ = startFrame_;
        if (startFrame_ > 0 && ov_pcm_seek(&ogg_->vf, ogg_int64_t(startFrame_)) != 0) atEnd_ = true;  // past the end
    }

    /// The decoder reached the end of a pass: the stream ends, or starts
    /// over when the ring can mark it (atEnd_ stays set until then).
    void endPass(Voice& voice) {
        auto& mixer = Mixer::instance();
        atEnd_ = true;
        if (fromStart_) source_->frames = passFrames_;
        // A clip of nothing would loop for ever without playing.
        if (loopsLeft_ == 0 || !ogg_->open || (fromStart_ && passFrames_ == 0)) {
            mixer.streamEnd(voice);
            done_ = true;
            return;
        }
        if (!mixer.streamRestart(voice)) return;
        if (loopsLeft_ > 0) --loopsLeft_;
        fromStart_ = true;
        passFrames_ = 0;
        atEnd_ = ov_pcm_seek(&ogg_->vf, 0) != 0;
        if (atEnd_) {
            mixer.streamEnd(voice);
            done_ = true;
        }
    }

    std::shared_ptr<OggSource> source_;
    std::unique_ptr<OggFile> ogg_;  // from the first fill on
    int channels_ = 1;
    int loopsLeft_;
    uint64_t startFrame_;
    uint64_t passFrames_ = 0;  // the clip's frame the decoder stands at
    bool fromStart_ = true;    // this pass began at the clip's first frame
    bool atEnd_ = false;
    bool done_ = false;
};

Sound::Sound() : samples_(std::make_shared<const std::vector<float>>()) {}

std::shared_ptr<Sound> Sound::fromSamples(std::vector<float> stereo, int rate) {
    if (rate <= 0) throw SoundError("Sound sample rate must be positive, got " + std::to_string(rate) + ".");
    if (stereo.size() % 2 != 0) throw SoundError("Stereo samples must come in pairs.");
    auto sound = std::shared_ptr<Sound>(new Sound());
    sound->samples_ = std::make_shared<const std::vector<float>>(std::move(stereo));
    sound->rate_ = rate;
    return sound;
}

std::shared_ptr<Sound> Sound::fromOgg(std::vector<uint8_t> bytes, const std::string& name) {
    auto ogg = std::make_unique<OggFile>(bytes);
    if (!ogg->open) throw SoundError("Could not decode sound: not an Ogg Vorbis stream.");
    vorbis_info* info = ov_info(&ogg->vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0 || info->rate > 384000)
        throw SoundError("Could not decode sound: bad Ogg Vorbis header.");
    const int rate = static_cast<int>(info->rate);

    const OggPages pages = readPages(bytes);
    if (pages.cutShort) traceCutShort(name);
    // The length the file declares is a hint, believed only as far as its
    // packets could decode and the longest sound goes.
    const uint64_t maxFrames = uint64_t(MAX_SECONDS) * uint64_t(rate);
    uint64_t frames = std::min(maxFrames, pages.packets * uint64_t(std::max(vorbis_info_blocksize(info, 1), 0) / 2));
    const ogg_int64_t declared = ov_pcm_total(&ogg->vf, -1);
    if (declared >= 0) frames = std::min(frames, uint64_t(declared));

    // Long clips are decoded as they play, short ones once and for all.
    const uint64_t decodeLimit = uint64_t(MAX_DECODED_SECONDS) * uint64_t(rate);
    auto streamed = [&] {
        ogg.reset();  // it reads the bytes about to move
        auto sound = std::shared_ptr<Sound>(new Sound());
        sound->rate_ = rate;
        sound->source_ =
            std::make_shared<OggSource>(OggSource{std::move(bytes), name, frames, maxFrames, pages.cutShort});
        return sound;
    };
    if (frames > decodeLimit) return streamed();

    std::vector<float> stereo;
    stereo.reserve(static_cast<size_t>(frames) * 2);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&ogg->vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n == OV_HOLE) continue;  // a gap in the stream: keep what follows
        if (n < 0) throw SoundError("Could not decode sound: corrupt Ogg Vorbis data.");
        if (stereo.size() / 2 + uint64_t(n) > decodeLimit) return streamed();  // longer than it said
        const vorbis_info* current = ov_info(&ogg->vf, section);
        const int channels = current ? current->channels : info->channels;
        for (long i = 0; i < n; ++i) {
            const float left = pcm[0][i];
            const float right = channels > 1 ? pcm[1][i] : left;
            stereo.push_back(left);
            stereo.push_back(right);
        }
    }
    return fromSamples(std::move(stereo), rate);
}

double Sound::length() const {
    const uint64_t frames = source_ ? source_->frames : samples_->size() / 2;
    return static_cast<double>(frames) * 1000.0 / rate_;
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform) {
    auto& channels = playingChannels();
    if (static_cast<int>(channels.size()) >= MAX_VOICES) return nullptr;
    const SoundTransform t = transform ? *transform : SoundTransform();
    const double startFrame = (std::isnan(startTime) ? 0 : startTime) * rate_ / 1000.0;
    std::shared_ptr<Voice> voice;
    std::unique_ptr<SoundStream> stream;
    if (source_) {
        const uint64_t from = uint64_t(std::clamp(startFrame, 0.0, double(source_->frames)));
        voice = Mixer::instance().startStream(rate_, double(from), kRingFrames, t);
        if (!voice) return nullptr;
        stream = std::make_unique<SoundStream>(source_, from, loops);
    } else {
        voice = Mixer::instance().start(samples_, rate_, startFrame, loops, t);
        if (!voice) return nullptr;
    }
    auto channel = std::shared_ptr<SoundChannel>(new SoundChannel(voice, t));
    channel->stream_ = std::move(stream);
    channels.emplace(voice.get(), channel);
    return channel;
}

SoundChannel::SoundChannel() = default;

SoundChannel::SoundChannel(std::shared_ptr<audio::Voice> voice, const SoundTransform& transform)
    : voice_(std::move(voice)), transform_(transform), playing_(true) {}

SoundChannel::~SoundChannel() {
    if (voice_ && playing_) Mixer::instance().stop(*voice_);
}

double SoundChannel::position() const {
    if (!voice_) return 0;
    return Mixer::instance().position(*voice_) * 1000.0 / voice_->rate;
}

void SoundChannel::stop() {
    if (!voice_ || !playing_) return;
    playing_ = false;
    stream_.reset();
    Mixer::instance().stop(*voice_);
    auto& channels = playingChannels();
    auto it = channels.find(voice_.get());
    if (it != channels.end()) {
        auto keep = std::move(it->second);  // may be the last reference: release after erasing
        channels.erase(it);
    }
}

SoundTransform SoundChannel::get_soundTransform() const { return transform_; }

void SoundChannel::set_soundTransform(const SoundTransform& t) {
    transform_ = t;
    if (voice_ && playing_) Mixer::instance().setTransform(*voice_, t);
}

bool SoundChannel::playing() const { return playing_; }

void pumpSoundEvents() {
    auto& mixer = Mixer::instance();
    mixer.advanceSilent();
    auto& channels = playingChannels();
    for (auto& [voice, channel] : channels)
        if (channel->stream_) channel->stream_->fill(*channel->voice_, kFillPerPump);
    std::vector<std::shared_ptr<Voice>> finished;  // local: a listener may pump again
    mixer.takeFinished(finished);
    for (const auto& voice : finished) {
        auto it = channels.find(voice.get());
        if (it == channels.end()) continue;  // stopped meanwhile
        std::shared_ptr<SoundChannel> channel = std::move(it->second);
        channels.erase(it);
        channel->playing_ = false;
        channel->stream_.reset();
        Event event(Event::SOUND_COMPLETE);
        channel->dispatchEvent(event);
    }
}

}  // namespace platform
