// The battlefield's camera: one per scene, on an object that stays active; the camera itself is
// a child object switched on when a stage battle starts and off whenever the main city shows
// (SetSceneCameraEvt). On waking it keeps the camera's position and orthographic size, the size
// times the adaptive rate of the screen (taller screens see more).
//
// ShowEnemy is a close-up on one place: the game pauses, the camera moves halfway there and
// zooms to twice the size in 0.2 s, the status bars hide; 0.6 s later it moves and zooms back in
// 0.2 s, the bars show again and the game goes on. All on real time (the game is paused).
#pragma once

#include "api/ZarnBase.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace Engine {
class Camera;
}

namespace Zarn::Game {

class CameraManager final : public Engine::Component, public ZarnController {
public:
    static constexpr float kMoveTime = 0.2f;
    static constexpr float kHoldTime = 0.6f;

    Engine::ObjectRef<Engine::Camera> sceneCamera;

    void Awake() override;
    void SetCamera(bool active);
    void ShowEnemy(Engine::Vec3 position);

    float InitSize() const { return initSize; }
    Engine::Vec3 InitPos() const { return initPos; }
    bool CloseUpRunning() const { return closeUp_; }

private:
    void MoveBack();

    float initSize = 5.f;
    Engine::Vec3 initPos;
    bool closeUp_ = false;
    Engine::Tween move_, zoom_;
};

// Makes "CameraManager" known to templates (its field "sceneCamera").
void RegisterCameraManager();

} // namespace Zarn::Game
