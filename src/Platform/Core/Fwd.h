// Forward declarations of the scene core, for headers that only pass pointers around.
#pragma once

class Object;
class GameObject;
class Component;
class Transform;
class Scene;
class Engine;
class EngineSystem;
class Routine;
class AsyncOperation;
class Collider;
struct Collision;
template <class T> class Ref;
