/* The About box (dialog 1025). Only #defines: windres reads it. */
#ifndef KOBU_IDS_ABOUT_H
#define KOBU_IDS_ABOUT_H

#define IDD_ABOUT 1025
#define IDC_ABOUT_OPEN_DIRS 3
#define IDC_ABOUT_MAIL 850
#define IDC_ABOUT_SITE 851
#define IDC_ABOUT_EMAIL_US 1000
#define IDC_ABOUT_GO_TO_SITE 1002
#define IDC_ABOUT_PAGE 1003
#define IDC_ABOUT_TEXT 1015

#endif
