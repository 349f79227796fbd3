/* The quick-set popup (dialog 1006). Only #defines: windres reads it. */
#ifndef KOBU_IDS_QUICK_SET_H
#define KOBU_IDS_QUICK_SET_H

/* Preset k is button IDC_QUICK_SET_FIRST + k */
#define IDD_QUICK_SET 1006
#define IDC_QUICK_SET_FIRST 1201
#define IDC_QUICK_SET_LAST 1212

#endif
