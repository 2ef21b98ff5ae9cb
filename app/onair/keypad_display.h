// The four-line, twenty-column display of the serial keypad remote, as the on-air bar
// writes to it. The remote's own driver implements it; the bar writes nothing without one.
#pragma once

#include <string>

class IKeypadDisplay {
public:
    static constexpr int kColumns = 20;

    virtual ~IKeypadDisplay() = default;
    virtual bool IsConnected() const = 0;
    virtual void ClearDisplay() = 0;
    virtual void SetCursor(int column, int row) = 0;
    virtual void PrintText(const std::string& text) = 0;
    virtual void PrintNumber(int number) = 0;
    virtual void CursorOn() = 0;
    virtual void CursorOff() = 0;
};

// A caption line as one display row: ">" and the line's CP949 bytes up to its carriage
// return, control characters as spaces, padded with spaces and cut to the row's 20 bytes
// without splitting a double-byte character.
std::string KeypadCaptionRow(const std::string& line);
