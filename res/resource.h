// Resource ids, shared by the resource script and the program.
#pragma once

#define IDS_TITLE 103
#define IDS_CLASS 109
#define IDD_ABOUT 103
#define IDM_ABOUT 104
#define IDM_EXIT 105
#define IDI_MAIN 107
#define IDI_MAIN_SMALL 108  // asked for as the class's small icon; not in the resources
#define IDR_MAIN 109
#define IDB_SAMPLE 130
#define IDM_FILE_LOAD 32771
// Reached by keys only: the menu keeps its three items.
#define IDM_FILE_RELOAD 32772
#define IDM_COPY_STATUS 32773

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
