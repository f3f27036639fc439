// Which built files may replace what a game folder holds: the files players
// and teachers change (the high scores, the settings, titles and word lists
// edited in the menu) are kept when they differ from what the last build
// wrote there, unless the build is told to reset them.
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "content/content.h"

namespace mq::content {

namespace {

// FNV-1a: enough to tell a changed file from the one a build wrote.
std::string checksum(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool isPlayerFile(const std::string& name) {
    if (name == "his.txt" || name == "parms.dat" || name == "titles.txt") return true;
    return name.size() == 10 && name.starts_with("title") && name[5] >= '0' && name[5] <= '7' && name.ends_with(".txt");
}

}  // namespace

BuildPlan planBuild(const std::string& gameDir, const std::map<std::string, std::string>& files, bool reset) {
    std::map<std::string, std::string> recorded;
    if (auto text = readFileNoCase(gameDir, BuildRecordName)) {
        std::istringstream in(*text);
        std::string name, sum;
        while (in >> name >> sum) recorded[name] = sum;
    }
    BuildPlan plan;
    std::ostringstream record;
    for (const auto& [name, bytes] : files) {
        std::string sum = checksum(bytes);
        if (!reset && isPlayerFile(name)) {
            auto old = readFileNoCase(gameDir, name);
            auto was = recorded.find(name);
            const bool asBuilt = !old || *old == bytes || (was != recorded.end() && was->second == checksum(*old));
            if (!asBuilt) {
                plan.kept.push_back(name);
                // Still not the build's: the next build keeps it too.
                if (was == recorded.end()) continue;
                sum = was->second;
            }
        }
        record << name << ' ' << sum << '\n';
    }
    plan.record = record.str();
    return plan;
}

}  // namespace mq::content
