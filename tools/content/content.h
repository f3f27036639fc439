// The content tool: reads the readable sources of the game's data files,
// builds the data files, checks a game directory against every rule the
// game's logic puts on its content, and turns data files and PNG pictures
// back into sources.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/limits.h"
#include "data/picture_import.h"
#include "game/game.h"

namespace mq::content {

// A picture or figure as colour numbers 0..3, row-major.
struct Art {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The Sprite block of an art, and the art of a Sprite block (empty when the
// block does not fit its place).
std::vector<std::uint8_t> spriteBlock(const Art& art);
std::optional<Art> blockArt(std::span<const std::uint8_t> place);

// Character art: one character per colour number.
constexpr char ArtChars[4] = {'.', 'o', 'x', '#'};
int artColour(char c);  // -1 for a character that is no colour

// One problem found by build or check: "file: item: place: message".
struct Problem {
    std::string file, item, place, message;
    bool warning = false;
};
std::string describe(const Problem& p);

// The names of the sprite entries of "mz.dat" in bank order, with their offsets
// and place sizes.
struct Entry {
    std::string name;
    int offset;
    int place;
};
const std::vector<Entry>& bankEntries();

// The parsed sources of content/.
struct Sources {
    std::array<std::array<std::string, 19>, 9> mazes;  // '#' wall, '.' floor
    std::map<std::string, Art> sprites;
    std::map<int, Art> pictures;  // picture number -> art (already scaled)
    GameSettings settings;
    std::map<std::string, std::string> textFiles;  // file name -> bytes as the game reads them
    // Where each figure ("chaser") and picture ("picture 7") was defined: "line 12".
    std::map<std::string, std::string> places;
    std::string placeOf(const std::string& what) const {
        auto it = places.find(what);
        return it == places.end() ? "" : it->second;
    }
};

// Reading the sources; problems go to `problems` (the result is then partial).
Sources readSources(const std::string& dir, std::vector<Problem>& problems);

// The pictures*.txt of a folder alone, and whether the folder holds no other
// sources (a build of it changes only the set files).
void readPictureSources(const std::string& dir, Sources& s, std::vector<Problem>& problems);
bool onlyPictureSources(const std::string& dir);
// The Sprite block of picture n, or nothing after a problem (too large).
std::optional<std::vector<std::uint8_t>> pictureSourceBlock(const Sources& s, int n, const Art& art,
                                                            std::vector<Problem>& problems);
// The picture set files of the sources' pictures.
std::map<std::string, std::string> buildPictureSets(const Sources& s, std::vector<Problem>& problems);

// The data files built from the sources: file name -> bytes.
std::map<std::string, std::string> buildFiles(const Sources& s, std::vector<Problem>& problems);

// Every rule of a game directory's content; also warnings.
std::vector<Problem> checkDirectory(const std::string& dir);
// The rules for data already in memory (file name -> bytes).
std::vector<Problem> checkFiles(const std::map<std::string, std::string>& files);

// Sources text of a data file ("mz.dat", "set<n>.dat", "parms.dat"): source file name -> text.
std::map<std::string, std::string> exportFile(const std::string& name, const std::string& bytes,
                                              std::vector<Problem>& problems);

// PNG and JPEG pictures.
struct ImportOptions {
    int palette = 1, background = 0;  // colours the picture is matched against
    int maxWidth = MaxPictureWidth, maxHeight = MaxPictureHeight;
    PictureBackground choice = PictureBackground::Automatic;  // the picture's own background
};
bool importPng(const std::string& png, const ImportOptions& options, Art& out, std::string& error);
bool writePng(const std::string& path, const Art& art, int background, int palette, int scale, std::string& error);
// The level screen of maze m (0..8) with its figures, for a look at it.
Art renderMaze(const std::string& mzBytes, int maze, const std::string& title = "");
Art renderFigures(const std::string& mzBytes);

// Pictures into a game folder's set files, the other places of each set kept:
// every picture of a folder that holds only pictures*.txt, or one PNG or
// JPEG picture into place `place` (0..5) of set `set`, matched to the colours
// of the folder's settings. Exit status 0 when all were written.
int buildPictures(const std::string& src, const std::string& gameDir);
int addPicture(const std::string& picture, const std::string& gameDir, int set, int place, PictureBackground choice);
// "auto", "screen", "1", "3", "drawn".
std::optional<PictureBackground> pictureBackgroundNamed(const std::string& name);

// Word lists and titles.txt saved by a text editor, converted in place (the
// old file kept as NAME.bak); exit status 0 when all are in the game's form.
// With `fromWindows1252` the files are taken as an ANSI editor's Windows-1252.
int convertEditorFiles(const std::vector<std::string>& paths, bool fromWindows1252 = false);
// Pairs from a CSV or tab-separated file in place of topic `topic`'s entries
// in GAME_DIR (header: -1 guess, 0 none, 1 the first line is one).
// A file that looks saved in Windows-1252 (Excel's CSV) is read as that with
// `fromWindows1252`, else refused with that advice.
int importPairsIntoTopic(const std::string& pairsFile, const std::string& gameDir, int topic, int header,
                         bool fromWindows1252 = false);

// A file or folder that exists but cannot be read: the tool stops with its
// path and the system's reason ("content/mazes.txt: Permission denied"),
// never taking it for a missing one.
struct ReadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Files of a directory, names matched whatever their letter case; nothing
// when there is none; ReadFailure when the file or the folder cannot be read.
std::optional<std::string> readFileNoCase(const std::string& dir, const std::string& name);
// The regular files of a folder, sorted; ReadFailure when it cannot be listed.
std::vector<std::string> folderFiles(const std::string& dir);
// Replaces the file atomically; false with the reason in `error`.
bool writeFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// The lines of a text, LF or CR LF ends; a last line without an end counts.
std::vector<std::string> textLines(const std::string& text);
// "" when `path` is a regular file to read, else why not ("not a regular
// file": a FIFO would block the tool for ever).
std::string inputProblem(const std::string& path);

// The build's record in a game folder: each file it wrote with a checksum,
// so a later build can tell a file that the menu or the game changed since.
inline constexpr const char* BuildRecordName = ".mazequiz-build";
struct BuildPlan {
    std::vector<std::string> kept;  // player files left as they are
    std::string record;             // the new record's text
};
// What a build into `gameDir` replaces: everything with `reset`; otherwise
// every file but "his.txt", "parms.dat", "titles.txt" and the word lists
// that differ from what the last build wrote there.
BuildPlan planBuild(const std::string& gameDir, const std::map<std::string, std::string>& files, bool reset);

}  // namespace mq::content
