/* Identifiers shared by the resource scripts and the code. Only #defines: windres reads it. */
#ifndef KOBU_RESOURCE_IDS_H
#define KOBU_RESOURCE_IDS_H

/* Icons */
#define IDI_KOBU 500
#define IDI_KOBU_ALT 501

/* Dialogs */
#define IDD_MESSAGE_BOX 1005
#define IDD_QUICK_SET 1006
#define IDD_MISC_PAGE 1007
#define IDD_ABOUT 1025
#define IDD_QUICK_SET_PAGE 1027
#define IDD_TIMER_PAGE 1028
#define IDD_CHESS_OPTIONS 1600

/* Message box controls and timers */
#define IDC_MSG_LINE1 850
#define IDC_MSG_LINE2 851
#define IDC_MSG_LINE3 852
#define IDC_MSG_LINE4 853
#define IDC_MSG_RULE 600
#define IDT_MSG_AUTO_CLOSE 2
#define IDT_MSG_FOCUS 3

/* Quick-set popup: preset k is button IDC_QUICK_SET_FIRST + k */
#define IDC_QUICK_SET_FIRST 1201
/* Both ends are included, so k runs from 0 to 11 and there are twelve buttons. */
#define IDC_QUICK_SET_LAST 1212

/* Main window controls */
#define IDC_START 1000
#define IDC_HOURS 1001
#define IDC_MINUTES 1002
#define IDC_SECONDS 1003
/* Reset, options, help and about have the same numbers as CMD_RESET, CMD_OPTIONS, CMD_HELP and
   CMD_ABOUT, as IDC_START has with CMD_START_STOP, so a click's WM_COMMAND carries the command's
   own id. Change both of a pair together. */
#define IDC_RESET 1004
#define IDC_DAYS 1005
#define IDC_OPTIONS 1006
#define IDC_HELP_BUTTON 1007
#define IDC_ABOUT 1008
/* A spin control's id is its box's id plus 100: hours are 1001 and 1101. There is no 1104, as 1004
   is a button. */
#define IDC_HOURS_SPIN 1101
#define IDC_MINUTES_SPIN 1102
#define IDC_SECONDS_SPIN 1103
#define IDC_DAYS_SPIN 1105

/* Commands */
#define CMD_START_STOP 1000
#define CMD_RESET 1004
#define CMD_OPTIONS 1006
#define CMD_HELP 1007
#define CMD_ABOUT 1008
#define CMD_SMALL 1009
#define CMD_CHESS_RIGHT 1020
#define CMD_CHESS_LEFT 1021
#define CMD_CHESS_RIGHT_REVERSE 1022
#define CMD_HIDE_BUTTONS 2005
#define CMD_ON_TOP 2008
#define CMD_MUTE 2009
#define CMD_TERMINATE_SOUND 2010
#define CMD_TRANSPARENT 2011
#define CMD_EXIT 2012
#define CMD_NO_SECONDS 2013
#define CMD_RANDOM 2014
#define CMD_START_ALL 2015
#define CMD_STOP_ALL 2016
#define CMD_REVERSE 2017
#define CMD_CHESS 2018
#define CMD_DAY_VIEW_FIRST 2020
#define CMD_DAY_VIEW_LAST 2022
#define CMD_VIEWS_FIRST 2030
#define CMD_VIEWS_LAST 2033
#define CMD_SIZE_SMALL 2040
#define CMD_SIZE_MEDIUM 2041
#define CMD_SIZE_LARGE 2042
#define CMD_WORD_TEXT_FIRST 2101
/* Both ends are included: 199 text ids here and 99 sound ids in the next range, which must stay
   apart. */
#define CMD_WORD_TEXT_LAST 2299
#define CMD_WORD_SOUND_FIRST 2301
#define CMD_WORD_SOUND_LAST 2399

/* System menu items */
#define SYS_START_STOP 1
#define SYS_RESET 3
/* Has the same number as CMD_SMALL, unlike the two ids before it. */
#define SYS_SMALL 1009

/* Window messages */
#define WM_KOBU_TRAY 1029

#endif
