// The output preview window and the on-air bar that opens it, as the editing view asks for
// them. The on-air bar registers itself when it is built and unregisters (null) when it
// goes; with none registered the preview command does nothing.
#pragma once

class IPreviewHost {
public:
    virtual ~IPreviewHost() = default;
    virtual void ShowPreviewWindow() = 0;
    virtual void ClosePreviewWindow() = 0;
    // Repaints the preview window from the view's canvas.
    virtual void RepaintPreview() = 0;
};

void SetPreviewHost(IPreviewHost* host);
IPreviewHost* GetPreviewHost();
