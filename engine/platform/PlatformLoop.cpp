#include "engine/platform/PlatformLoop.h"

#include <SDL.h>

#include <chrono>

#include "engine/Engine.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SceneRenderer.h"

namespace engine {

void PlatformLoop::PollEvents(Engine& engine, Graphics& graphics, bool& quit) {
    Input& input = engine.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND: engine.SetApplicationPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine.SetApplicationPaused(false); break;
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

void PlatformLoop::Run(Engine& engine, Graphics& graphics, const PlatformLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    bool quit = false;
    auto last = Clock::now();
    bool presented = false;
    while (!quit && !engine.quitRequested()) {
        PollEvents(engine, graphics, quit);
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.Tick(dt);
        SceneRenderer::RenderFrame(engine, graphics);
        graphics.device().EndFrame();
        if (!presented) {
            presented = true;
            if (options.firstFramePresented && options.firstFramePresented()) break;
        }
        if (options.stopAtSeconds > 0 && engine.time().time() >= options.stopAtSeconds) break;
        // Without vsync the loop would spin: keep to the target frame rate.
        const int target = engine.time().targetFrameRate() > 0 ? engine.time().targetFrameRate() : 60;
        const auto frameEnd = now + std::chrono::microseconds(1000000 / target);
        const auto left = frameEnd - Clock::now();
        if (left > std::chrono::milliseconds(1))
            SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
    }
    engine.SetApplicationPaused(true);
}

void PlatformLoop::ShowError(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace engine
