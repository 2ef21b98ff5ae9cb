// Command routing: a window that carries commands (the editing view, the catalogue bar)
// implements this; the main frame asks the catalogue bar first, then the active view,
// then handles what is its own. A command no one handles is shown disabled.
#pragma once

// The enabled and checked state of one command, filled by its enabling function.
struct CCmdUI {
    int id = 0;
    bool enabled = true;
    bool checked = false;
    bool checkable = false;  // set when the enabling function sets a check
    void Enable(bool on) { enabled = on; }
    void SetCheck(bool on) {
        checked = on;
        checkable = true;
    }
};

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // Whether the command is handled here; when it is, the target fills `ui`.
    virtual bool OnUpdateCommand(int id, CCmdUI& ui) = 0;
    // Runs the command; false when it is not handled here.
    virtual bool OnCommand(int id) = 0;
    // The drop-down arrow of a placement button (32772, 32774, 32776) was pressed.
    virtual bool OnToolbarDropDown(int /*id*/) { return false; }
};
