// mq-option-docs FILE...: writes the options of the game and the menu, as
// the option table has them, into the marked blocks of manual pages (a name
// ending in a section digit) and Markdown documents, so that the documents
// say what --help says. Run it after changing the table:
//   build/mq-option-docs packaging/man/mazequiz.6 packaging/man/mazequiz-menu.6
//       docs/administrators.md HACKING.md
// Status 1 when a file cannot be read or written or holds no marked block.
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "programs/program_options.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: mq-option-docs FILE...\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            std::cerr << "mq-option-docs: cannot read " << path << "\n";
            status = 1;
            continue;
        }
        const bool page = path.size() > 2 && path[path.size() - 2] == '.' && std::isdigit(path.back());
        int blocks = 0;
        const std::string written =
            mq::withOptionsWritten(text.str(), page ? mq::OptionDocs::Roff : mq::OptionDocs::Markdown, blocks);
        if (blocks == 0) {
            std::cerr << "mq-option-docs: " << path << " has no marked block of options\n";
            status = 1;
            continue;
        }
        if (written == text.str()) continue;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!(out << written) || !out.flush()) {
            std::cerr << "mq-option-docs: cannot write " << path << "\n";
            status = 1;
            continue;
        }
        std::cout << "wrote the options into " << path << "\n";
    }
    return status;
}
