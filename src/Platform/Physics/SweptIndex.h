// The world's bounding boxes for one step's swept queries, in a grid of cells: slices along the
// axis the objects spread most on (the road), split across the next one (its width). A query
// reads only the few cells its box covers. Rebuilt from Bullet's broadphase each step; knows
// nothing of bodies beyond what a box points at.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>
#include <span>
#include <vector>

class Collider;
struct BodyEntry;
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
        const BodyEntry* owner; // the info's, copied so a query's caller need not read it
        Collider* collider;     // single-shape objects; nullptr for compound shapes
        uint32_t colliderId;    // the collider's instance id
        Kind kind;
        btScalar radius;
        btVector3 q0, q1; // Round: the segment (equal ends for a sphere)
    };

    // Files every object of the world that collides with anything (its broadphase box).
    void Build(const btCollisionObjectArray& all);
    // The boxes overlapping min..max whose filter meets group/mask, each once; valid until
    // the next query or build.
    std::span<const Box* const> Query(const btVector3& min, const btVector3& max, int group, int mask);

private:
    // The cells as one flat list (counting sort), row by row: cell k (slice k / columns, column
    // k % columns) holds items[cellStart[k]..cellStart[k+1]), so the cells of one slice a query
    // covers are one run. Each item is a compact copy of its box's bounds, so a query reads
    // little memory. A box is in every cell it touches. Filters are checked on the few boxes
    // whose bounds meet a query.
    struct Item {
        float min[3], max[3];
        uint16_t column;      // this copy's
        bool firstSlice : 1;  // this copy is in the box's first slice
        bool firstColumn : 1; // this copy is in the box's first column
        uint32_t box;         // index in boxes
    };
    // One axis of the grid: `count` cells of equal size from `origin`.
    struct Axis {
        int axis = 2;
        int count = 0;
        float origin = 0, scale = 1, last = 0; // scale: 1 / cell size; last: count - 1
        [[nodiscard]] int CellOf(float v) const {
            // Clamped before the cast, so truncation is the floor and NaN lands in cell 0.
            float f = (v - origin) * scale;
            f = f > 0 ? f : 0;
            return static_cast<int>(f < last ? f : last);
        }
    };

    // Big objects (floors) would sit in every slice, so they are kept in a list of their own.
    std::vector<Box> _boxes, _bigBoxes;
    std::vector<Item> _items;
    std::vector<uint32_t> _cellStart;
    std::vector<const Box*> _hits; // the candidates of one query, first in the list
    Axis _slices, _columns;
};
