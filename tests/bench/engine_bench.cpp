// Figures for the work Kobu repeats: the counting pass and its text composition (twice a
// second for up to four views), the start-up loaders and a random pick from a large folder.
// They are reported, never asserted.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "core/app_state.h"
#include "core/settings_file.h"
#include "core/word_file.h"
#include "engine/actions.h"
#include "engine/counting.h"
#include "engine/time_text.h"
#include "engine/views.h"
#include "fake/platform_fake.h"

namespace {

// The settings and the fake platform are globals shared by the benchmarks, so each one begins here
// and does not depend on which ran before.
void fresh_defaults() {
    fake_reset();
    apply_defaults();
    std::strcpy(g_app.data_folder, "C:\\Kobu\\");
    std::strcpy(g_app.program_folder, "C:\\Kobu\\");
}

void BM_ComposeTimeText(benchmark::State& state) {
    fresh_defaults();
    char text[kTimeTextSize] = {};
    // 25 h 1 min 1 s. It falls by half a second per pass, reaches 0 after 180122 passes and then
    // wraps to just under 2^32, so long runs time large values too.
    uint32_t ms = 90061000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compose_time_text(ms, text));
        ms -= 500;
    }
}
BENCHMARK(BM_ComposeTimeText);

void BM_CountingPassFourViews(benchmark::State& state) {
    fresh_defaults();
    g_settings.extra_views = 3;
    fake_set_time_boxes(1, 2, 3, 4);
    for (uint32_t v = 0; v < 4; ++v) {
        g_app.current_view = v;
        reset_view(v);
        toggle_view(v);
    }
    CountingState cs;
    for (auto _ : state) {
        // Half a second of fake time per pass, so two passes make up a shown second.
        fake.tick += 500;
        benchmark::DoNotOptimize(counting_pass(cs));
    }
}
BENCHMARK(BM_CountingPassFourViews);

void BM_LoadAndSaveSettings(benchmark::State& state) {
    fresh_defaults();
    // Gives the first load a file to read.
    save_settings();
    for (auto _ : state) {
        load_settings();
        save_settings();
    }
    // Counted twice, as one pass reads the file and writes it.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kSettingsFileSize);
}
BENCHMARK(BM_LoadAndSaveSettings);

void BM_ReadWordFile(benchmark::State& state) {
    fresh_defaults();
    std::string file = "-r199\r\n-i199\r\n*Sounds\r\n";
    for (int i = 0; i < 199; ++i)
        file += "Sound " + std::to_string(i) + "\r\nC:\\Media\\s" + std::to_string(i) + ".wav\r\n";
    file += "*Texts\r\n";
    for (int i = 0; i < 199; ++i) file += "Text number " + std::to_string(i) + "\r\n";
    fake_set_file("C:\\Kobu\\dWords.txt", file);
    for (auto _ : state) {
        // Forgetting the file is inside the timed loop, so its cost is part of the figure.
        benchmark::DoNotOptimize(read_word_file());
        forget_word_file();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadWordFile);

void BM_PickFromTenThousandFiles(benchmark::State& state) {
    fresh_defaults();
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) names.push_back("sound file " + std::to_string(i) + ".wav");
    fake.folders["C:\\Big/*.*"] = names;
    for (const auto& n : names) fake_set_file("C:\\Big\\" + n, "x");
    for (auto _ : state) {
        // Filled afresh, so that a pass starts from the bare folder whatever the last pick left in
        // the buffer.
        char path[kPathSize] = "C:\\Big";
        // Moves the fake random value on, so that successive passes do not all draw with the same
        // one.
        fake.crypto_value += 7919;
        benchmark::DoNotOptimize(pick_random_file(path, "/*.*"));
    }
}
BENCHMARK(BM_PickFromTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
