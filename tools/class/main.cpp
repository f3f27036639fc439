// mazequiz-class: the administrator's command for a class folder shared by a
// teacher and her pupils. "make" gives a folder the layout where pupils
// write only their scores and their own play logs; "check" says in plain
// words what in a folder lets one account harm another.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/host/class_folder.h"
#include "programs/program_options.h"

namespace {

constexpr const char* Usage =
    "Usage: mazequiz-class make DIR --group GROUP --teacher ACCOUNT\n"
    "       mazequiz-class check DIR\n"
    "Makes a class folder (as root) where the teacher owns the folder and her files, the class's\n"
    "group reads them, the pupils write only the score table (his.txt, under its lock) and add\n"
    "their own play logs to logs/ (sticky: no pupil can change or remove another's); or checks a\n"
    "folder and says what in it is unsafe. An existing folder keeps its files.\n"
    "  --group GROUP         (make) the class's group: the pupils and the teacher\n"
    "  --teacher ACCOUNT     (make) the teacher's account, a member of GROUP\n"
    "  --help                show this help\n"
    "  --version             show the version\n";

std::string nameOfGroup(gid_t gid) {
    if (const group* g = ::getgrgid(gid); g && g->gr_name) return g->gr_name;
    return std::to_string(gid);
}

std::string nameOfAccount(uid_t uid) {
    if (const passwd* p = ::getpwuid(uid); p && p->pw_name) return p->pw_name;
    return std::to_string(uid);
}

// The problems of DIR on standard output; 0 for a safe folder, 1 otherwise.
int check(const std::string& dir) {
    const std::vector<std::string> problems = mq::classFolderProblems(dir);
    if (problems.empty()) {
        std::cout << dir << ": safe: pupils write only the score table and their own play logs\n";
        return 0;
    }
    for (const std::string& p : problems) std::cout << dir << ": " << p << "\n";
    struct stat st {};
    std::string group = "GROUP", teacher = "TEACHER";
    if (::stat(dir.c_str(), &st) == 0) {
        group = nameOfGroup(st.st_gid);
        if (st.st_uid != 0) teacher = nameOfAccount(st.st_uid);
    }
    std::cout << "To make it safe, as root: mazequiz-class make " << dir << " --group " << group << " --teacher "
              << teacher << "\n";
    return 1;
}

int run(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << Usage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << mq::versionText("mazequiz-class");
        return 0;
    }
    auto usage = [](const std::string& why) {
        std::cerr << "mazequiz-class: " << why << "\n" << Usage;
        return 2;
    };
    if (args.size() == 2 && args[0] == "check") return check(args[1]);
    if (!args.empty() && args[0] == "make") {
        std::string dir, group, teacher;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string& a = args[i];
            if ((a == "--group" || a == "--teacher") && i + 1 < args.size()) (a == "--group" ? group : teacher) = args[++i];
            else if (a.starts_with("--group=")) group = a.substr(8);
            else if (a.starts_with("--teacher=")) teacher = a.substr(10);
            else if (dir.empty() && !a.starts_with("-")) dir = a;
            else return usage("unknown argument " + a);
        }
        if (dir.empty() || group.empty() || teacher.empty()) return usage("make needs DIR, --group and --teacher");
        if (const std::string why = mq::makeClassFolder(dir, group, teacher); !why.empty()) {
            std::cerr << "mazequiz-class: " << why << "\n";
            return 1;
        }
        std::cout << dir << ": made for the teacher " << teacher << " and the group " << group << "\n";
        return check(dir);
    }
    return usage(args.empty() ? "make or check?" : "unknown command " + args[0]);
}

}  // namespace

int main(int argc, char** argv) {
    return mq::checkedExit("mazequiz-class", run(std::vector<std::string>(argv + 1, argv + argc)));
}
