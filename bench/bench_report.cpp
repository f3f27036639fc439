// The report on a term of play logs: a class folder of 30 pupils x 150 games
// (one log a game, as the menu's Play writes them), and one log of 1 GB.
// Both are read as the report tool reads them (listing, pieces, counts); the
// figures are the throughput and the process's peak memory (getrusage).
// The logs are written to a temporary folder, removed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/game_directory.h"
#include "platform/common/folder_listing.h"
#include "report/playlog.h"
#include "report/report_files.h"
#include "report/results.h"

namespace {

namespace fs = std::filesystem;
using namespace mq::report;

constexpr int Pupils = 30, GamesEach = 150, QuestionsAGame = 24, Pairs = 40;

// One game's log as the game writes it: a start, questions at prizes with
// the level lines between them, and the game's end.
std::string gameLog(int pupil, int game) {
    char line[512];
    std::string s;
    const int day = 1 + game % 28, month = 1 + game / 28 % 3;
    std::snprintf(line, sizeof line,
                  "{\"t\":0.412,\"event\":\"game_start\",\"log_version\":2,\"player\":\"Pupil %02d\","
                  "\"date\":\"2026-%02d-%02d\",\"time\":\"09:%02d:00\",\"topic\":%d,\"title\":\"Topic %d\","
                  "\"skill\":1,\"chaser_style\":1,\"lives\":3,\"quiz_mode\":0}\n",
                  pupil, month, day, game % 60, game % 4, game % 4);
    s += line;
    int score = 0;
    for (int q = 0; q < QuestionsAGame; ++q) {
        const int left = 1 + (pupil + game + q) % Pairs, right = 1 + (q % 3 == 0 ? left % Pairs : left - 1);
        const bool correct = (pupil * 7 + game + q) % 5 != 0;
        if (correct) score += 10;
        if (q % 3 == 0) {
            std::snprintf(line, sizeof line,
                          "{\"t\":%.3f,\"event\":\"level_start\",\"level\":%d,\"maze\":%d,\"chasers\":2,"
                          "\"prizes\":[[3,4],[9,2],[14,7]]}\n",
                          5.0 + q * 9.5, q / 3 + 1, q / 3 % 8);
            s += line;
        }
        std::snprintf(line, sizeof line,
                      "{\"t\":%.3f,\"event\":\"question\",\"prize\":%d,\"left_entry\":%d,\"left_word\":\"word%d\","
                      "\"right_entry\":%d,\"right_word\":\"word%d\",\"together\":%s,\"answer_together\":%s,"
                      "\"correct\":%s,\"points\":%d}\n",
                      9.25 + q * 9.5, q % 3 + 1, left, left, right, right, left == right ? "true" : "false",
                      (left == right) == correct ? "true" : "false", correct ? "true" : "false", correct ? 10 : 0);
        s += line;
    }
    std::snprintf(line, sizeof line,
                  "{\"t\":%.3f,\"event\":\"game_over\",\"score\":%d,\"place\":null,\"initials\":\"\"}\n",
                  10.0 + QuestionsAGame * 9.5, score);
    return s + line;
}

double peakMegabytes() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // KiB on Linux
}

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string name = (fs::temp_directory_path() / "mq-bench-report-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        path = name;
    }
    ~TempFolder() { fs::remove_all(path); }
};

// What the tool does with a folder: list it, read each log in pieces, count.
std::int64_t readFolder(const std::string& folder, LogTally& tally) {
    std::vector<std::string> names;
    std::string why;
    if (mq::listRegularFiles(folder, names, why) != mq::FileStatus::Ok) std::abort();
    std::int64_t bytes = 0;
    for (const std::string& name : names) {
        if (!isLogFileName(name)) continue;
        PlayLogReader reader(name, tally);
        auto piece = [&](std::string_view p) {
            bytes += static_cast<std::int64_t>(p.size());
            reader.feed(p);
        };
        if (mq::readRegularFile(folder + "/" + name, piece, why) != mq::FileStatus::Ok) std::abort();
        reader.finish();
        ++tally.logs;
    }
    return bytes;
}

void BM_TermOfClassLogs(benchmark::State& state) {
    TempFolder dir;
    for (int p = 0; p < Pupils; ++p)
        for (int g = 0; g < GamesEach; ++g) {
            char name[64];
            std::snprintf(name, sizeof name, "2026-term_Pupil%02d-%03d.jsonl", p, g);
            std::ofstream(dir.path / name, std::ios::binary) << gameLog(p, g);
        }
    std::int64_t bytes = 0, games = 0;
    for (auto _ : state) {
        LogTally tally;
        bytes += readFolder(dir.path.string(), tally);
        const Results r = summarize(tally);
        const std::string html = reportHtml(r, ReportInfo{tally.logs, "", tally.notes, tally.notesTotal});
        const std::string csv = reportCsv(r);
        games += r.games;
        if (r.games != Pupils * GamesEach) state.SkipWithError("games lost");
        benchmark::DoNotOptimize(html.size() + csv.size());
    }
    state.SetBytesProcessed(bytes);
    // Both benchmarks report the same counters, so the CSV report has one header.
    state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["log_MB"] = static_cast<double>(bytes) / (1 << 20) / static_cast<double>(state.iterations());
    state.counters["games"] = static_cast<double>(Pupils * GamesEach);
    state.counters["peak_MB_before"] = 0;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_TermOfClassLogs)->Unit(benchmark::kMillisecond);

// One log of 256 MB and one of 1 GB (a term of every pupil's games in one
// file), each read once: the time grows with the size, while
// memory stays far below the file's size.
void BM_OneGigabyteLog(benchmark::State& state) {
    TempFolder dir;
    const std::int64_t target = state.range(0) << 20;
    std::int64_t written = 0, gamesWritten = 0;
    {
        std::ofstream out(dir.path / "term.jsonl", std::ios::binary);
        for (int g = 0; written < target; ++g)
            for (int p = 0; p < Pupils && written < target; ++p) {
                const std::string log = gameLog(p, g % GamesEach);
                out << log;
                written += static_cast<std::int64_t>(log.size());
                ++gamesWritten;
            }
    }
    const double before = peakMegabytes();
    std::int64_t games = 0;
    for (auto _ : state) {
        LogTally tally;
        readFolder(dir.path.string(), tally);
        const Results r = summarize(tally);
        if (r.games != gamesWritten) state.SkipWithError("games lost");
        games += r.games;
        benchmark::DoNotOptimize(reportHtml(r, ReportInfo{tally.logs, "", tally.notes, tally.notesTotal}).size());
    }
    state.SetBytesProcessed(written * static_cast<std::int64_t>(state.iterations()));
    state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["log_MB"] = static_cast<double>(written) / (1 << 20);
    state.counters["games"] = static_cast<double>(gamesWritten);
    state.counters["peak_MB_before"] = before;
    state.counters["peak_MB"] = peakMegabytes();
}
// The log sizes in MB; MQ_BENCH_LOG_MB=1 makes the tests' short run of every
// output format quick.
const bool registered = [] {
    const char* sizes = std::getenv("MQ_BENCH_LOG_MB");
    auto* b = benchmark::RegisterBenchmark("BM_OneGigabyteLog", BM_OneGigabyteLog);
    if (sizes && std::atoi(sizes) > 0) b->Arg(std::atoi(sizes));
    else b->Arg(256)->Arg(1024);
    b->Iterations(1)->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace
