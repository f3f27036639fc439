// The picture import: file, preview, place, store.
#include "menu/picture_screen.h"

#include <algorithm>
#include <optional>

#include "data/content_files.h"
#include "data/list_checks.h"
#include "data/picture_import.h"
#include "data/pictures.h"
#include "devices/screen.h"
#include "menu/file_chooser.h"
#include "menu/menu_text.h"
#include "text/utf8.h"

namespace mq::menu {

namespace {

// The screen's own texts.
constexpr const char* Heading = N_("IMPORT A PICTURE");
// N_() leaves these texts in English; each goes through trCp437() when it is drawn, so it follows
// the language in use at that moment.
constexpr const char* Help = N_("Arrows: choose, change  Enter: store");
constexpr const char* BackgroundLabel = N_("Background");
constexpr const char* SetLabel = N_("Set");
constexpr const char* PlaceLabel = N_("Place");
constexpr const char* StoreLabel = N_("Store it");
constexpr const char* OnBackground = N_("on a background");
constexpr const char* NoBackground = N_("no background");
constexpr const char* ReplacesNote = N_("(replaces a picture)");
std::string pixelsText(int w, int h) { return trCp437Fill("{1} x {2} pixels", {std::to_string(w), std::to_string(h)}); }
std::string pictureText(int n) { return trCp437Fill("(picture {1})", {std::to_string(n)}); }
std::string replaceQuestion(const std::string& where) {
    return trCp437Fill("{1} holds a picture: replace it? (Y/N)", {where});
}
std::string storedText(int n, const std::string& where) {
    return trCp437Fill("Stored as picture {1} ({2}): give it to an entry", {std::to_string(n), where});
}
std::string notStored(const std::string& why) { return trCp437Fill("Not stored: {1}", {why}); }
const std::vector<std::string> PictureEndings = {".png", ".jpg", ".jpeg"};

std::string backgroundText(PictureBackground b) {
    switch (b) {
        case PictureBackground::Automatic: return trCp437("automatic");
        case PictureBackground::Screen: return trCp437("screen colour");
        case PictureBackground::Colour1: return trCp437("colour 1");
        case PictureBackground::Colour3: return trCp437("colour 3");
        case PictureBackground::AsDrawn: return trCp437("as drawn");
    }
    return "";
}

constexpr int OptionColumn = 21;  // the options stand right of the picture
// In pixels, while OptionColumn counts text columns: column 21 begins at x = 160, which leaves the
// picture 152 pixels from x = 8.
constexpr int PictureX = 8, PictureY = 24;
// The division drops the remainder: 5461, the set whose first place is picture 32766.
constexpr int LastSet = 32767 / 6;

// Whether place n of its set holds a picture that a question can show.
bool placeTaken(Game& g, int n) {
    // Only scratch room for the check. A place that checkPicture() objects to counts as not taken,
    // so firstFreePicture() offers it and store() fills it without a question.
    std::vector<std::uint8_t> place(PicturePlaceSize);
    return checkPicture(g, n, place).empty();
}

// The first empty place: in the sets there are, else the first place of the
// first set file that does not exist yet.
int firstFreePicture(Game& g) {
    for (int set = 0; set <= LastSet; ++set) {
        Bytes file;
        // Every status but Ok ends the search, not just a missing file. With sets 0 and 1 full and
        // set 2 missing, the answer is 12. A set that exists but cannot be read is offered too,
        // and store() then refuses it with the reason.
        if (g.platform->readFile(pictureSetFileName(set), file) != FileStatus::Ok) return 6 * set;
        for (int place = 0; place < 6; ++place)
            if (!placeTaken(g, 6 * set + place)) return 6 * set + place;
    }
    // Every set is full: picture 0 is offered, and the form shows that it would replace one.
    return 0;
}

// Stores the picture as number n; the status says what happened.
bool store(MenuKit& ui, const MappedPicture& picture, int n) {
    Game& g = ui.game();
    // Six pictures to a set: number 14 is place 2 of set 2.
    const std::string name = pictureSetFileName(n / 6);
    const std::string where = trCp437Fill("{1} place {2}", {name, std::to_string(n % 6)});
    Bytes old;
    std::optional<std::string> oldFile;
    // A missing file leaves oldFile empty, and a new set is begun. Other failures must stop here:
    // going on without the old contents would write a set that has lost its other pictures.
    switch (ui.platform().readFile(name, old)) {
        case FileStatus::Ok: oldFile = std::string(old.begin(), old.end()); break;
        case FileStatus::NotFound: break;
        default:
            ui.setStatus(notStored(trCp437Fill("{1} cannot be read: {2}", {name, ui.platform().fileProblem()})));
            return false;
    }
    // No and Esc both come back as something other than 1, so either one leaves the file untouched
    // and returns to the form without a message.
    if (oldFile && placeTaken(g, n) && ui.askYesNo(replaceQuestion(where)) != 1) return false;
    std::string why;
    const auto updated = setFileWithPicture(oldFile, n, pictureBlock(picture), why);
    if (!updated) {
        ui.setStatus(notStored(name + " " + cp437FromUtf8(why)));
        return false;
    }
    // An empty text from saveFile() means success; otherwise it is the message to show.
    const std::string failed = saveFile(ui.platform(), name, Bytes(updated->begin(), updated->end()));
    if (!failed.empty()) {
        ui.setStatus(failed);
        return false;
    }
    ui.setStatus(storedText(n, where));
    return true;
}

}  // namespace

int importPicture(MenuKit& ui, const GameSettings& settings) {
    Game& g = ui.game();
    const std::optional<std::string> path = chooseFile(ui, trCp437(Heading), PictureEndings);
    if (!path) return -1;
    const std::string file = shownName(fileNameOf(*path), LastColumn - 1);
    Bytes bytes;
    RgbaPicture rgba;
    std::string error;
    if (ui.platform().readUserFile(*path, bytes) != FileStatus::Ok) {
        ui.setStatus(trCp437Fill("{1} cannot be read: {2}", {file, ui.platform().fileProblem()}));
        return -1;
    }
    if (!ui.platform().decodePicture(bytes, rgba, error)) {
        ui.setStatus(file + ": " + cp437FromUtf8(error));
        return -1;
    }
    PictureMapping mapping;
    // Values outside the range are forced into it: a background of 300 becomes 255, and of the
    // palette number only the lowest bit counts, so 3 gives palette 1.
    mapping.background = std::clamp<int>(settings.backgroundColor, 0, 255);
    mapping.palette = settings.paletteNumber & 1;
    int number = firstFreePicture(g);
    int chosen = 0;  // 0 background, 1 set, 2 place, 3 store
    // Matched again only when the background choice changes (a photo takes a moment).
    std::optional<PictureBackground> mappedWith;
    MappedPicture picture;
    for (;;) {
        // mappedWith is empty on the first pass and so differs from every choice: the picture is
        // mapped before it is first drawn. Changing the set or the place reuses the mapped
        // picture.
        if (mappedWith != mapping.choice) {
            picture = mapPicture(rgba, mapping);
            mappedWith = mapping.choice;
        }
        ui.frame(trCp437(Heading), trCp437(Help));
        // Must follow frame(), which clears the screen.
        putSprite(g, PictureX, PictureY, pictureBlock(picture), PutAction::Copy);
        // Labels and values alternate, so row r belongs to option r / 2 and the list takes up
        // screen rows 4 to 11. The empty text after the last label keeps the pairs complete.
        const std::vector<std::string> rows = {
            trCp437(BackgroundLabel), "  " + backgroundText(mapping.choice),
            trCp437(SetLabel),        "  " + pictureSetFileName(number / 6),
            trCp437(PlaceLabel),      "  " + std::to_string(number % 6) + " " + pictureText(number),
            trCp437(StoreLabel),      ""};
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const int option = static_cast<int>(r / 2);
            const bool label = r % 2 == 0;
            // The mark and the blanks are equally wide, so a label does not shift when it is
            // chosen.
            ui.put(4 + static_cast<int>(r), OptionColumn, (label && option == chosen ? "> " : "  ") + rows[r]);
        }
        ui.put(14, OptionColumn, shownName(fileNameOf(*path), LastColumn - OptionColumn + 1));
        ui.put(15, OptionColumn, pixelsText(picture.width, picture.height));
        ui.put(16, OptionColumn, trCp437(picture.backgroundFound ? OnBackground : NoBackground));
        if (placeTaken(g, number)) ui.put(18, OptionColumn, trCp437(ReplacesNote));
        const std::string k = ui.key();
        // The last message has been on the screen until this key. It is cleared before the key is
        // acted on, as store() below may set a new one that the next frame() has to show.
        ui.setStatus("");
        const int step = k == KeyLeft ? -1 : k == KeyRight ? 1 : 0;
        if (k == KeyEsc) return -1;
        // Adding 3 modulo 4 is one step back without a negative number: from 0 to 3. The set moves
        // by six and keeps the place: 14 goes right to 20, while 2 stays at 2 on the left, as the
        // sets do not wrap. The place wraps inside its set: 12 goes left to 17. Enter stores from
        // whichever option is chosen, and when nothing was stored the form stays open with its
        // choices.
        if (k == KeyUp) chosen = (chosen + 3) % 4;
        else if (k == KeyDown) chosen = (chosen + 1) % 4;
        else if (chosen == 0 && step != 0)
            mapping.choice = static_cast<PictureBackground>(
                (static_cast<int>(mapping.choice) + step + PictureBackgroundCount) % PictureBackgroundCount);
        else if (chosen == 1 && step != 0) number = std::clamp(number + 6 * step, number % 6, 6 * LastSet + number % 6);
        else if (chosen == 2 && step != 0) number = number / 6 * 6 + (number % 6 + step + 6) % 6;
        else if (k == KeyEnter && store(ui, picture, number)) return number;
    }
}

}  // namespace mq::menu
