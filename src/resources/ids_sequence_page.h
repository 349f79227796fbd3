/* The options sheet's Sequence page (dialog 1720). Only #defines: windres reads it. */
#ifndef KOBU_IDS_SEQUENCE_PAGE_H
#define KOBU_IDS_SEQUENCE_PAGE_H

#define IDD_SEQUENCE_PAGE 1720
#define IDC_SEQ_STEPS 1831
#define IDC_SEQ_REPEAT 1832
#define IDC_SEQ_POMODORO 1833
#define IDC_SEQ_EXPLAIN 1834

#endif
