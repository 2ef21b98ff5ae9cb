// Pictures on a page: an image, the full-frame background picture and an animation's
// picture. The object names its file through the shared name list and takes the pixels
// from the picture cache when it draws, scaled to its frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "model/page_object.h"
#include "render/image_name_list.h"

class CImageObject : public CPageObject {
public:
    explicit CImageObject(CPage* page);
    CImageObject(CPage* page, CPoint point);
    ~CImageObject() override;

    // Base record, path, and the transparency from version 13 on.
    void Serialize(platform::FwArchive& ar) override;
    int GetType() const override { return OBJ_IMAGE; }
    CPageObject* Clone(CPage* page) const override;
    void CopyFrom(const CImageObject& other);
    void RecalcBounds() override;
    void Activate() override;
    void SetTransparency(int percent) override;
    int GetTransparency() const { return m_transparency; }
    void Draw(CRenderCanvas& canvas) override;
    int ResolveMissingFile(bool quiet) override;
    bool FileExists() const override;

    ImageNamePosition GetFileRef() const { return m_file; }
    std::string GetFilePath() const;
    // The picture chooser; an empty string when cancelled.
    virtual std::string ChooseFile(const std::string& initialName);
    static bool IsFileUsable(const std::string& path);
    // The first call names the file and sizes the frame to the picture; a later one
    // renames the file for every object that shares it.
    void SetFile(const std::string& path);

protected:
    // The chooser over `filter`, starting in the folder of `initialName` (a stored path) when
    // it exists, else in `folder`, which follows what the operator chose.
    std::string ChooseWith(const char* filter, std::filesystem::path& folder,
                           const std::string& initialName);
    // Draws the cached picture into the page frame; false when it has no pixels and none
    // were drawn.
    void DrawPicture(CRenderCanvas& canvas, bool animation);
    // Which name-list entries this object shares: those of its view.
    ImageOwnerKey OwnerKey() const;

private:
    ImageNamePosition m_file = nullptr;
    int32_t m_transparency = 0;
};

class CBackImageObject : public CImageObject {
public:
    using CImageObject::CImageObject;
    int GetType() const override { return OBJ_BACK_IMAGE; }
    CPageObject* Clone(CPage* page) const override;
    std::string ChooseFile(const std::string& initialName) override;
    // Grabbed only while Alt is held.
    bool HitTest(CPoint point) const override;
    void DrawSelection(IMarkPainter& painter) override;
};

class CAnimObject : public CImageObject {
public:
    using CImageObject::CImageObject;
    int GetType() const override { return OBJ_ANIM; }
    CPageObject* Clone(CPage* page) const override;
    std::string ChooseFile(const std::string& initialName) override;
    void Draw(CRenderCanvas& canvas) override;
    // Moves only, kept inside the frame on an even line.
    int DoCommand(int code, CommandParam param) override;

private:
    void MoveToTracking();
};
