// The editor's own idle work: the thumbnail of the page being edited, the hand-over of
// edited pages to a running playout, and the automatic backup of the active document.
#pragma once

struct IdleWork;

void InstallIdleWork(IdleWork& idle);
