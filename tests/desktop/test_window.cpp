// The desktop window under a real (virtual) X server: what the window system
// shows is the screen scaled, pixel for pixel, after sprites move, the colours
// change and the window is resized; odd displays and window requests; a wait
// for input that a key from the window system ends; X errors at closing.
#include <SDL.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "devices/screen.h"
#include "devices/strings_clock_random.h"
#include "game/game.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_platform.h"
#include "platform/desktop/sdl_present.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "x11_capture.h"

namespace mq {
namespace {

// The colour number a window pixel of a w x h window must show, by the plain rule:
// the picture at 4:3, centred, each pixel the nearest screen pixel, the rest background.
int expectedColour(const ScreenState& s, int w, int h, int x, int y) {
    const int dw = std::min(w, h * 4 / 3), dh = dw * 3 / 4;
    const int left = (w - dw) / 2, top = (h - dh) / 2;
    if (x < left || x >= left + dw || y < top || y >= top + dh) return 0;
    const int sx = std::min(ScreenWidth - 1, (2 * (x - left) + 1) * ScreenWidth / (2 * dw));
    const int sy = std::min(ScreenHeight - 1, (2 * (y - top) + 1) * ScreenHeight / (2 * dh));
    return s.pixels[sy * ScreenWidth + sx];
}

// Counts the pixels of `width` x `height` that differ from the scaled screen;
// `rgbAt` reads the pixel shown.
template <class F>
long countWrong(const ScreenState& s, int width, int height, F rgbAt, std::string& first) {
    long wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t want = displayColor(s, expectedColour(s, width, height, x, y));
            std::uint32_t got = rgbAt(x, y) & 0xFFFFFF;
            if (got != want && wrong++ == 0) {
                std::ostringstream o;
                o << "first at (" << x << ", " << y << "): " << std::hex << got << " instead of " << want;
                first = o.str();
            }
        }
    return wrong;
}

std::vector<std::uint8_t> chaser() {
    return test::makeSprite(16, 13, [](int x, int y) { return (x + y) % 4 == 0 ? 0 : 1 + (x * y) % 3; });
}

// ------------------------------------------------- the picture on its own --

TEST(WindowPicture, ChangedBandsKeepTheSurfaceEqualToTheScaledScreen) {
    test::TestPlatform tp;
    Game g(tp);
    setGraphicsMode(g);
    setColors(g, 1, 1);
    WindowPicture picture;
    auto check = [&](SDL_Surface* surface, const char* when) {
        std::string first;
        auto at = [&](int x, int y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
            Uint8 r, gg, b;
            SDL_GetRGB(row[x], surface->format, &r, &gg, &b);
            return std::uint32_t(r) << 16 | std::uint32_t(gg) << 8 | b;
        };
        EXPECT_EQ(countWrong(g.screen, surface->w, surface->h, at, first), 0) << when << ": " << first;
    };
    const auto sprite = chaser();
    for (auto [w, h] : {std::pair{960, 720}, {333, 251}, {1000, 500}, {400, 900}}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr);
        picture.update(surface, g.screen, false);
        check(surface, "new surface");
        // Sprites moving about as chasers do: xor away, xor at the next place.
        for (int step = 0; step < 40; ++step) {
            int x = 20 + step * 7 % 280, y = 30 + step * 13 % 150;
            putSprite(g, x, y, sprite, PutAction::Xor);
            if (step % 3 == 0) fillBox(g, 300 - step, 5, 305 - step, 8, step % 4);
            const auto& rects = picture.update(surface, g.screen, false);
            EXPECT_FALSE(rects.empty());
            for (const auto& r : rects) EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h);
            if (step % 5 == 0) putSprite(g, x, y, sprite, PutAction::Xor);
        }
        check(surface, "after sprites");
        // Single pixels where a row's comparison starts and ends a word and a
        // block of rows: the corners, either side of a word's edge, the rows
        // either side of a block's edge; and two far apart on one row.
        for (auto [x1, y1, x2, y2] : {std::array{0, 0, 319, 199}, {319, 0, 0, 199}, {7, 7, 8, 8}, {15, 16, 16, 15},
                                      {0, 100, 319, 100}, {160, 191, 160, 192}}) {
            fillBox(g, x1, y1, x1, y1, (pointColor(g, x1, y1) + 1) % 4);
            fillBox(g, x2, y2, x2, y2, (pointColor(g, x2, y2) + 2) % 4);
            EXPECT_FALSE(picture.update(surface, g.screen, false).empty());
            check(surface, "after single pixels");
        }
        EXPECT_TRUE(picture.update(surface, g.screen, false).empty()) << "nothing changed, nothing to send";
        setColors(g, 9, 0);  // another background and palette: every pixel changes colour
        picture.update(surface, g.screen, false);
        check(surface, "after a colour change");
        SDL_FreeSurface(surface);
    }
}

// -------------------------------------------- the speaker without a device --

// The wall clock times the steps: a step that waits for the playing one to end
// sleeps that time in one piece, not in a wake-up every few milliseconds.
TEST(SpeakerWithoutDevice, AStepWaitsForThePlayingOneInOneSleep) {
    std::vector<std::int64_t> sleeps;
    SdlSpeaker speaker([&](std::int64_t ns) {
        sleeps.push_back(ns);
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    });
    speaker.step(440, 20, false);  // 20 units: 34 ms
    speaker.step(0, 1, false);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_GT(sleeps[0], 30'000'000);
    EXPECT_LE(sleeps[0], 35'000'000);
}

// A machine without a sound card leaves ALSA and sndio out, whose failing
// opens print lines of their own, and never picks the file or silent driver;
// a playback device (not a capture device or a mixer) is a sound card.
TEST(SpeakerWithoutDevice, NoSoundCardTriesTheSoundServersAndNotAlsa) {
    EXPECT_EQ(driversWithoutSoundCard({"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"}),
              (std::vector<std::string>{"pulseaudio", "pipewire", "dsp"}));
    EXPECT_EQ(driversWithoutSoundCard({"alsa", "disk", "dummy"}), std::vector<std::string>{});
    const struct {
        std::vector<const char*> files;
        bool card;
    } folders[] = {
        {{}, false},
        {{"controlC0", "pcmC0D0c", "timer", "seq"}, false},
        {{"controlC0", "pcmC0D0c", "pcmC0D0p"}, true},
        {{"controlC1", "pcmC1D3p"}, true},
    };
    for (const auto& f : folders) {
        test::TempDir dir("mq-snd");
        std::string names;
        for (const char* name : f.files) {
            std::ofstream(dir.path + "/" + name).put('\0');
            names += std::string(name) + " ";
        }
        EXPECT_EQ(alsaPlaybackIn(dir.path), f.card) << names;
    }
    EXPECT_FALSE(alsaPlaybackIn("/nonexistent/snd"));
}

// --------------------------------------------------- a real window on X11 --

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::unique_ptr<SdlPlatform> open(int scale, std::string* messages = nullptr, bool fullscreen = false) {
        SdlSettings s;
        s.directory = ::testing::TempDir();
        s.scale = scale;
        s.fullscreen = fullscreen;
        std::ostringstream err;
        auto p = SdlPlatform::create(s, err);
        if (messages) *messages = err.str();
        if (!p) std::cerr << "the window did not open: " << err.str();
        return p;
    }
    static void settle(SdlPlatform& p) {
        for (int i = 0; i < 5; ++i) p.wait(20'000'000);
    }
    // What the X server shows in the window, against the scaled screen.
    static void expectShown(SdlPlatform& p, const ScreenState& s, const char* when) {
        int w = 0, h = 0;
        const std::vector<std::uint32_t> shown = test::shownPixels(p.window(), w, h);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(w) * h) << "the window cannot be read";
        std::string first;
        long wrong = countWrong(
            s, w, h, [&](int x, int y) { return shown[static_cast<std::size_t>(y) * w + x]; }, first);
        EXPECT_EQ(wrong, 0) << when << " (" << w << " x " << h << "): " << first;
    }
};

TEST_F(DesktopWindow, ShowsTheScreenAfterSpritesColoursAndResizes) {
    auto p = open(2);
    ASSERT_NE(p, nullptr);
    // Through the X server's shared memory where it offers it (Xvfb does unless
    // started without MIT-SHM, as the second run of these tests is), else as plain images.
    EXPECT_EQ(p->sharedMemoryPicture(), std::getenv("MQ_TEST_NO_SHM") == nullptr);
    auto g = std::make_unique<Game>(*p);
    setGraphicsMode(*g);
    setColors(*g, 1, 1);
    locate(*g, 2, 3);
    printText(*g, "SCORE 120");
    settle(*p);
    expectShown(*p, g->screen, "first picture");

    const auto sprite = chaser();
    for (int step = 0; step < 60; ++step) {
        putSprite(*g, 40 + step * 3, 60 + step % 20, sprite, PutAction::Xor);
        p->wait(2'000'000);  // many changes fall between two redraws
    }
    settle(*p);
    expectShown(*p, g->screen, "after moving sprites");

    setColors(*g, 2, 0);
    settle(*p);
    expectShown(*p, g->screen, "after a palette change");

    SDL_SetWindowSize(p->window(), 777, 500);
    settle(*p);
    expectShown(*p, g->screen, "after a resize");
    putSprite(*g, 200, 100, sprite, PutAction::Copy);
    settle(*p);
    expectShown(*p, g->screen, "after a sprite in the resized window");
    p->close();
}

TEST_F(DesktopWindow, AScaleLargerThanTheDisplayShrinksAndTheWindowLiesOnIt) {
    std::string messages;
    auto p = open(16, &messages);
    ASSERT_NE(p, nullptr);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    settle(*p);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(p->window(), &x, &y);
    SDL_GetWindowSize(p->window(), &w, &h);
    EXPECT_LE(w, usable.w);
    EXPECT_LE(h, usable.h);
    EXPECT_GE(x, usable.x);
    EXPECT_GE(y, usable.y);
    EXPECT_LE(x + w, usable.x + usable.w);
    EXPECT_LE(y + h, usable.y + usable.h);
    EXPECT_EQ(w % 320, 0) << "a whole scale";
    EXPECT_NE(messages.find("--scale 16"), std::string::npos) << messages;
    p->close();
}

void pressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
}

TEST_F(DesktopWindow, StartedInFullScreenF11GivesAWindowOfItsScaleOnTheDisplay) {
    auto p = open(2, nullptr, true);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 5; ++i) p->wait(20'000'000);
    pressF11();
    for (int i = 0; i < 5; ++i) p->wait(20'000'000);
    int x, y, w, h;
    SDL_GetWindowPosition(p->window(), &x, &y);
    SDL_GetWindowSize(p->window(), &w, &h);
    EXPECT_EQ(std::tuple(w, h), std::tuple(640, 480));
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_TRUE(x >= usable.x && y >= usable.y && x + w <= usable.x + usable.w && y + h <= usable.y + usable.h)
        << x << ", " << y;
    EXPECT_EQ(SDL_GetWindowFlags(p->window()) & SDL_WINDOW_FULLSCREEN, 0u);
    p->close();
}

TEST_F(DesktopWindow, FullScreenTwiceGivesBackTheWindowAsItWas) {
    auto p = open(2);
    ASSERT_NE(p, nullptr);
    settle(*p);
    SDL_SetWindowPosition(p->window(), 37, 45);
    SDL_SetWindowSize(p->window(), 700, 530);
    settle(*p);
    int x0, y0, w0, h0;
    SDL_GetWindowPosition(p->window(), &x0, &y0);
    SDL_GetWindowSize(p->window(), &w0, &h0);
    for (SDL_Keycode key : {SDLK_F11, SDLK_RETURN}) {
        for (int i = 0; i < 2; ++i) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = key;
            e.key.keysym.mod = key == SDLK_RETURN ? KMOD_LALT : KMOD_NONE;
            SDL_PushEvent(&e);
            settle(*p);
            if (i == 0) {
                EXPECT_NE(SDL_GetWindowFlags(p->window()) & SDL_WINDOW_FULLSCREEN, 0u) << "not full screen";
            }
        }
        int x, y, w, h;
        SDL_GetWindowPosition(p->window(), &x, &y);
        SDL_GetWindowSize(p->window(), &w, &h);
        EXPECT_EQ(std::tuple(x, y, w, h), std::tuple(x0, y0, w0, h0)) << "key " << SDL_GetKeyName(key);
        EXPECT_EQ(SDL_GetWindowFlags(p->window()) & SDL_WINDOW_FULLSCREEN, 0u);
    }
    p->close();
}

// The virtual server runs no window manager: nobody answers the full-screen
// request, yet the window must cover the display and the whole picture show,
// letterboxed, in what the server shows (not cut off at a size only SDL believes).
TEST_F(DesktopWindow, FullScreenWithoutAWindowManagerShowsTheWholePicture) {
    auto p = open(3);
    ASSERT_NE(p, nullptr);
    auto g = std::make_unique<Game>(*p);
    setGraphicsMode(*g);
    setColors(*g, 1, 1);
    fillBox(*g, 0, 0, ScreenWidth - 1, ScreenHeight - 1, 2);  // the picture's edges stand out from the border
    putSprite(*g, ScreenWidth - 16, 0, chaser(), PutAction::Copy);
    settle(*p);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    int x0, y0, w0, h0;
    ASSERT_TRUE(test::xGeometry(p->window(), x0, y0, w0, h0));
    pressF11();
    settle(*p);
    ASSERT_NE(SDL_GetWindowFlags(p->window()) & SDL_WINDOW_FULLSCREEN, 0u);
    int x, y, w, h;
    ASSERT_TRUE(test::xGeometry(p->window(), x, y, w, h));
    EXPECT_EQ(std::tuple(x, y, w, h), std::tuple(display.x, display.y, display.w, display.h)) << "the X window";
    int sw = 0, sh = 0;
    const std::vector<std::uint32_t> shown = test::shownOnDisplay(sw, sh);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(sw) * sh) << "the display cannot be read";
    ASSERT_EQ(std::tuple(sw, sh), std::tuple(display.w, display.h));
    std::string first;
    long wrong = countWrong(
        g->screen, sw, sh, [&](int px, int py) { return shown[static_cast<std::size_t>(py) * sw + px]; }, first);
    EXPECT_EQ(wrong, 0) << "the display in full screen: " << first;
    expectShown(*p, g->screen, "the window in full screen");

    pressF11();
    settle(*p);
    ASSERT_TRUE(test::xGeometry(p->window(), x, y, w, h));
    EXPECT_EQ(std::tuple(x, y, w, h), std::tuple(x0, y0, w0, h0)) << "the X window after full screen";
    expectShown(*p, g->screen, "the window after full screen");
    p->close();
}

TEST_F(DesktopWindow, AWaitForInputEndsWhenAKeyComesFromTheWindowSystem) {
    using namespace std::chrono_literals;
    auto p = open(2);
    ASSERT_NE(p, nullptr);
    settle(*p);
    const unsigned long xwindow = test::xWindowOf(p->window());
    ASSERT_NE(xwindow, 0u);
    // With nothing typed the wait ends by itself (for the stick's next look).
    p->waitForInput(10'000'000, true);
    EXPECT_EQ(p->readKey(), "");
    // Asleep until a key: one sent 50 ms into the wait ends it, well before the
    // half second that such a wait may last without one.
    std::thread sender([xwindow] {
        std::this_thread::sleep_for(50ms);
        test::sendKey(xwindow, XK_Left);
    });
    const auto start = std::chrono::steady_clock::now();
    p->waitForInput(10'000'000, false);
    const auto took = std::chrono::steady_clock::now() - start;
    sender.join();
    EXPECT_EQ(p->readKey(), std::string("\0K", 2));
    EXPECT_GE(took, 40ms) << "the wait did not sleep";
    EXPECT_LT(took, 400ms) << "the key did not end the wait";
    p->close();
}

// While it waits for an event SDL wakes itself with a message sent to its
// window over a second X connection. When the window closes just after (the
// key that ends a message, then the program), the server may take the message
// when the window is gone and answer with an error; Xlib's own handler would
// then end the program with status 1 before the next one starts. Made certain
// here: an event sent over SDL's connection to a window that no longer
// exists. Any other X error still ends the program as before.
TEST_F(DesktopWindow, AnEventSentToAClosedWindowIsNoErrorButOtherXErrorsStillAre) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        bool send;  // else a request of another kind on the closed window
        int status;
        const char* stderrPattern;
    };
    const Case cases[] = {
        {"an event sent to a closed window", true, 0, "^(mazequiz: no audio device[^\n]*\n)*$"},
        {"a closed window mapped", false, 1, "X Error of failed request: +BadWindow"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                auto p = open(1);
                if (!p) std::_Exit(2);
                if (!test::requestToAClosedWindow(p->window(), c.send)) std::_Exit(3);
                p->close();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.status), c.stderrPattern)
            << c.name;
    }
}

}  // namespace
}  // namespace mq
