// Template fields of the physics components, and the scene's physics settings block.
// Kept apart from the components so code that never loads data does not pull the registry in.
#include "Platform/Physics/PhysicsTypes.h"

#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/CharacterJoint.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Resources/FieldNode.h"
#include "Platform/Resources/SceneManager.h"
#include "Platform/Resources/TypeRegistry.h"

#include "Platform/Core/Engine.h"

namespace {

// Collider has no registration of its own (it cannot be made), so each shape repeats these.
template <class T> void ColliderFields(TypeBuilder<T>& t) {
    // These members belong to Component and Collider, so their plain addresses have the base
    // class's pointer type. The casts turn them into members of T, so getter and setter both match
    // the type being built.
    t.Property("enabled", static_cast<bool (T::*)() const>(&Component::enabled),
               static_cast<void (T::*)(bool)>(&Component::SetEnabled));
    t.Property("isTrigger", static_cast<bool (T::*)() const>(&Collider::isTrigger),
               static_cast<void (T::*)(bool)>(&Collider::SetIsTrigger));
    t.Property("center", static_cast<Vector3 (T::*)() const>(&Collider::center),
               static_cast<void (T::*)(const Vector3&)>(&Collider::SetCenter));
}

// A layer given by name (or by number) in the settings block; -1 after logging when unknown.
int LayerOf(const FieldNode& n, PhysicsWorld& world) {
    // A number only has to lie in 0 to 31; the layer need not have a name. 32 or -1 falls through
    // to the error below, as does a value that is neither integer nor string.
    if (n.IsInteger()) {
        int64_t v = n.GetInt();
        if (v >= 0 && v < Physics::kLayerCount) return static_cast<int>(v);
    } else if (n.IsString()) {
        if (int layer = world.NameToLayer(n.GetString()); layer >= 0) return layer;
    }
    n.Error("[Physics] unknown layer");
    return -1;
}

} // namespace

// Properties are set through the components' own setters, so loaded data gets the same clamping
// and change handling as a call from code: a radius of -1 is stored as 0, and a collider already
// in the world is rebuilt.
void RegisterPhysicsTypes() {
    TypeRegistry::Component<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
        ColliderFields(t);
        t.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
    });
    TypeRegistry::Component<SphereCollider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
        ColliderFields(t);
        t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    });
    TypeRegistry::Component<CapsuleCollider>("CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
        ColliderFields(t);
        t.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
        t.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
        t.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
    });
    // The mode's spellings for data, used by the Rigidbody property collisionDetectionMode below.
    EnumNames<CollisionDetectionMode>::Set({{"Discrete", CollisionDetectionMode::Discrete},
                                            {"Continuous", CollisionDetectionMode::Continuous},
                                            {"Swept", CollisionDetectionMode::Swept}});
    TypeRegistry::Component<Rigidbody>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
        t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
        t.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
        t.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
        t.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
        t.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
        t.Property("collisionDetectionMode", &Rigidbody::collisionDetectionMode,
                   &Rigidbody::SetCollisionDetectionMode);
    });
    TypeRegistry::Component<CharacterJoint>("CharacterJoint", [](TypeBuilder<CharacterJoint>& t) {
        // The joint's settings are plain public members without setters, so writing one stores the
        // value and does not notify the world.
        t.Field("connectedBody", &CharacterJoint::connectedBody);
        t.Field("anchor", &CharacterJoint::anchor);
        t.Field("axis", &CharacterJoint::axis);
        t.Field("twistLimit", &CharacterJoint::twistLimit);
        t.Field("swing1Limit", &CharacterJoint::swing1Limit);
        t.Field("swing2Limit", &CharacterJoint::swing2Limit);
    });
    SceneManager::RegisterSettingsHandler("physics", [](const FieldNode& n) { Physics::ApplySettings(n); });
}

// Applies the three members in a fixed order: layers first, so that pairs in "ignore" can use
// names introduced by the same block. Each member is checked by itself, so a malformed one does
// not stop those after it, and an absent one leaves the world's current setting alone.
void Physics::ApplySettings(const FieldNode& node) {
    if (!node.IsObject()) {
        node.Error("[Physics] settings: expected an object");
        return;
    }
    PhysicsWorld& world = Engine::Current().System<PhysicsWorld>();
    if (FieldNode layers = node.Member("layers"); !layers.IsMissing()) {
        if (!layers.IsArray()) {
            layers.Error("[Physics] expected a list of layer names");
        } else {
            std::vector<std::string> names;
            for (size_t i = 0; i < layers.Size(); ++i) {
                FieldNode n = layers.At(i);
                // The index is the layer number, so the last usable one is 31. The names gathered
                // before the break are still applied.
                if (i >= size_t(kLayerCount)) {
                    n.Error("[Physics] more than 32 layers; the rest are ignored");
                    break;
                }
                if (!n.IsString()) n.Error("[Physics] expected a layer name");
                // A bad entry still takes its place as an empty string, or every later name would
                // slide down one layer. With ["Default", 5, "Enemy"], Enemy stays layer 2, and
                // SetLayerNames skips the empty name, so layer 1 keeps any name it had.
                names.push_back(n.IsString() ? n.GetString() : std::string());
            }
            world.SetLayerNames(names);
        }
    }
    if (FieldNode ignore = node.Member("ignore"); !ignore.IsMissing()) {
        // Only a real list touches the matrix: a value of another kind leaves the old pairs in
        // force, while an empty list clears them all.
        if (!ignore.IsArray()) {
            ignore.Error("[Physics] expected a list of layer pairs");
        } else {
            // The scene's matrix replaces the previous one.
            for (int a = 0; a < kLayerCount; ++a)
                for (int b = a; b < kLayerCount; ++b)
                    world.IgnoreLayerCollision(a, b, false);
            // Pairs are applied one by one after the reset, so a bad pair is dropped without
            // losing the good ones around it.
            for (size_t i = 0; i < ignore.Size(); ++i) {
                FieldNode pair = ignore.At(i);
                if (!pair.IsArray() || pair.Size() != 2) {
                    pair.Error("[Physics] expected a pair of layers");
                    continue;
                }
                // Both sides are resolved before either is tested, so a pair with two unknown
                // layers logs both.
                int a = LayerOf(pair.At(0), world), b = LayerOf(pair.At(1), world);
                // The world clears the bit in both layers' masks, so [2, 5] and [5, 2] mean the
                // same and a repeated pair changes nothing. A pair such as [3, 3] stops a layer
                // from colliding with itself.
                if (a >= 0 && b >= 0) world.IgnoreLayerCollision(a, b, true);
            }
        }
    }
    if (FieldNode g = node.Member("gravity"); !g.IsMissing()) {
        // Starts from the current gravity, and the world is changed only if the read succeeds.
        // SetGravity also wakes the dynamic bodies that use gravity, so resting ones respond to
        // the new value.
        Vector3 v = world.gravity();
        if (FieldCodec<Vector3>::Read(g, v)) world.SetGravity(v);
    }
}
