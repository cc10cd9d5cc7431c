// The world's bounding boxes for one step's swept queries, in slices along the axis the objects
// spread most on (the road): a query reads only the few slices its box covers. Rebuilt from
// Bullet's broadphase each step; knows nothing of bodies beyond what a box points at.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>
#include <vector>

class Collider;
struct ObjectInfo;

class SweptIndex {
public:
    // A world object's box. Spheres and capsules also carry their world segment and radius,
    // read once per step, so a sphere bullet's test against them needs no shape or transform.
    struct Box {
        enum class Kind : uint8_t { Other, Round };
        float min[3], max[3];
        int group, mask;
        btCollisionObject* object;
        const ObjectInfo* info;
        Collider* collider; // own-object colliders; nullptr for compound shapes
        int firstSlice;
        Kind kind;
        btScalar radius;
        btVector3 q0, q1; // Round: the segment (equal ends for a sphere)
    };

    SweptIndex() { _hits.reserve(64); }

    // Files every object of the world that collides with anything (its broadphase box).
    void Build(const btCollisionObjectArray& all);
    // The boxes overlapping min..max whose filter meets group/mask, each once; valid until
    // the next query or build.
    const std::vector<const Box*>& Query(const btVector3& min, const btVector3& max, int group, int mask);

private:
    // Slices as one flat list (counting sort): slice k holds items[sliceStart[k]..sliceStart[k+1]),
    // each a compact copy of its box's bounds so a query reads little memory, in order.
    struct Item {
        float min[3], max[3];
        int group, mask;
        int firstSlice;
        uint32_t box; // index in boxes
    };

    [[nodiscard]] int SliceOf(float v) const;

    // Big objects (floors) would sit in every slice, so they are kept in a list of their own.
    std::vector<Box> _boxes, _bigBoxes;
    std::vector<Item> _items;
    std::vector<uint32_t> _sliceStart;
    std::vector<const Box*> _hits; // the candidates of one query
    int _sliceAxis = 2;
    int _sliceCount = 0;
    float _sliceOrigin = 0, _sliceSize = 1, _sliceScale = 1; // scale: 1 / size
};
