/* The options sheet's Quick Set page (dialog 1027). Only #defines: windres reads it. */
#ifndef KOBU_IDS_QUICK_SET_PAGE_H
#define KOBU_IDS_QUICK_SET_PAGE_H

/* Row k has the amount IDC_QSP_VALUE_FIRST + 2k, the unit IDC_QSP_PERIOD_FIRST + 2k and the spin
   control IDC_QSP_SPIN_FIRST + k */
#define IDD_QUICK_SET_PAGE 1027
#define IDC_QSP_ENABLE 1001
#define IDC_QSP_AUTO_START 1002
#define IDC_QSP_VALUE_FIRST 1061
#define IDC_QSP_PERIOD_FIRST 1062
#define IDC_QSP_SPIN_FIRST 1306

#endif
