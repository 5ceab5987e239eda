#include "battle/CameraManager.h"

#include "api/Events.h"
#include "api/IBattleSystem.h"
#include "api/IGameSystem.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "util/TimerManager.h"
#include "util/UtiGeneral.h"

namespace Zarn::Game {

void CameraManager::Awake() {
    if (!sceneCamera) {
        sceneCamera = gameObject()->GetComponentInChildren<Engine::Camera>();
    }
    if (Engine::Camera* cam = sceneCamera.Get()) {
        initPos = cam->transform().position();
        initSize = cam->orthographicSize() * Uti::UtiGeneral::GetAdaptiveRate();
        cam->SetOrthographicSize(initSize);
    }
    const Engine::ObjectRef<CameraManager> self(this);
    RegisterEvent<Event::SetSceneCameraEvt>([self](const Event::SetSceneCameraEvt& e) {
        if (CameraManager* m = self.Get()) {
            m->SetCamera(e.Active);
        }
    }).UnRegisterWhenGameObjectDestroyed(*gameObject());
}

void CameraManager::SetCamera(bool active) {
    if (Engine::Camera* cam = sceneCamera.Get()) {
        cam->gameObject()->SetActive(active);
    }
}

void CameraManager::ShowEnemy(Engine::Vec3 position) {
    Engine::Camera* cam = sceneCamera.Get();
    if (cam == nullptr) {
        return;
    }
    closeUp_ = true;
    GetSystem<Manager::IGameSystem>().PauseGame();
    move_.Kill();
    zoom_.Kill();
    const Engine::Vec3 from = cam->transform().position();
    const Engine::Vec3 mid{(from.x + position.x) * 0.5f, (from.y + position.y) * 0.5f, from.z};
    const Engine::ObjectRef<Engine::Camera> camRef(cam);
    move_ = Engine::Tweens::DoMove(cam->transform(), mid, kMoveTime).SetUpdate(true);
    zoom_ = Engine::Tweens::DoFloat([camRef] { return camRef ? camRef->orthographicSize() : 0.f; },
                                    [camRef](float v) {
                                        if (Engine::Camera* c = camRef.Get()) {
                                            c->SetOrthographicSize(v);
                                        }
                                    },
                                    cam->orthographicSize() * 0.5f, kMoveTime, cam->gameObject())
                .SetUpdate(true);
    GetSystem<Manager::IBattleSystem>().HideSlider(true);
    const Engine::ObjectRef<CameraManager> self(this);
    ThirdPart::Utility::TimerManager::QuickTimer(kHoldTime, [self] {
        if (CameraManager* m = self.Get()) {
            m->MoveBack();
        }
    });
}

void CameraManager::MoveBack() {
    Engine::Camera* cam = sceneCamera.Get();
    if (cam == nullptr) {
        closeUp_ = false;
        return;
    }
    const Engine::ObjectRef<Engine::Camera> camRef(cam);
    const Engine::ObjectRef<CameraManager> self(this);
    move_ = Engine::Tweens::DoMove(cam->transform(), initPos, kMoveTime).SetUpdate(true).OnComplete([self] {
        if (CameraManager* m = self.Get()) {
            m->closeUp_ = false;
            m->GetSystem<Manager::IGameSystem>().ContinueGame();
        }
    });
    zoom_ = Engine::Tweens::DoFloat([camRef] { return camRef ? camRef->orthographicSize() : 0.f; },
                                    [camRef](float v) {
                                        if (Engine::Camera* c = camRef.Get()) {
                                            c->SetOrthographicSize(v);
                                        }
                                    },
                                    initSize, kMoveTime, cam->gameObject())
                .SetUpdate(true);
    GetSystem<Manager::IBattleSystem>().HideSlider(false);
}

void RegisterCameraManager() {
    Engine::ComponentRegistry::Register(
        Engine::ComponentTypeBuilder<CameraManager>("CameraManager")
            .Ref(
                "sceneCamera",
                [](CameraManager& c, Engine::GameObject* go) {
                    c.sceneCamera = go != nullptr ? go->GetComponent<Engine::Camera>() : nullptr;
                },
                [](const CameraManager& c) { return c.sceneCamera ? c.sceneCamera->gameObject() : nullptr; },
                "Camera")
            .Build());
}

} // namespace Zarn::Game
