// mazequiz-report: the play logs of a class as a page to read and print
// (report.html) and a table for a spreadsheet (report.csv).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/directory.h"
#include "platform/host/locale_environment.h"
#include "report/playlog.h"
#include "report/report_files.h"
#include "report/results.h"
#include "text/language.h"

namespace fs = std::filesystem;
using namespace mq::report;
using mq::fill;
using mq::N_;
using mq::pickLanguage;
using mq::tr;
using mq::useLanguage;

namespace {

const char* const Usage = N_(
    "Usage: mazequiz-report [options] [LOG|DIR]...\n"
    "Reads play logs (a folder: its *.jsonl and *.log files; default: logs) and\n"
    "writes the results as an HTML page and a CSV table.\n\n"
    "  --html FILE    the page (default report.html)\n"
    "  --csv FILE     the table (default report.csv)\n"
    "  --date DATE    only the games of this date (YYYY-MM-DD)\n"
    "  --help         show this text\n");

bool readInto(const fs::path& path, LogRead& read, ReportInfo& info) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "mazequiz-report: " << fill(tr("cannot read {1}"), {path.string()}) << "\n";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    readPlayLog(text.str(), path.filename().string(), read);
    ++info.logs;
    return true;
}

bool write(const std::string& path, const std::string& text) {
    if (mq::writeFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()))) return true;
    std::cerr << "mazequiz-report: " << fill(tr("cannot write {1}: {2}"), {path, std::strerror(errno)}) << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    useLanguage(pickLanguage(mq::environmentLanguages(), ""));
    std::string html = ReportHtmlFile, csv = ReportCsvFile, date;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << tr(Usage);
            return 0;
        }
        if (arg == "--html" || arg == "--csv" || arg == "--date") {
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
                std::cerr << "mazequiz-report: " << fill(tr("{1} needs a value"), {arg}) << "\n" << tr(Usage);
                return 2;
            }
            (arg == "--html" ? html : arg == "--csv" ? csv : date) = argv[++i];
        } else if (arg.starts_with("--")) {
            std::cerr << "mazequiz-report: " << fill(tr("unknown option '{1}'"), {arg}) << "\n" << tr(Usage);
            return 2;
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.empty()) inputs.push_back("logs");

    LogRead read;
    ReportInfo info;
    info.date = date;
    bool ok = true;
    for (const std::string& input : inputs) {
        std::error_code ec;
        if (fs::is_directory(input, ec)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(input, ec))
                if (e.is_regular_file(ec) && isLogFileName(e.path().filename().string())) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) ok = readInto(f, read, info) && ok;
        } else {
            ok = readInto(input, read, info) && ok;
        }
    }
    if (!ok) return 1;
    for (const std::string& note : read.notes) std::cerr << "mazequiz-report: " << note << "\n";
    info.notes = read.notes;
    const Results results = summarize(read.games, date);
    if (!write(html, reportHtml(results, info)) || !write(csv, reportCsv(results))) return 1;
    auto counted = [](std::size_t n, const char* one, const char* many) {
        return fill(tr(n == 1 ? one : many), {std::to_string(n)});
    };
    std::cout << fill(tr("wrote {1} and {2}: {3} of {4} from {5}"),
                      {html, csv, counted(results.games, N_("{1} game"), N_("{1} games")),
                       counted(results.players.size(), N_("{1} player"), N_("{1} players")),
                       counted(info.logs, N_("{1} log"), N_("{1} logs"))})
              << "\n";
    return 0;
}
