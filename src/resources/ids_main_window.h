/* The main window: the program's name, its icons and controls. Only #defines: windres reads it. */
#ifndef KOBU_IDS_MAIN_WINDOW_H
#define KOBU_IDS_MAIN_WINDOW_H

#define KOBU_TITLE "Kobu 1.5"
#define IDI_KOBU 500
#define IDI_KOBU_ALT 501
#define IDC_START 1000
#define IDC_HOURS 1001
#define IDC_MINUTES 1002
#define IDC_SECONDS 1003
#define IDC_RESET 1004
#define IDC_DAYS 1005
#define IDC_OPTIONS 1006
#define IDC_HELP_BUTTON 1007
#define IDC_ABOUT 1008
#define IDC_HOURS_SPIN 1101
#define IDC_MINUTES_SPIN 1102
#define IDC_SECONDS_SPIN 1103
#define IDC_DAYS_SPIN 1105
/* The unit letters right of the spinners: box id + 300 */
#define IDC_HOURS_UNIT 1301
#define IDC_MINUTES_UNIT 1302
#define IDC_SECONDS_UNIT 1303
#define IDC_DAYS_UNIT 1305

#endif
