#pragma once
// The loop of a windowed run: SDL's events become the engine's input, each pass ticks the engine
// by the real time gone and draws the frame when it shows something new (engine/platform/
// FramePacer), then sleeps until the next pass is due or an event comes. Headless runs step
// the engine themselves, in virtual time.
#include <functional>
#include <string>

namespace engine {

class Engine;
class Graphics;

struct PlatformLoopOptions {
    // Stop once game time reaches this many seconds; 0 = run until the player quits.
    double stopAtSeconds = 0.0;
    // Called once, right after the first frame has been presented; returning true ends the run.
    std::function<bool()> firstFramePresented;
};

class PlatformLoop {
public:
    // Runs until the window is closed, the engine asks to quit or the options say so, then
    // pauses the application (as a phone does when the game leaves the screen).
    static void Run(Engine& engine, Graphics& graphics, const PlatformLoopOptions& options = {});

    // Takes every waiting SDL event: quitting, going to the background and back (on the desktop
    // also the window losing focus or being minimised, and regaining it), the left mouse
    // button and fingers as pointer events on the logical screen, Escape and Back as the back
    // key. Sets `quit` when the window is closed.
    static void PollEvents(Engine& engine, Graphics& graphics, bool& quit);

    // A message box for a player who started the game from a launcher and sees no terminal.
    static void ShowError(const std::string& title, const std::string& message);
};

}  // namespace engine
