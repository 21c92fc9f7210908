#pragma once
// Encodes small generated clips as Ogg Vorbis for the decoder and asset tests.
// The encoder library is only needed here, so it is loaded at run time; tests
// skip when it is not installed.

#include <dlfcn.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace oggfixture {

/// A sine clip of `frames` frames at `rate` Hz with `channels` channels
/// (left 440 Hz, right 660 Hz), or nullopt when no encoder is available.
inline std::optional<std::vector<uint8_t>> sine(int frames, int rate = 22050, int channels = 1) {
    using InitVbr = int (*)(vorbis_info*, long, long, float);
    static void* lib = dlopen("libvorbisenc.so.2", RTLD_NOW);
    if (!lib) return std::nullopt;
    auto initVbr = reinterpret_cast<InitVbr>(dlsym(lib, "vorbis_encode_init_vbr"));
    if (!initVbr) return std::nullopt;

    std::vector<uint8_t> out;
    auto append = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (initVbr(&vi, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        return std::nullopt;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) append(page);

    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) append(page);
            }
        }
    };
    const int chunk = 1024;
    for (int done = 0; done < frames; done += chunk) {
        const int n = std::min(chunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(done + i) / rate;
            buffer[0][i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * t));
            if (channels > 1) buffer[1][i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 660 * t));
        }
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);  // end of stream
    drain();
    while (ogg_stream_flush(&os, &page)) append(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

/// The first channel of an Ogg Vorbis file, decoded whole by the library itself.
inline std::vector<float> decodeFirstChannel(const std::vector<uint8_t>& bytes) {
    struct File {
        const std::vector<uint8_t>* bytes;
        size_t pos;
    } file{&bytes, 0};
    ov_callbacks callbacks{[](void* to, size_t size, size_t count, void* from) -> size_t {
                               auto* f = static_cast<File*>(from);
                               const size_t n = size ? std::min(count, (f->bytes->size() - f->pos) / size) : 0;
                               std::memcpy(to, f->bytes->data() + f->pos, n * size);
                               f->pos += n * size;
                               return n;
                           },
                           nullptr, nullptr, nullptr};
    std::vector<float> out;
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return out;
    float** pcm = nullptr;
    int section = 0;
    for (long n; (n = ov_read_float(&vf, &pcm, 4096, &section)) != 0;)
        if (n > 0) out.insert(out.end(), pcm[0], pcm[0] + n);
    ov_clear(&vf);
    return out;
}

}  // namespace oggfixture
