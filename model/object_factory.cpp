#include "model/object_factory.h"

#include "model/page_object.h"
#include "model/shape_object.h"

namespace {

using Factory = CPageObject* (*)(CPage*);

template <class T>
CPageObject* Make(CPage* page) {
    return new T(page);
}

// Indexed by type code; each object type adds its constructor here.
constexpr Factory kFactories[kMaxObjectType + 1] = {
    nullptr,              // 0 ends a stream
    nullptr,              // OBJ_TEXT
    &Make<CShapeObject>,  // OBJ_SHAPE
    nullptr,              // OBJ_IMAGE
    nullptr,              // OBJ_BACK_IMAGE
    nullptr,              // OBJ_ANIM
    nullptr,              // OBJ_CLOCK
    nullptr,              // OBJ_RESIDENT_CLOCK
};

}  // namespace

CPageObject* CreateObjectOfType(int type, CPage* page) {
    if (type < kMinObjectType || type > kMaxObjectType || !kFactories[type]) return nullptr;
    return kFactories[type](page);
}
