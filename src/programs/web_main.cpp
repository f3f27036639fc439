// The browser's one program: the page runs the menu and the game in turn, as
// the desktop starts one program in the other's place. The game folder lives
// in the browser's storage; the first visit fills it from the default content
// built into the page (/content).
#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/content_rules.h"
#include "data/memory_image.h"
#include "data/topic_sets.h"
#include "game/control.h"
#include "game/file_formats.h"
#include "game/game.h"
#include "menu/menu_options.h"
#include "platform/common/game_directory.h"
#include "platform/common/folder_listing.h"
#include "platform/browser/web_keys.h"
#include "platform/browser/web_platform.h"
#include "platform/memory/tool_platform.h"
#include "programs/program_runs.h"
#include "text/language.h"

// The page's JavaScript, kept as written: the C++ formatter would split its operators.
// clang-format off
// The page's settings: the program to start with (0 the menu, 1 the game) and
// the pace unit in milliseconds, from the page's address (?start=game&pace=5).
EM_JS(int, mq_start_with_game, (), { return mqHost.startWithGame() ? 1 : 0; });
EM_JS(double, mq_pace_ms, (), { return mqHost.paceMs(); });
EM_JS(void, mq_program_ended, (int status), { mqHost.programEnded(status); });
EM_JS(void, mq_default_file_added, (const char* name), { mqHost.fileChanged(UTF8ToString(name)); });
// The browser's languages, most wanted first, separated by ':'.
EM_JS(char*, mq_page_languages, (), {
    const text = mqHost.languages().join(":");
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

namespace {

constexpr const char* DefaultContent = "/content";

// A first visit in a language with topics of its own (German) starts from
// them: they go in before the default content, which then adds the rest.
void putLanguageTopics() {
    char* languages = mq_page_languages();
    const std::string set = mq::topicSetFor(mq::pickLanguage(languages, ""));
    std::free(languages);
    mq::GameDirectory folder(mq::WebGameFolder);
    if (set == "en" || folder.find(mq::TitlesFile)) return;
    for (const auto& [name, data] : mq::topicSetFiles(set)) {
        if (folder.find(name) || folder.write(name, data) != mq::FileStatus::Ok) continue;
        mq_default_file_added(name.c_str());
    }
}

// Copies every default file the game folder lacks, so a first visit (or a
// folder a teacher emptied of some files) starts from the built content and a
// file of the teacher's own is never replaced.
void fillGameFolder() {
    DIR* d = ::opendir(DefaultContent);
    if (!d) return;
    mq::GameDirectory folder(mq::WebGameFolder), content(DefaultContent);
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;  // ".", "..", the content tool's own records
        if (folder.find(name)) continue;
        std::vector<std::uint8_t> data;
        if (content.read(name, data) != mq::FileStatus::Ok || folder.write(name, data) != mq::FileStatus::Ok) {
            std::fprintf(stderr, "mazequiz: cannot put %s into the game folder: %s %s\n", name.c_str(),
                         content.problem().c_str(), folder.problem().c_str());
            continue;
        }
        mq_default_file_added(name.c_str());
    }
    ::closedir(d);
}

// The game started by the page itself (?start=game): with a play log in
// logs/, as the menu's Play gives it with the play log on. Like the game
// program started alone it keeps the game's own random start.
mq::WebSettings gameWithLog(mq::WebSettings s) {
    s.programName = "mazequiz";
    if (!mq::makeFolderIn(mq::WebGameFolder, mq::menu::LogFolder)) return s;
    std::vector<std::string> taken;
    std::string why;
    mq::listRegularFiles(std::string(mq::WebGameFolder) + "/" + mq::menu::LogFolder, taken, why);
    // A name no other tab of the site takes (they may start in the same second).
    const mq::DateTime now = mq::systemDateTime();
    for (int attempt = 0; attempt < 20; ++attempt) {
        s.logFile = mq::menu::logFileName(now, "", taken);
        if (mq::claimNewFile(s.logFile)) break;
        taken.push_back(s.logFile.substr(s.logFile.find('/') + 1));
    }
    return s;
}

}  // namespace

// The values the page shares with the program (the game folder, the key
// actions, the modifier bits); the page asks for them before main starts,
// so the string is built at the first call, not by a static constructor.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mq_web_page_values() {
    static const std::string values = mq::webPageValues(mq::WebGameFolder);
    return values.c_str();
}

// A data file the page is about to load, read as the game reads it: "" when
// the game takes it (or it is no data file), else the game's message
// ("Bad file mode"), so the page refuses it before it can stop the game. The
// rules' table (data/content_rules.h) marks which rules are judged here.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mq_web_check_file(const char* name, const std::uint8_t* data, int size) {
    static std::string problem;
    problem.clear();
    std::string file = name;
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::map<std::string, std::string> files{{file, std::string(data, data + size)}};
    mq::content::ToolPlatform platform(files);
    auto game = std::make_unique<mq::Game>(platform);
    const bool pictureSet = file.size() == 8 && file.starts_with("set") &&
                            std::isdigit(static_cast<unsigned char>(file[3])) && file.ends_with(".dat");
    try {
        if (file == mq::BankFile) mq::loadImage(*game, file, game->bank);
        else if (file == mq::SettingsFile) mq::loadImage(*game, file, game->settingsArea);
        else if (pictureSet) mq::loadImage(*game, file, game->pictureSet);
    } catch (const mq::FatalError& e) {
        if (mq::ruleVerdict(mq::Rule::FileLoads).onLoad) problem = e.message.empty() ? "cannot be read" : e.message;
    }
    return problem.c_str();
}

int main() {
    ::umask(022);  // Emscripten starts with 0777, which would make every new file unreadable
    putLanguageTopics();
    fillGameFolder();
    mq::WebSettings settings;
    const double pace = mq_pace_ms();
    if (pace > 0 && pace <= 1000) settings.paceNanos = static_cast<std::int64_t>(pace * 1e6);
    const std::int64_t paceNanos = settings.paceNanos;
    if (mq_start_with_game()) settings = gameWithLog(settings);
    for (;;) {
        mq::WebPlatform platform(settings);
        auto game = std::make_unique<mq::Game>(platform);
        game->playerName = settings.playerName;
        game->logProblem = settings.logProblem;
        if (settings.seed) game->randomState = *settings.seed;
        const int status = settings.programName == "mazequiz" ? mq::runGameProgram(*game, platform)
                                                              : mq::runMenuProgram(*game, platform);
        game.reset();
        if (!platform.nextProgram().empty()) {
            settings = platform.nextSettings();
            continue;
        }
        // The program ended by itself: the menu starts again on a key press.
        mq_program_ended(status);
        platform.awaitKey();
        settings = mq::WebSettings{};
        settings.paceNanos = paceNanos;
    }
}
