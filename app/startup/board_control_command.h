// Tools > Trimova Control: hands the program's own overlay board to the control panel and
// shows the panel's dialog for its type. Does nothing unless the output device is an
// overlay board; the program keeps owning the board's mapping.
#pragma once

class CFrameBuffer;

void RunBoardControl(CFrameBuffer* device);
