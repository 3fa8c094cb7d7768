// The ids of the stand-in console's resources, controls and commands.
#pragma once

#define IDD_CONSOLE 500
#define IDR_CONSOLE_MENU 501
#define IDI_CONSOLE 502

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define IDC_CONSOLE_BANNER 510
#define IDC_CONSOLE_ICON 511
#define IDC_CONSOLE_TITLE 512
#define IDC_CONSOLE_STATUS 513
#define IDC_CONSOLE_PROPERTIES 514
#define IDC_CONSOLE_ACTIVITY 515

#define ID_CONSOLE_RESTORE_SAMPLES 520
#define ID_CONSOLE_ASK_RESTART 521
#define ID_CONSOLE_HELP 522

#define ID_REPORT_VIRUS 530
#define ID_REPORT_SPYWARE 531
#define ID_REPORT_RISKWARE 532
#define ID_REPORT_STUBBORN_VIRUS 533
#define ID_REPORT_SLOW_VIRUS 534
#define ID_REPORT_VIRUS_IN_USE 535

// Answered TRUE once the console's thread has taken all that the display had sent before, FALSE
// when the sender is to ask again.
#define WM_CONSOLE_CATCH_UP (WM_APP + 0x100)
