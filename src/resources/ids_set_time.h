/* The Set Time dialog (dialog 1700): a time typed as people say it. Only #defines: windres
   reads it. */
#ifndef KOBU_IDS_SET_TIME_H
#define KOBU_IDS_SET_TIME_H

#define IDD_SET_TIME 1700
#define IDC_SET_TIME_TEXT 1701
#define IDC_SET_TIME_MEANING 1702
#define IDC_SET_TIME_LABEL 1703

#endif
