#pragma once
// Resource IDs of the main frame (main_frame.rc).
#define IDS_FRAME_READY 57345  // the prompt line's default text
#define IDI_LUMO 127           // the environment's icon: frame, child frames, .lumo files
