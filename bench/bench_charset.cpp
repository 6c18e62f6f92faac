// Simplified/traditional conversion of a 2 MB Chinese text, against a plain
// copy of the same text: the Unicode conversion against a QString copy, the
// byte functions against a QByteArray copy. Ratios are printed after the run.
#include "charset/chinese_convert.h"
#include "charset/gb_big5.h"
#include "fastest_runs.h"
#include "platform/text/gbk_codec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr qsizetype kTextBytes = 2 * 1024 * 1024;

// Sentences of level-1 GB2312 characters with punctuation, digits and Latin
// letters; 2 MB as GB2312 bytes and as UTF-16.
const QString& chineseText()
{
    // A fixed seed makes the text identical on every run. Each step appends one two-byte GB2312
    // unit, so the length stays even and stops at exactly 2097150 bytes.
    static const QString text = [] {
        QByteArray gb;
        quint32 seed = 12345;
        int inSentence = 0;
        while (gb.size() < kTextBytes / 2 * 2 - 2) {
            seed = seed * 1103515245u + 12345u;
            const quint32 r = seed >> 8;
            // A sentence ends after 13 to 27 units, with a full-width comma or full stop.
            if (++inSentence > 12 + int(r % 15)) {
                gb += (r & 1) ? "\xA3\xAC" : "\xA1\xA3";  // ， 。
                inSentence = 0;
            } else if (r % 29 == 0) {
                gb += char('0' + r % 10);
                gb += char('A' + r % 26);
            } else {
                gb += char(0xB0 + r % 40);  // rows 0xB0-0xD7: level-1 characters
                // Cell bytes 0xA1 to 0xFE, 94 of them, combined with the 40 rows chosen above.
                gb += char(0xA1 + (r >> 8) % 94);
            }
        }
        // Decoded to Unicode. Each GB2312 character becomes one UTF-16 unit, while each ASCII pair
        // becomes two.
        return text::fromGbk(gb);
    }();
    return text;
}

const QString& traditionalText()
{
    // Built from the simplified text, so the simplified-conversion benchmark gets input that
    // really holds traditional characters.
    static const QString text = ToTraditional(chineseText());
    return text;
}

const QByteArray& gbBytes()
{
    // Re-encoded from the decoded text rather than reused from the generator's bytes.
    static const QByteArray bytes = text::encode("GB2312", chineseText());
    return bytes;
}

const QByteArray& big5Bytes()
{
    static const QByteArray bytes = GBToBig5(gbBytes());
    return bytes;
}

void countBytes(benchmark::State& state, qsizetype bytes)
{
    // The library reports total throughput from this. The extra counter is multiplied by
    // iterations and divided by time, which gives megabytes per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["MB/s"] =
        benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CopyUnicode(benchmark::State& state)
{
    const QString& text = chineseText();
    for (auto _ : state) {
        QString copy(text.constData(), text.size());
        benchmark::DoNotOptimize(copy.data());
    }
    // Two bytes per UTF-16 unit, matching what the copy moves.
    countBytes(state, text.size() * 2);
}

void BM_ToTraditional(benchmark::State& state)
{
    const QString& text = chineseText();
    for (auto _ : state) {
        QString out = ToTraditional(text);
        benchmark::DoNotOptimize(out.data());
    }
    countBytes(state, text.size() * 2);
}

void BM_ToSimplified(benchmark::State& state)
{
    const QString& text = traditionalText();
    for (auto _ : state) {
        QString out = ToSimplified(text);
        benchmark::DoNotOptimize(out.data());
    }
    countBytes(state, text.size() * 2);
}

void BM_CopyBytes(benchmark::State& state)
{
    const QByteArray& bytes = gbBytes();
    for (auto _ : state) {
        QByteArray copy(bytes.constData(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    countBytes(state, bytes.size());
}

void BM_GBToBig5(benchmark::State& state)
{
    const QByteArray& bytes = gbBytes();
    for (auto _ : state) {
        QByteArray out = GBToBig5(bytes);
        benchmark::DoNotOptimize(out.data());
    }
    countBytes(state, bytes.size());
}

void BM_Big5ToGB(benchmark::State& state)
{
    const QByteArray& bytes = big5Bytes();
    for (auto _ : state) {
        QByteArray out = Big5ToGB(bytes);
        benchmark::DoNotOptimize(out.data());
    }
    countBytes(state, bytes.size());
}

BENCHMARK(BM_CopyUnicode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToTraditional)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToSimplified)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GBToBig5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Big5ToGB)->Unit(benchmark::kMicrosecond);

// Console output plus the ratio of each conversion to its copy.
class RatioReporter : public FastestRunReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::pair<const char*, const char*> ratios[] = {
            {"BM_ToTraditional", "BM_CopyUnicode"},
            {"BM_ToSimplified", "BM_CopyUnicode"},
            {"BM_GBToBig5", "BM_CopyBytes"},
            {"BM_Big5ToGB", "BM_CopyBytes"},
        };
        std::printf("\nratio to the plain copy, fastest repetitions (target: within 3x)\n");
        for (auto [name, base] : ratios)
            if (times_.count(name) && times_.count(base) && times_[base] > 0)
                std::printf("  %-18s / %-16s %6.2fx\n", name, base, times_[name] / times_[base]);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    chineseText();  // build the text and the conversion maps outside the timings
    // Builds the traditional text and runs one simplified conversion before timing begins.
    ToSimplified(traditionalText());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
