#pragma once
// Resource IDs of the main frame (main_frame.rc).
#define IDS_FRAME_READY 57345  // the prompt line's default text
