// The active editing view as the attribute window sees it: where the panes' messages go and
// what a refresh reads back. The panes never change a document themselves.
#pragma once

#include <any>
#include <cstdint>

class QObject;
class CCharAttr;
class CColorAttr;
class CPageEffect;
class CPageObject;
class CShapeAttr;

class IAttrViewLink {
public:
    virtual ~IAttrViewLink() = default;
    // The active view; null when there is none.
    virtual QObject* Target() = 0;
    // The view's current records; null when there is no view.
    virtual const CCharAttr* CurrentCharAttr() = 0;
    virtual const CShapeAttr* CurrentShapeAttr() = 0;
    virtual const CColorAttr* CurrentTextFill() = 0;
    virtual const CColorAttr* CurrentShapeFill() = 0;
    virtual const CPageEffect* CurrentEffect() = 0;
    // The current object of the view's current page; null when none.
    virtual CPageObject* CurrentObject() = 0;
    // The transparency (percent) of the picture the colour pane edits.
    virtual int PictureTransparency() = 0;
};

// The installed link; without one, the application context's active view.
IAttrViewLink* GetAttrViewLink();
// The caller keeps the link alive while it is installed; null goes back to the context.
void SetAttrViewLink(IAttrViewLink* link);

// Posts a private message to the active view; false (nothing posted) without one.
bool PostToActiveView(int message, intptr_t wParam, intptr_t lParam, std::any record);
