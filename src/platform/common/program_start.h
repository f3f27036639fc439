// Whether the system can start a program file, asked before the game hands
// over to it, while the game can still show why not.
#pragma once

#include <string>

namespace mq {

// "" when the file at `path` is one the system would start: it may be run and
// is an executable of this machine or a script whose interpreter may be run.
// Otherwise the system's reason, after the file's name ("utility: Exec format
// error"). A program that passes can still fail to start for want of memory
// or a library; the caller's own start then reports that.
std::string programStartProblem(const std::string& path);

// The program `name` ("UTILITY.EXE": the file utility.exe or utility, any
// letter case) installed in `programsFolder`, if the system would start it;
// otherwise "" and the reason in `why` ("utility: not installed in DIR",
// "utility: Exec format error").
std::string startableProgram(const std::string& programsFolder, const std::string& name, std::string& why);

}  // namespace mq
