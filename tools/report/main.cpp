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
#include "report/playlog.h"
#include "report/report_files.h"
#include "report/results.h"

namespace fs = std::filesystem;
using namespace mq::report;

namespace {

const char* const Usage =
    "Usage: mazequiz-report [options] [LOG|DIR]...\n"
    "Reads play logs (a folder: its *.jsonl and *.log files; default: logs) and\n"
    "writes the results as an HTML page and a CSV table.\n\n"
    "  --html FILE    the page (default report.html)\n"
    "  --csv FILE     the table (default report.csv)\n"
    "  --date DATE    only the games of this date (YYYY-MM-DD)\n"
    "  --help         show this text\n";

bool readInto(const fs::path& path, LogRead& read, ReportInfo& info) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "mazequiz-report: cannot read " << path.string() << "\n";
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
    std::cerr << "mazequiz-report: cannot write " << path << ": " << std::strerror(errno) << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string html = ReportHtmlFile, csv = ReportCsvFile, date;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--html" || arg == "--csv" || arg == "--date") {
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
                std::cerr << "mazequiz-report: " << arg << " needs a value\n" << Usage;
                return 2;
            }
            (arg == "--html" ? html : arg == "--csv" ? csv : date) = argv[++i];
        } else if (arg.starts_with("--")) {
            std::cerr << "mazequiz-report: unknown option '" << arg << "'\n" << Usage;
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
    auto counted = [](std::size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    std::cout << "wrote " << html << " and " << csv << ": " << counted(results.games, "game") << " of "
              << counted(results.players.size(), "player") << " from " << counted(info.logs, "log") << "\n";
    return 0;
}
