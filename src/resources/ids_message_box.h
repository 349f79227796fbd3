/* The program's message box (dialog 1005). Only #defines: windres reads it. */
#ifndef KOBU_IDS_MESSAGE_BOX_H
#define KOBU_IDS_MESSAGE_BOX_H

#define IDD_MESSAGE_BOX 1005
#define IDC_MSG_LINE1 850
#define IDC_MSG_LINE2 851
#define IDC_MSG_LINE3 852
#define IDC_MSG_LINE4 853
#define IDC_MSG_SNOOZE_ONE 854
#define IDC_MSG_SNOOZE_MORE 855
#define IDC_MSG_RULE 600
#define IDT_MSG_AUTO_CLOSE 2
#define IDT_MSG_FOCUS 3
#define IDT_MSG_DISMISS 4

#endif
