#include "engine/platform/PlatformLoop.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/DesktopNotificationService.h"

namespace engine {

void PlatformLoop::PollEvents(Engine& engine, Graphics& graphics, bool& quit) {
    Input& input = engine.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND: engine.SetApplicationPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine.SetApplicationPaused(false); break;
            // On the desktop, leaving the game is the window losing focus or being minimised.
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    engine.SetApplicationPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    engine.SetApplicationPaused(false);
                break;
            // SDL has put pointer events on the logical screen already; the device only reads them.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    const SDL_FPoint p = graphics.device().EventToLogical(e);
                    input.PointerDown({p.x, p.y});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    const SDL_FPoint p = graphics.device().EventToLogical(e);
                    input.PointerUp({p.x, p.y});
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    const SDL_FPoint p = graphics.device().EventToLogical(e);
                    input.PointerMove({p.x, p.y});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                const SDL_FPoint p = graphics.device().EventToLogical(e);
                if (e.type == SDL_FINGERDOWN) input.PointerDown({p.x, p.y});
                else input.PointerUp({p.x, p.y});
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.BackPressed();
                break;
            default: break;
        }
    }
}

namespace {

// What SDL's event watch sees for the pacer as events arrive: the window may have lost what it
// showed (uncovered, resized, shown again), so the next pass draws whatever the pacer would
// otherwise skip; the player touched it.
struct WindowWatch {
    bool lostFrame = false;
    bool touched = false;
};

int WatchWindow(void* data, SDL_Event* e) {
    auto& watch = *static_cast<WindowWatch*>(data);
    switch (e->type) {
        case SDL_WINDOWEVENT:
            switch (e->window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: watch.lostFrame = true; break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_KEYDOWN: watch.touched = true; break;
        default: break;
    }
    return 1;
}

bool WindowVisible(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

}  // namespace

void PlatformLoop::Run(Engine& engine, Graphics& graphics, const PlatformLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto seconds = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    WindowWatch watch;
    SDL_AddEventWatch(WatchWindow, &watch);
    // The desktop has no reminder store of its own: the game's are kept and shown while the window runs.
    const char* title = SDL_GetWindowTitle(graphics.device().Window());
    engine.setNotifications(std::make_unique<DesktopNotificationService>(engine.store(), title ? title : "",
                                                                         engine.clock().UtcNow()));
    std::optional<DrawList::Snapshot> shown;
    double lastTick = seconds();
    double lastDraw = -1.0;
    double lastInput = 0.0;  // the player has just started the game
    bool wasVisible = true;
    bool quit = false;
    bool presented = false;
    while (!quit && !engine.quitRequested()) {
        PollEvents(engine, graphics, quit);
        const double now = seconds();
        engine.Tick(static_cast<float>(now - lastTick));
        lastTick = now;
        engine.notifications().DeliverDue(engine.clock().UtcNow());
        if (watch.touched) lastInput = now;
        watch.touched = false;
        // The simulation ticks on every pass; the frame is collected, and drawn only when the
        // pacer says so: when it differs from the one on screen, at the cap at most.
        FramePacingInput pace{
            now, lastDraw, 0.0f, WindowVisible(graphics.device().Window()), engine.time().targetFrameRate(), lastInput};
        Color background;
        if (pace.visible) {
            background = SceneRenderer::Collect(engine, graphics);
            pace.change = watch.lostFrame || !wasVisible || !shown
                              ? std::numeric_limits<float>::infinity()
                              : graphics.drawList().DistanceFrom(*shown, background.ToSdl());
        }
        wasVisible = pace.visible;
        const FramePacingDecision decision = FramePacer::Decide(pace);
        if (decision.draw) {
            shown = graphics.drawList().TakeSnapshot(background.ToSdl());
            SceneRenderer::Draw(graphics, background);
            graphics.device().EndFrame();
            lastDraw = now;
            watch.lostFrame = false;
            if (!presented) {
                presented = true;
                if (options.firstFramePresented && options.firstFramePresented()) break;
            }
        } else if (pace.visible) {
            SceneRenderer::Discard(graphics);
        }
        if (options.stopAtSeconds > 0 && engine.time().time() >= options.stopAtSeconds) break;
        // Sleep until the next pass is due rather than spin; an event (input) ends it at once.
        const double wait = decision.wakeAt - seconds();
        if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
    }
    SDL_DelEventWatch(WatchWindow, &watch);
    engine.SetApplicationPaused(true);
}

void PlatformLoop::ShowError(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace engine
