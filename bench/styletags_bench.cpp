// Rich-text tags: our scanner against the regular expression it replaced
// (std::regex, the one-pass replacement and the strip-the-leftmost loop), on
// texts of n tag pairs side by side ("a<red>bc</red>d" repeated) and on n
// pairs nested in one another.
//
//   BM_Replace_Scanner / BM_Replace_Regex   the field's text (one pass)
//   BM_Strip_Scanner / BM_Strip_Regex       the stripping loop with the run positions

#include <benchmark/benchmark.h>

#include <regex>
#include <string>
#include <vector>

#include "vornik/graphics/StyleTags.h"

namespace {

using namespace vornik::graphics::styletags;

const std::regex kTag("<([^>]+)>([^(?:</)]+)</[^>]+>");

std::string sideBySide(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "a<red>bc</red>d";
    return s;
}

std::string nested(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<b>";
    s += "x";
    for (int i = 0; i < n; ++i) s += "</b>";
    return s;
}

std::string textFor(const benchmark::State& state) {
    return state.range(1) ? nested(int(state.range(0))) : sideBySide(int(state.range(0)));
}

void BM_Replace_Scanner(benchmark::State& state) {
    const std::string text = textFor(state);
    for (auto _ : state) benchmark::DoNotOptimize(replaceOnce(text));
}

void BM_Replace_Regex(benchmark::State& state) {
    const std::string text = textFor(state);
    for (auto _ : state) benchmark::DoNotOptimize(std::regex_replace(text, kTag, "$2"));
}

void BM_Strip_Scanner(benchmark::State& state) {
    const std::string text = textFor(state);
    for (auto _ : state) benchmark::DoNotOptimize(stripAll(text));
}

void BM_Strip_Regex(benchmark::State& state) {
    const std::string source = textFor(state);
    for (auto _ : state) {
        std::string text = source;
        std::vector<StyledRun> runs;
        std::smatch m;
        while (std::regex_search(text, m, kTag)) {
            const auto pos = m.position(0);
            const std::string run = m[2].str();
            runs.push_back({m[1].str(), int(pos), int(pos) + int(run.size())});
            text = text.substr(0, size_t(pos)) + run + text.substr(size_t(pos + m.length(0)));
        }
        benchmark::DoNotOptimize(runs);
    }
}

// {pairs, nested}; the regular expression's loop would take seconds on 20,000 pairs.
#define TAG_ARGS ->Args({100, 0})->Args({2000, 0})->Args({100, 1})->Args({2000, 1})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Replace_Scanner) TAG_ARGS->Args({20000, 0});
BENCHMARK(BM_Replace_Regex) TAG_ARGS;
BENCHMARK(BM_Strip_Scanner) TAG_ARGS->Args({20000, 0});
BENCHMARK(BM_Strip_Regex) TAG_ARGS;

}  // namespace
