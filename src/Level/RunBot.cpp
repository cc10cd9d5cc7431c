// The two bots. The seeker reads the road each frame but keeps its lists between frames, so
// steering allocates nothing once the run is under way.
#include "Level/RunBot.h"

#include "Enemy/EnemyRoleManager.h"
#include "Enemy/RoleTarget.h"
#include "Enemy/Zombie.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LevelManager.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Mathf.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/BoxCollider.h"
#include "Squad/ForwardMovement.h"
#include "Squad/MoveControl.h"
#include "Squad/MoveInput.h"

#include <cmath>
#include <vector>

namespace {

class StraightBot final : public RunBot {};

class SeekerBot final : public RunBot {
public:
    explicit SeekerBot(bool useSkills) : _useSkills(useSkills) {}

    void Begin(HeadlessApp& app) override {
        _wantSkill = false;
        _skillWait = 0;
        _columns.clear();
        _blockers.clear();
        LevelGenerator* g = LevelGenerator::Instance();
        Transform* road = g ? g->mParentTran.Get() : nullptr;
        if (road) {
            std::vector<RoleTarget*> targets;
            road->gameObject()->GetComponentsInChildren(targets, false);
            for (RoleTarget* t : targets)
                _columns.emplace_back(t);
            Collect(road);
        }
        _fingerDown = false;
        (void)app;
    }

    void Steer(HeadlessApp& app) override {
        LevelController* lc = LevelController::Instance();
        if (!lc) return End(app);
        if (_skillWait > 0) --_skillWait;
        if (_wantSkill) return;
        if (_useSkills && _skillWait == 0 && SkillWorthUsing(*lc)) {
            // The tap on the skill button needs the steering finger off the screen.
            End(app);
            _wantSkill = true;
            return;
        }
        if (lc->IsRoadFinish()) return End(app);
        MoveControl* control = lc->mMoveControl.Get();
        MoveInput* input = lc->mMoveInput.Get();
        ForwardMovement* forward = lc->mForwardMovement.Get();
        Transform* lateral = control ? control->mTargetTransform.Get() : nullptr;
        if (!lateral || !input || !forward || input->_moveFactor <= 0) return;
        const Vector3 here = lateral->position();
        const int n = lc->RoleNumber();
        const float half = static_cast<float>(n > 0 ? n - 1 : 0) * 0.4f;
        const float desired = Choose(here, half, control->Limit(), lc->mRightBoundary);

        if (!_fingerDown) {
            _fingerX = 540;
            app.ScriptTouchDown(0, {_fingerX, 600});
            _fingerDown = true;
            return;
        }
        const float pixels = (desired - here.x) / input->_moveFactor;
        const float next = _fingerX + Mathf::Clamp(pixels, -120.0f, 120.0f);
        if (next < 20 || next > 1060) {
            // Out of screen room: lift, and put the finger down in the middle next frame.
            app.ScriptTouchUp(0, {_fingerX, 600});
            _fingerDown = false;
            return;
        }
        _fingerX = next;
        app.ScriptTouchMove(0, {_fingerX, 600});
    }

    void End(HeadlessApp& app) override {
        if (!_fingerDown) return;
        app.ScriptTouchUp(0, {_fingerX, 600});
        _fingerDown = false;
    }

    [[nodiscard]] bool WantsSkill() const override { return _wantSkill; }
    void SkillUsed() override {
        _wantSkill = false;
        _skillWait = kSkillGapFrames;
    }

private:
    // Frames between two skills, so one effect has begun its work before the next is spent.
    static constexpr int kSkillGapFrames = 90;

    // A skill in hand and something for it to hit: an unbroken column a little ahead on the
    // road, or, after the finish, a horde that has started walking.
    [[nodiscard]] bool SkillWorthUsing(LevelController& lc) const {
        if (LevelManager::Instance().LevelSkill.empty() || lc.GameStatus() != Status::None) return false;
        if (lc.IsRoadFinish()) {
            EnemyRoleManager* enemies = EnemyRoleManager::Instance();
            if (!enemies) return false;
            for (const Ref<Zombie>& z : enemies->enemyZombie)
                if (z && z->mState() == EnemyState::Searching) return true;
            return false;
        }
        MoveControl* control = lc.mMoveControl.Get();
        Transform* lateral = control ? control->mTargetTransform.Get() : nullptr;
        if (!lateral) return false;
        const float z = lateral->position().z;
        for (const Ref<RoleTarget>& c : _columns) {
            RoleTarget* t = c.Get();
            if (!t || t->IsFracture() || !t->gameObject()->activeInHierarchy()) continue;
            const float dz = t->transform()->position().z - z;
            if (dz > 8 && dz < 24) return true;
        }
        return false;
    }

    struct Blocker {
        Ref<Transform> transform;
        float halfWidth;
        Ref<RoleTarget> column; // set when the blocker is a column (passable once broken)
    };

    void Collect(Transform* t) {
        GameObject* go = t->gameObject();
        if (go->CompareTag("Obstacle") || go->CompareTag("Cube")) {
            float hw = 0.5f;
            if (auto* box = go->GetComponent<BoxCollider>())
                hw = 0.5f * std::fabs(box->size().x * t->lossyScale().x);
            _blockers.push_back({t, hw, go->GetComponentInParent<RoleTarget>()});
        }
        for (int i = 0; i < t->childCount(); ++i)
            Collect(t->GetChild(i));
    }

    // The lateral x to steer for: a freed captive, else the weakest column ahead, bent around
    // whatever would kill the row in the next few metres.
    float Choose(const Vector3& here, float half, float limit, float edge) {
        float desired = here.x;
        float bestZ = 1e9f;
        for (const Ref<RoleTarget>& c : _columns) {
            RoleTarget* t = c.Get();
            if (!t || !t->IsFracture()) continue;
            GameObject* captive = t->playerObj();
            if (!captive || !captive->activeInHierarchy() || !captive->CompareTag("Neutral")) continue;
            const Vector3 p = captive->transform()->position();
            const float dz = p.z - here.z;
            if (dz > -0.3f && dz < 30 && dz < bestZ) {
                bestZ = dz;
                desired = p.x;
            }
        }
        if (bestZ > 1e8f) {
            int weakest = 0x7fffffff;
            float rowZ = 1e9f;
            for (const Ref<RoleTarget>& c : _columns) {
                RoleTarget* t = c.Get();
                if (!t || t->IsFracture() || !t->gameObject()->activeInHierarchy()) continue;
                const Vector3 p = t->transform()->position();
                const float dz = p.z - here.z;
                if (dz < 4 || dz > 45) continue;
                // Columns in the nearest row compete; farther rows wait.
                if (dz < rowZ - 3) {
                    rowZ = dz;
                    weakest = t->number();
                    desired = p.x;
                } else if (dz < rowZ + 3 && t->number() < weakest) {
                    weakest = t->number();
                    desired = p.x;
                }
            }
        }
        const float safe = std::fmin(limit, edge - half - 0.3f);
        desired = Mathf::Clamp(desired, -safe, safe);
        if (Clear(desired, here.z, half)) return desired;
        // Nearest clear lane to what we wanted.
        float best = desired;
        float bestCost = 1e9f;
        for (float x = -safe; x <= safe + 1e-3f; x += 0.25f) {
            if (!Clear(x, here.z, half)) continue;
            const float cost = std::fabs(x - desired) + 0.5f * std::fabs(x - here.x);
            if (cost < bestCost) {
                bestCost = cost;
                best = x;
            }
        }
        return best;
    }

    [[nodiscard]] bool Clear(float x, float z, float half) const {
        for (const Blocker& b : _blockers) {
            Transform* t = b.transform.Get();
            if (!t || !t->gameObject()->activeInHierarchy()) continue;
            if (RoleTarget* col = b.column.Get(); col && col->IsFracture()) continue;
            const Vector3 p = t->position();
            const float dz = p.z - z;
            // Look far enough ahead that the row can still slide out of the way in time.
            if (dz < -0.8f || dz > 14) continue;
            if (std::fabs(p.x - x) < half + b.halfWidth + 1.1f) return false;
        }
        return true;
    }

    std::vector<Ref<RoleTarget>> _columns;
    std::vector<Blocker> _blockers;
    float _fingerX = 540;
    bool _fingerDown = false;
    bool _useSkills = true;
    bool _wantSkill = false;
    int _skillWait = 0;
};

} // namespace

std::unique_ptr<RunBot> RunBot::Make(std::string_view name) {
    if (name == "straight") return std::make_unique<StraightBot>();
    if (name == "seeker") return std::make_unique<SeekerBot>(true);
    if (name == "seeker-noskill") return std::make_unique<SeekerBot>(false);
    return nullptr;
}
