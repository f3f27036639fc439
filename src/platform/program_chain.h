// Starting another program in the game's place.
#pragma once

#include <string>
#include <vector>

namespace mq {

class ProgramChain {
public:
    virtual ~ProgramChain() = default;

    // Does the program file exist (the name already carries its extension),
    // and start it. chain() does not return normally: it replaces the process
    // or throws ProgramExit, or, while the game can still show it,
    // UnstartableProgram when the system cannot start the file.
    virtual bool programExists(const std::string& name) = 0;
    void chain(const std::string& name) { chainWith(name, {}); }
    // The same with command-line arguments for the program (the menu's Play
    // passes the game its play log). A back end that cannot pass arguments
    // starts the program without them.
    virtual void chainWith(const std::string& name, const std::vector<std::string>& arguments) = 0;
};

}  // namespace mq
