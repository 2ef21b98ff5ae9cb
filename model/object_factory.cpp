#include "model/object_factory.h"

#include "model/clock_object.h"
#include "model/image_object.h"
#include "model/page_object.h"
#include "model/shape_object.h"
#include "model/text_object.h"

namespace {

using Factory = CPageObject* (*)(CPage*);

template <class T>
CPageObject* Make(CPage* page) {
    return new T(page);
}

// Indexed by type code; each object type adds its constructor here.
constexpr Factory kFactories[kMaxObjectType + 1] = {
    nullptr,                      // 0 ends a stream
    &Make<CTextObject>,           // OBJ_TEXT
    &Make<CShapeObject>,          // OBJ_SHAPE
    &Make<CImageObject>,          // OBJ_IMAGE
    &Make<CBackImageObject>,      // OBJ_BACK_IMAGE
    &Make<CAnimObject>,           // OBJ_ANIM
    &Make<CClockObject>,          // OBJ_CLOCK
    &Make<CResidentClockObject>,  // OBJ_RESIDENT_CLOCK
};

}  // namespace

CPageObject* CreateObjectOfType(int type, CPage* page) {
    if (type < kMinObjectType || type > kMaxObjectType || !kFactories[type]) return nullptr;
    return kFactories[type](page);
}
