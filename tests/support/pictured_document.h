// A document file whose first page holds image objects that all name one picture file, which
// need not exist: opening it brings up the missing-picture questions.
#pragma once

#include <filesystem>

#include "model/image_object.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/paths.h"

inline void WritePicturedDocument(const std::filesystem::path& document,
                                  const std::filesystem::path& picture, int objects) {
    CVexalDoc doc;
    doc.GetPages().InsertNewPage(0);
    for (int i = 0; i < objects; ++i) {
        auto* object = new CImageObject(doc.GetPage(0), CPoint(10, 20 + 180 * i));
        doc.GetPage(0)->InsertObject(object);
        object->SetFile(platform::PathToCp949(picture));
    }
    doc.WriteFile(document);
}
