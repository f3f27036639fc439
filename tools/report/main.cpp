// mazequiz-report: the play logs of a class as a page to read and print
// (report.html) and a table for a spreadsheet (report.csv).
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "menu/menu_options.h"
#include "platform/common/game_directory.h"
#include "platform/common/folder_listing.h"
#include "platform/common/locale_environment.h"
#include "programs/program_options.h"
#include "report/playlog.h"
#include "report/report_files.h"
#include "report/results.h"
#include "text/language.h"

using namespace mq::report;
using mq::fill;
using mq::N_;
using mq::pickLanguage;
using mq::tr;
using mq::trn;
using mq::useLanguage;

namespace {

// Only marked for translation here: parse() passes it through tr() when it meets --help, by which
// time main() has chosen the language.
const char* const Usage =
    N_("Usage: mazequiz-report [options] [LOG|DIR]...\n"
       "Reads play logs and writes the results as an HTML page and a CSV table.\n"
       "It reads several logs and folders at once (a folder: its *.jsonl and *.log\n"
       "files), and a pupil's games in all of them count as one pupil's. Without\n"
       "any named, it reads what the menu's Results reads in the game folder it is\n"
       "started in: logs and each folder a log_folder line of menu.cfg names (the\n"
       "browser pupils' drop folder, set in Settings, \"Browser logs from\").\n\n"
       "  --html FILE    the page (default report.html)\n"
       "  --csv FILE     the table (default report.csv)\n"
       "  --date DATE    only the games of this date, YYYY-MM-DD\n"
       "  --help         show this text\n"
       "  --version      show the version\n"
       "Options with a value may also be written --html=FILE, before or after the\n"
       "logs; after -- every argument is a log or a folder.\n");

// The initial values stand for options not given. parse() refuses an empty value, so an empty
// `date` means that --date was not used; an option given twice keeps its last value.
struct Options {
    std::string html = ReportHtmlFile, csv = ReportCsvFile, date;
    std::vector<std::string> inputs;
};

// Without logs named: the game folder's "logs" and the folders its menu.cfg
// names (the browser pupils' drop folder), as the menu's Results reads them.
std::vector<std::string> defaultInputs() {
    // A relative path, so it is looked up in the folder the program is started in. It stays first
    // in the list whatever menu.cfg adds.
    std::vector<std::string> inputs{"logs"};
    std::vector<std::uint8_t> cfg;
    std::string why;
    const auto s = mq::readRegularFile(
        mq::menu::MenuOptionsFile, [&](std::string_view piece) { cfg.insert(cfg.end(), piece.begin(), piece.end()); },
        why);
    // A menu.cfg that is missing or cannot be read is no error: `why` is dropped and the logs
    // folder alone is returned.
    if (s != mq::FileStatus::Ok) return inputs;
    const auto read = mq::menu::parseMenuOptions(cfg);
    inputs.insert(inputs.end(), read.options.logFolders.begin(), read.options.logFolders.end());
    return inputs;
}

// A usage error: the message and the hint on standard error, status 2.
std::nullopt_t badUsage(const std::string& message, int& status) {
    // Returns nullopt so that parse() can show the message, set the status and leave in a single
    // return statement.
    std::cerr << "mazequiz-report: " << message << "\n"
              << fill(tr("Try '{1} --help'."), {"mazequiz-report"}) << "\n";
    status = 2;
    return std::nullopt;
}

// The options, read the way of GNU programs (anywhere among the logs, as
// --name=value or --name value; "--" ends them); nullopt when the program
// ends at once: after --help or --version with `status` 0, after a usage
// error (the message shown) with 2.
std::optional<Options> parse(int argc, char** argv, int& status) {
    Options o;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        mq::CommandWord word = mq::commandWord(argv[i], optionsEnded);
        if (word.operand) {
            o.inputs.push_back(word.name);
            continue;
        }
        if (word.name.empty()) continue;  // the "--"
        const std::string& arg = word.name;
        std::optional<std::string>& value = word.value;
        if (arg == "--help" || arg == "--version") {
            // A value can only have come with an equals sign at this point, as in --help=x, since
            // the next argument is not fetched until further down.
            if (value) return badUsage(fill(tr("{1} takes no value"), {arg}), status);
            std::cout << (arg == "--help" ? std::string(tr(Usage)) : mq::versionText("mazequiz-report"));
            // The first --help or --version ends the reading: arguments after it are not looked
            // at, while a usage error before it has already ended the program with status 2.
            status = 0;
            return std::nullopt;
        }
        // Points at the field the option fills, so that the three options share the value handling
        // below; null stands for an unknown name.
        std::string* into = arg == "--html" ? &o.html : arg == "--csv" ? &o.csv : arg == "--date" ? &o.date : nullptr;
        if (!into) return badUsage(fill(tr("unknown option '{1}'"), {argv[i]}), status);
        // The next argument is taken as the value whatever it looks like: "--html --csv" names the
        // page "--csv". Moving `i` on keeps the loop from reading that argument again as an option
        // or a log.
        if (!value && i + 1 < argc) value = argv[++i];
        // Catches both "--csv" as the last argument and "--csv=" with nothing behind the sign.
        if (!value || value->empty()) return badUsage(fill(tr("{1} needs a value"), {arg}), status);
        *into = *value;
    }
    // Can be decided only after the loop, because logs may stand behind the options. A lone "--"
    // leaves the list empty as well and so gets the defaults.
    if (o.inputs.empty()) o.inputs = defaultInputs();
    return o;
}

// Device and inode number together identify the file itself, whatever path or link led to it;
// outputAllowed() compares them with those of the outputs.
struct LogFile {
    std::string path, name;  // the path to read, the name in the report's notes
    dev_t dev = 0;
    ino_t ino = 0;
};

// The result is false in every case, so that callers can report and record the failure in one
// statement.
bool cannotRead(const std::string& path, const std::string& why) {
    std::cerr << "mazequiz-report: " << fill(tr("cannot read {1}: {2}"), {path, why}) << "\n";
    return false;
}

// The log files the inputs name: a file as it is, a folder as its log files.
bool collect(const std::vector<std::string>& inputs, std::vector<LogFile>& files) {
    // Goes from true to false and not back. The loop carries on after a failure, so one run names
    // every input that cannot be read.
    bool ok = true;
    for (const std::string& input : inputs) {
        struct stat st {};
        if (::stat(input.c_str(), &st) != 0) {
            ok = cannotRead(input, std::strerror(errno));
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            // A file named directly is taken under any name; isLogFileName() filters only what
            // folders hold. Without a slash rfind() gives npos, and npos + 1 wraps to 0, so
            // "a.jsonl" is kept whole, while "logs/a.jsonl" becomes "a.jsonl".
            files.push_back({input, input.substr(input.rfind('/') + 1), st.st_dev, st.st_ino});
            continue;
        }
        std::vector<std::string> names;
        std::string why;
        if (mq::listRegularFiles(input, names, why) != mq::FileStatus::Ok) {
            ok = cannotRead(input, why);
            continue;
        }
        for (const std::string& name : names) {
            if (!isLogFileName(name)) continue;
            const std::string path = input + "/" + name;
            // The listing gives names only, and the device and inode are needed too. A file
            // removed since the listing is reported here.
            if (::stat(path.c_str(), &st) != 0) {
                ok = cannotRead(path, std::strerror(errno));
                continue;
            }
            files.push_back({path, name, st.st_dev, st.st_ino});
        }
    }
    return ok;
}

// An output may replace an earlier report, never a log or a device.
bool outputAllowed(const std::string& path, const std::vector<LogFile>& logs) {
    // Tested before stat(), so the name is refused even when no such file exists yet.
    if (isLogFileName(path.substr(path.rfind('/') + 1))) {
        std::cerr << "mazequiz-report: "
                  << fill(tr("{1} is named as a play log; the report is not written there"), {path}) << "\n";
        return false;
    }
    struct stat st {};
    // Usually there is just no earlier report to replace. Other trouble with the path is left for
    // writeBoth() to meet.
    if (::stat(path.c_str(), &st) != 0) return true;
    if (!S_ISREG(st.st_mode)) {
        std::cerr << "mazequiz-report: " << fill(tr("cannot write {1}: {2}"), {path, tr("not a regular file")}) << "\n";
        return false;
    }
    // Comparing paths would miss "./a" against "a", or a link to a log. stat() follows symbolic
    // links, so the file that would really be overwritten is the one compared.
    for (const LogFile& log : logs)
        if (log.dev == st.st_dev && log.ino == st.st_ino) {
            std::cerr << "mazequiz-report: "
                      << fill(tr("{1} is one of the logs read ({2}); the report is not written over it"),
                              {path, log.path})
                      << "\n";
            return false;
        }
    return true;
}

// Pieces are fed to the tally as they are read, so after a failure it may hold part of a log.
// main() therefore stops before summarizing if any call returned false.
bool readLog(const LogFile& log, LogTally& tally) {
    PlayLogReader reader(log.name, tally);
    std::string why;
    const mq::FileStatus s = mq::readRegularFile(
        log.path, [&](std::string_view piece) { reader.feed(piece); }, why);
    reader.finish();
    if (s == mq::FileStatus::NotFound) return cannotRead(log.path, std::strerror(ENOENT));
    if (s != mq::FileStatus::Ok) return cannotRead(log.path, why);
    // Counts only logs read to their end; the number appears in the closing message and goes to
    // the page through ReportInfo.
    ++tally.logs;
    return true;
}

// Both files or neither: each is written and synced beside its place
// first, and only then are both renamed into place.
bool writeBoth(const std::string& html, const std::string& htmlText, const std::string& csv,
               const std::string& csvText) {
    mq::AtomicWrite page, table;
    // Takes the writer as well as the path because the error number is kept in the AtomicWrite
    // that failed, not in errno.
    auto failed = [](const std::string& path, const mq::AtomicWrite& w) {
        std::cerr << "mazequiz-report: " << fill(tr("cannot write {1}: {2}"), {path, std::strerror(w.errorNumber())})
                  << "\n";
        return false;
    };
    // The steps are interleaved on purpose: begin and stage must succeed for both outputs before
    // the first commit. Finishing the page before starting the table would leave a new page beside
    // an old table whenever the table could not be written.
    if (page.begin(html) != mq::FileStatus::Ok) return failed(html, page);
    if (table.begin(csv) != mq::FileStatus::Ok) return failed(csv, table);
    if (page.stage(std::vector<std::uint8_t>(htmlText.begin(), htmlText.end())) != mq::FileStatus::Ok)
        return failed(html, page);
    if (table.stage(std::vector<std::uint8_t>(csvText.begin(), csvText.end())) != mq::FileStatus::Ok)
        return failed(csv, table);
    if (page.commit() != mq::FileStatus::Ok) return failed(html, page);
    if (table.commit() != mq::FileStatus::Ok) return failed(csv, table);
    return true;
}

// "{1} game" or "{1} games" filled in: the pattern is trn()'s for n.
std::string counted(std::int64_t n, const std::string& pattern) { return fill(pattern, {std::to_string(n)}); }

}  // namespace

int main(int argc, char** argv) {
    // Has to come before parse(), whose help text and error messages already go through tr().
    useLanguage(pickLanguage(mq::environmentLanguages(), ""));
    int status = 0;
    const std::optional<Options> o = parse(argc, argv, status);
    if (!o) return mq::checkedExit("mazequiz-report", status);

    std::vector<LogFile> logs;
    bool ok = collect(o->inputs, logs);
    // The call stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, short-circuiting would hide further messages. Both outputs are checked before any log
    // is read, since the check needs only the list of files.
    ok = outputAllowed(o->html, logs) && ok;
    ok = outputAllowed(o->csv, logs) && ok;
    if (!ok) return 1;
    LogTally tally;
    for (const LogFile& log : logs) ok = readLog(log, tally) && ok;
    if (!ok) return 1;

    // The notes go to standard error here and, through `info`, into the page as well; standard
    // output gets only the closing line.
    for (const std::string& note : tally.notes) std::cerr << "mazequiz-report: " << note << "\n";
    const std::string more = moreNotesText(tally.notes.size(), tally.notesTotal);
    if (!more.empty()) std::cerr << "mazequiz-report: " << more << "\n";
    const Results results = summarize(tally, o->date);
    const ReportInfo info{tally.logs, o->date, tally.notes, tally.notesTotal};
    // Both texts are complete in memory before the first file is touched.
    if (!writeBoth(o->html, reportHtml(results, info), o->csv, reportCsv(results))) return 1;
    // Each count is filled into its own singular or plural pattern first, and the results go into
    // the sentence: 12 games, 1 player and 2 logs give "wrote report.html and report.csv: 12 games
    // of 1 player from 2 logs".
    std::cout << fill(tr("wrote {1} and {2}: {3} of {4} from {5}"),
                      {o->html, o->csv,
                       counted(results.games, trn("{1} game", "{1} games", static_cast<unsigned long>(results.games))),
                       counted(static_cast<std::int64_t>(results.players.size()),
                               trn("{1} player", "{1} players", results.players.size())),
                       counted(tally.logs, trn("{1} log", "{1} logs", static_cast<unsigned long>(tally.logs)))})
              << "\n";
    return mq::checkedExit("mazequiz-report", 0);
}
