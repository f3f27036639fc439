// mazequiz-class: the administrator's command for a class folder shared by a
// teacher and her pupils. "make" gives a folder the layout where pupils
// write only their scores and their own play logs; "check" says in plain
// words what in a folder lets one account harm another.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/class_folder.h"
#include "programs/program_options.h"

namespace {

// Shown whole only for --help, on standard output. A wrong command line gets a one-line reason and
// a pointer to --help on standard error instead. The option names here and those tested in run()
// are kept in step by hand.
constexpr const char* Usage =
    "Usage: mazequiz-class make DIR --group GROUP --teacher ACCOUNT [--teacher-group GROUP]\n"
    "       mazequiz-class check DIR\n"
    "Makes a class folder (as root) where the teacher owns the folder and her files, the class's\n"
    "group reads them, the pupils write only the score table (his.txt, under its lock) and add\n"
    "their own play logs to logs/, which only the teacher reads (and each pupil his own); or\n"
    "checks a folder and says what in it is unsafe. An existing folder keeps its files.\n"
    "  --group GROUP         (make) the class's group: the pupils\n"
    "  --teacher ACCOUNT     (make) the teacher's account\n"
    "  --teacher-group GROUP (make) the play logs' group, one only the teacher is in\n"
    "                        (default: her primary group)\n"
    "  --help                show this help\n"
    "  --version             show the version\n";

// getgrgid() gives null for a number without an entry, and the number as text then takes the
// name's place. The name is copied into the returned string because the C library may reuse its
// record at the next lookup.
std::string nameOfGroup(gid_t gid) {
    if (const group* g = ::getgrgid(gid); g && g->gr_name) return g->gr_name;
    return std::to_string(gid);
}

// The same for accounts: the name if the system knows one, else the number as text.
std::string nameOfAccount(uid_t uid) {
    if (const passwd* p = ::getpwuid(uid); p && p->pw_name) return p->pw_name;
    return std::to_string(uid);
}

// The problems of DIR on standard output; 0 for a safe folder, 1 otherwise.
int check(const std::string& dir) {
    // An empty list is the sign of a safe folder. make ends with this check too, so its exit
    // status also depends on the list.
    const std::vector<std::string> problems = mq::classFolderProblems(dir);
    if (problems.empty()) {
        std::cout << dir << ": safe: pupils write only the score table and their own play logs\n";
        return 0;
    }
    for (const std::string& p : problems) std::cout << dir << ": " << p << "\n";
    struct stat st {};
    // The suggested command is filled in from the folder's present group and owner. When stat()
    // fails, the capital words stay for the administrator to replace.
    std::string group = "GROUP", teacher = "TEACHER";
    if (::stat(dir.c_str(), &st) == 0) {
        group = nameOfGroup(st.st_gid);
        // Root as owner tells nothing about who the teacher is, so TEACHER stays in the
        // suggestion.
        if (st.st_uid != 0) teacher = nameOfAccount(st.st_uid);
    }
    std::cout << "To make it safe, as root: mazequiz-class make " << dir << " --group " << group << " --teacher "
              << teacher << "\n";
    return 1;
}

// The arguments read the way of GNU programs: options anywhere, as
// --name=value or --name value, "--" ending them.
int run(const std::vector<std::string>& args) {
    // Gives 2 for a wrong command line, apart from the 1 of an unsafe folder or a failed make.
    // Callers write "return usage(...)" so that nothing is done after the message.
    auto usage = [](const std::string& why) {
        std::cerr << "mazequiz-class: " << why << "\n"
                  << "Try 'mazequiz-class --help'.\n";
        return 2;
    };
    std::vector<std::string> operands;
    std::string group, teacher, teacherGroup;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        mq::CommandWord word = mq::commandWord(args[i], optionsEnded);
        if (word.operand) {
            operands.push_back(word.name);
            continue;
        }
        if (word.name.empty()) continue;  // the "--"
        const std::string& a = word.name;
        // A reference into word, so a value taken from the next argument ends up where one written
        // after "=" already is, and both pass the same test below.
        std::optional<std::string>& value = word.value;
        // Acts at once, without looking at the arguments after it. With a value, as in --help=x,
        // it falls through to the unknown options.
        if ((a == "--help" || a == "--version") && !value) {
            std::cout << (a == "--help" ? std::string(Usage) : mq::versionText("mazequiz-class"));
            return 0;
        }
        if (a != "--group" && a != "--teacher" && a != "--teacher-group")
            return usage("unknown option '" + args[i] + "'");
        // For "--group pupils" the value is still absent, and ++i takes "pupils" so that the loop
        // does not meet it again as an operand. "--group=pupils" leaves i alone.
        if (!value && i + 1 < args.size()) value = args[++i];
        // Since an empty value is refused, an empty group, teacher or teacherGroup further down
        // means that the option was not given. Of an option given twice the last value counts.
        if (!value || value->empty()) return usage(a + " needs a value");
        (a == "--group" ? group : a == "--teacher" ? teacher : teacherGroup) = *value;
    }
    if (operands.empty()) return usage("a command is missing: make or check");
    const std::string& command = operands[0];
    if (command != "make" && command != "check") return usage("unknown command '" + command + "'");
    if (operands.size() < 2) return usage(command + " takes DIR");
    if (operands.size() > 2) return usage("extra operand '" + operands[2] + "'");
    const std::string& dir = operands[1];
    if (command == "check") {
        // Picks the first option given, for the message only; the name means nothing unless the
        // next test finds one of the three set.
        const char* option = !group.empty() ? "--group" : !teacher.empty() ? "--teacher" : "--teacher-group";
        if (!group.empty() || !teacher.empty() || !teacherGroup.empty())
            return usage(std::string(option) + " is not an option of check");
        return check(dir);
    }
    // teacherGroup may stay empty here: it is passed on as it is, and the usage text names the
    // default.
    if (group.empty() || teacher.empty()) return usage("make needs --group and --teacher");
    // makeClassFolder() answers with the reason for a failure, and with an empty string when the
    // folder was made.
    if (const std::string why = mq::makeClassFolder(dir, group, teacher, teacherGroup); !why.empty()) {
        std::cerr << "mazequiz-class: " << why << "\n";
        return 1;
    }
    std::cout << dir << ": made for the teacher " << teacher << " and the group " << group << "\n";
    // The finished folder is judged by the same rules as any other, so make can print that it was
    // made and still end with 1.
    return check(dir);
}

}  // namespace

// The program's own name is dropped, so args[0] in run() is already the first word the user typed.
int main(int argc, char** argv) {
    return mq::checkedExit("mazequiz-class", run(std::vector<std::string>(argv + 1, argv + argc)));
}
