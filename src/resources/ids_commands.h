/* The commands: menu entries, buttons, keys and other programs send them as WM_COMMAND ids.
   Only #defines: windres reads it. */
#ifndef KOBU_IDS_COMMANDS_H
#define KOBU_IDS_COMMANDS_H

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
/* Posted by a chess move after the stop of the mover's clock */
#define CMD_CHESS_CREDIT 2019
#define CMD_DAY_VIEW_FIRST 2020
#define CMD_DAY_VIEW_LAST 2022
#define CMD_VIEWS_FIRST 2030
#define CMD_VIEWS_LAST 2033
#define CMD_SIZE_SMALL 2040
#define CMD_SIZE_MEDIUM 2041
#define CMD_SIZE_LARGE 2042
#define CMD_SET_TIME 2050
#define CMD_ADD_MINUTE 2051
#define CMD_START_SEQUENCE 2052
#define CMD_NEXT_STEP 2053
/* One id for each entry a word file can hold: capacities go up to 199 */
#define CMD_WORD_TEXT_FIRST 2101
#define CMD_WORD_TEXT_LAST 2299
#define CMD_WORD_SOUND_FIRST 2301
#define CMD_WORD_SOUND_LAST 2499
/* Start-up's own requests name their view, so they never act on a view moved meanwhile */
#define CMD_START_UP_START_FIRST 2900
#define CMD_START_UP_START_LAST 2903
#define CMD_START_UP_RESET_FIRST 2910
#define CMD_START_UP_RESET_LAST 2913
/* An alarm whose thread could not be started, shown by the main thread instead */
#define CMD_ALARM_ON_MAIN_FIRST 2920
#define CMD_ALARM_ON_MAIN_LAST 2923

/* System menu items */
#define SYS_START_STOP 1
#define SYS_RESET 3
#define SYS_SMALL 1009

#endif
