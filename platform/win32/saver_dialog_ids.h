#pragma once

// The settings dialog's resource and control numbers, shared by its
// resource script and its procedure (and by anything that drives the
// dialog from outside, as a person would with the mouse).
#define IDD_SAVER_SETTINGS 100
#define IDC_FRAME_RATE 1001
#define IDC_FRAME_RATE_SPIN 1002
#define IDC_REFLECTIONS_AUTOMATIC 1003
#define IDC_REFLECTIONS 1004
#define IDC_REFLECTIONS_SPIN 1005
#define IDC_STARTS_MIRRORED 1006
#define IDC_SHOWS_FRAME_RATE 1007
#define IDC_RENDERER 1008
#define IDC_PICTURES_FOLDER 1009
#define IDC_PICTURES_BROWSE 1010
#define IDC_SPEED 1011
#define IDC_SPEED_TEXT 1012
