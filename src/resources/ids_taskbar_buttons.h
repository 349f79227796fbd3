/* The icons of the buttons in the taskbar button's preview. Only #defines: windres reads it. */
#ifndef KOBU_IDS_TASKBAR_BUTTONS_H
#define KOBU_IDS_TASKBAR_BUTTONS_H

#define IDI_BUTTON_START 510
#define IDI_BUTTON_STOP 511
#define IDI_BUTTON_RESET 512
#define IDI_BUTTON_ADD_MINUTE 513

#endif
