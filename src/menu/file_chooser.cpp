// The file chooser: places, then folders and files.
#include "menu/file_chooser.h"

#include <algorithm>
#include <cctype>

#include "data/editor_text.h"
#include "menu/list_screen.h"
#include "menu/menu_text.h"
#include "platform/menu_platform.h"

namespace mq::menu {

namespace {

// The chooser's own texts.
constexpr const char* PlacesHelp = N_("Arrows: choose  Enter: open  Esc: back");
// N_ only marks the text for translation; trCp437 translates it where it is shown.
constexpr const char* FolderHelp = N_("Arrows: choose  Enter: take  Esc: back");
constexpr const char* UpLine = N_(".. (the folder above)");
constexpr const char* NoPlaces = N_("There are no folders to choose from");
constexpr const char* Unlistable = N_("This folder cannot be read");

std::string placeName(FolderKind kind) {
    switch (kind) {
        case FolderKind::Documents: return trCp437("Documents");
        case FolderKind::Pictures: return trCp437("Pictures");
        case FolderKind::Downloads: return trCp437("Downloads");
        case FolderKind::Desktop: return trCp437("Desktop");
        case FolderKind::Home: return trCp437("Home folder");
        case FolderKind::Game: return trCp437("Game folder");
    }
    // Reached only by a value that is none of the kinds above.
    return "";
}

// The endings are joined by spaces: ".csv" and ".txt" give "(no .csv .txt files here)".
std::string noFilesLine(const std::vector<std::string>& endings) {
    std::string kinds;
    for (const std::string& e : endings) kinds += (kinds.empty() ? "" : " ") + e;
    return trCp437Fill("(no {1} files here)", {kinds});
}

constexpr unsigned char CutAtEnd = 175;    // »
constexpr unsigned char CutAtStart = 174;  // «

bool endsWithAny(const std::string& name, const std::vector<std::string>& endings) {
    auto lower = [](std::string s) {
        // The cast to unsigned char matters: bytes of UTF-8 letters beyond ASCII can be negative
        // as char, which tolower must not be given.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string n = lower(name);
    return std::any_of(endings.begin(), endings.end(), [&](const std::string& e) { return n.ends_with(lower(e)); });
}

// "/home/a" gives "/home"; "/home" and a path with no slash give "/". A path ending in a slash
// would only lose that slash.
std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

// The root already ends in a slash, so "/" and "home" give "/home", not "//home". browse compares
// paths as text and needs this one form.
std::string joined(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// The whole name of the chosen line on the status rows when its line cuts it.
void tellWhole(MenuKit& ui, const std::vector<std::string>& wholeNames, const ListView& view, std::size_t width) {
    // A message already on the status rows, such as an unreadable folder, goes first. The
    // selection is checked too, since it may not fit the list just built.
    if (!ui.status().empty() || view.selected < 0 || view.selected >= static_cast<int>(wholeNames.size())) return;
    const std::string& whole = wholeNames[static_cast<std::size_t>(view.selected)];
    // The length is counted in screen characters, not bytes: "ä" is two bytes of UTF-8 but one
    // character here. The text is cut to what two status rows hold.
    if (shownName(whole, SIZE_MAX).size() > width) ui.setStatus(shownName(whole, 2 * (LastColumn - 1)));
}

// One folder and the folders below it. Returns the chosen file's path, or
// nothing when Esc went back to the places. With no `endings` a folder is
// chosen: its first line takes the folder shown, and no file is listed.
std::optional<std::string> browse(MenuKit& ui, std::string folder, const std::vector<std::string>& endings) {
    // An empty list of endings is the switch between choosing a folder and choosing a file.
    const bool forFolder = endings.empty();
    MenuPlatform& p = ui.platform();
    constexpr std::size_t Width = LastColumn - 2;
    ListView view;
    for (;;) {
        std::vector<FolderEntry> entries;
        // A folder that cannot be read does not end the browsing: the line for the folder above is
        // still offered.
        if (!p.listUserFolder(folder, entries)) ui.setStatus(trCp437(Unlistable));
        std::vector<ListItem> items;
        std::vector<std::string> whole;
        std::optional<std::string> chosen;
        std::optional<std::string> next;
        if (forFolder) {
            items.push_back({trCp437("[ Choose this folder ]"), onEnter([&] { chosen = folder; })});
            // Lines without a name to tell get an empty string, so that `whole` and `items` keep
            // the same indexes for tellWhole.
            whole.push_back("");
        }
        if (folder != "/") {
            items.push_back({trCp437(UpLine), onEnter([&] { next = parentOf(folder); })});
            whole.push_back("");
        }
        // Starts true when a folder is wanted, so the line about missing files never shows there.
        bool anyFile = forFolder;
        for (const FolderEntry& e : entries) {
            if (!e.isFolder && (forFolder || !endsWithAny(e.name, endings))) continue;
            anyFile = anyFile || !e.isFolder;
            const std::string path = joined(folder, e.name);
            // `path` and `isFolder` are copied because they end with this turn of the loop, while
            // the action runs later. A folder sets `next`, a file sets `chosen`.
            items.push_back({shownName(e.isFolder ? e.name + "/" : e.name, Width),
                             onEnter([&, path, isFolder = e.isFolder] { (isFolder ? next : chosen) = path; })});
            whole.push_back(e.isFolder ? e.name + "/" : e.name);
        }
        if (!anyFile) {
            items.push_back({noFilesLine(endings)});
            whole.push_back("");
        }
        tellWhole(ui, whole, view, Width);
        const std::string k = listKey(ui, shownName(folder, LastColumn, true), trCp437(FolderHelp), items, view);
        // Esc leaves from any depth straight to the places, not to the folder above.
        if (k == KeyEsc) return std::nullopt;
        actOn(items, view, k);
        if (chosen) return chosen;
        if (next) {
            // Back up to a folder: its line chosen again.
            const std::string from = folder;
            folder = *next;
            view = {};
            // True on the way up: from "/home/a/x" to "/home/a" the parent matches. On the way
            // down it does not, and the new list starts with a fresh view.
            if (parentOf(from) == folder) {
                std::vector<FolderEntry> above;
                p.listUserFolder(folder, above);
                const std::string name = fileNameOf(from);
                // The folder's index is moved by the lines put before the entries: index 2 below
                // the root becomes 3, or 4 when a folder is being chosen. This counts on folders
                // being listed ahead of files, since files may be left out of the items.
                for (std::size_t i = 0; i < above.size(); ++i)
                    if (above[i].isFolder && above[i].name == name)
                        view.selected = static_cast<int>(i) + (folder != "/") + forFolder;
            }
        }
    }
}

}  // namespace

std::string shownName(const std::string& utf8, std::size_t width, bool fromLeft) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8(utf8, i);
        // A byte that does not decode has length 0; it becomes one '?' and is stepped over singly,
        // so the loop always moves on.
        const int b = c.length == 0 ? 0 : gameByteFor(c.code);
        out += b != 0 ? static_cast<char>(b) : '?';
        i += c.length == 0 ? 1 : c.length;
    }
    if (out.size() <= width) return out;
    // Without this, `width - 1` below would wrap round to a huge number.
    if (width == 0) return "";
    // The marker takes one of the `width` places: "/home/a/Music" at width 8 keeps its last 7
    // characters and becomes "«a/Music".
    if (fromLeft) return static_cast<char>(CutAtStart) + out.substr(out.size() - (width - 1));
    return out.substr(0, width - 1) + static_cast<char>(CutAtEnd);
}

// A path without a slash comes back whole, one ending in a slash gives "".
std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The empty list of endings is what makes browse offer folders instead of files.
std::optional<std::string> chooseFolder(MenuKit& ui, const std::string& heading) { return chooseFile(ui, heading, {}); }

std::optional<std::string> chooseFile(MenuKit& ui, const std::string& heading,
                                      const std::vector<std::string>& endings) {
    MenuPlatform& p = ui.platform();
    const std::vector<UserFolder> places = p.userFolders();
    if (places.empty()) {
        ui.setStatus(trCp437(NoPlaces));
        return std::nullopt;
    }
    constexpr std::size_t PathWidth = LastColumn - 2 - LabelWidth;
    ListView view;
    // Esc inside browse brings no path, so the loop shows the places again with the same line
    // chosen; Esc here gives up the choice.
    for (;;) {
        std::vector<ListItem> items;
        std::vector<std::string> whole;
        std::optional<std::string> opened;
        for (const UserFolder& f : places) {
            items.push_back({line(placeName(f.kind), shownName(f.path, PathWidth, true)),
                             onEnter([&opened, path = f.path] { opened = path; })});
            whole.push_back(f.path);
        }
        tellWhole(ui, whole, view, PathWidth);
        const std::string k = listKey(ui, heading, trCp437(PlacesHelp), items, view);
        if (k == KeyEsc) return std::nullopt;
        actOn(items, view, k);
        if (opened)
            if (auto file = browse(ui, *opened, endings)) return file;
    }
}

}  // namespace mq::menu
