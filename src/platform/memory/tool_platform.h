// A platform for the content tool: files come from memory, everything else
// is silent and does nothing. The tool draws and loads with the game's own
// code through it, and the browser checks the files a teacher loads with it.
#pragma once

#include <map>
#include <string>

#include "platform/game_platform.h"

namespace mq::content {

class ToolPlatform : public GamePlatform {
public:
    explicit ToolPlatform(const std::map<std::string, std::string>& files) : files_(files) {}
    void attachScreen(const ScreenState*) override {}
    std::string readKey() override { return ""; }
    void sampleStick(int&, int&) override {}
    bool buttonDown(int) override { return false; }
    ClockReading timeOfDay() override { return {}; }
    void wait(std::int64_t) override {}
    std::int64_t paceNanos() const override { return 5'000'000; }
    double elapsedSeconds() override { return 0; }
    void soundStep(int, int, bool) override {}
    void soundStop() override {}
    FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) override {
        auto it = files_.find(name);
        if (it == files_.end()) return FileStatus::NotFound;
        out.assign(it->second.begin(), it->second.end());
        return FileStatus::Ok;
    }
    FileStatus writeFile(const std::string&, const std::vector<std::uint8_t>&) override {
        return FileStatus::CannotCreate;
    }
    bool programExists(const std::string&) override { return false; }
    void chainWith(const std::string&, const std::vector<std::string>&) override { throw ProgramExitRequest{}; }
    void playLog(const std::string&) override {}
    void fatalShown() override {}
    struct ProgramExitRequest {};

private:
    const std::map<std::string, std::string>& files_;
};

}  // namespace mq::content
