/* The options sheet's Desktop page (dialog 1710). Only #defines: windres reads it. */
#ifndef KOBU_IDS_DESKTOP_PAGE_H
#define KOBU_IDS_DESKTOP_PAGE_H

#define IDD_DESKTOP_PAGE 1710
#define IDC_DESK_SEVERAL_COPIES 1811
#define IDC_DESK_RESUME 1812
#define IDC_DESK_WAKE 1813
#define IDC_DESK_KEEP_AWAKE 1814
/* Hot key k (0..4) is IDC_DESK_HOT_KEY_FIRST + k */
#define IDC_DESK_HOT_KEY_FIRST 1821
#define IDC_DESK_HOT_KEY_LAST 1825

#endif
